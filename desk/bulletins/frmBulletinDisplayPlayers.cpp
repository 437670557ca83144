// The display's streaming players: a cart of an item played or stopped from
// its player cell, the space bar or a link; the cell's picture, progress bar
// and time following the player; a player that closes freed for the next
// cart. The reader's links are answered here too.
#include "frmBulletinDisplay.h"

#include "ReaderLinks.h"
#include "ReaderPlayerCell.h"
#include "cNewsBulletinDisplay.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"

#include "text/Parameters.h"
#include "trace/Trace.h"
#include "utility/TimeText.h"
#include "vb/VbMath.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "playout/uVelourPlayer4.h"

#include <QDesktopServices>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <algorithm>

namespace desk {

namespace {
// Put before a player's Tag, this gives the name form that TagStoryNumber reads, so a player and
// an entry of m_playerTags can be compared by item number.
const QString kPlayerPrefix = QStringLiteral("playerImage_");
// The progress bar's colours: green while more than 5 seconds are left.
const QColor kPlaying(0x39, 0xC8, 0x32);
const QColor kEnding(255, 0, 0);
constexpr float kEndingSeconds = 5;

// The bar inside its frame, `percent` of the frame's inner width.
void setProgress(QWidget *bar, float percent, const QColor &colour)
{
    // The bar's width is worked out from its parent frame less 4 pixels. In a frame 104 wide, 25
    // percent gives a bar of 25 pixels. A bar without a parent, or in a frame narrower than 4,
    // gets width 0.
    const QWidget *frame = bar->parentWidget();
    const int inner = frame ? std::max(0, frame->width() - 4) : 0;
    // The property keeps the percentage as it was passed in, while the width below is held between
    // 0 and 100 percent.
    bar->setProperty("percent", percent);
    bar->resize(ql::vbRoundToInt(inner * std::clamp(percent, 0.0f, 100.0f) / 100.0f), bar->height());
    const QString sheet = QStringLiteral("QFrame { border: none; background-color: %1; }").arg(colour.name());
    // Setting a style sheet makes Qt work out the widget's style again, even for the same text.
    // Position changes come here throughout playing, so the sheet is set only when the colour
    // turns.
    if (bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}
} // namespace

// Adds a player at the end of ctlVLPlayer and ties its signals to that position. The lambdas keep
// the number by value, so players must not be removed from the middle of the list or reordered; a
// finished one is closed and used again instead.
playout::uVelourPlayer4 *frmBulletinDisplay::loadPlayer()
{
    auto *player = new playout::uVelourPlayer4(this);
    const int index = int(ctlVLPlayer.size());
    ctlVLPlayer.append(player);
    connect(player, &playout::uVelourPlayer4::StateChanged, this,
            [this, index](int32_t state) { ctlVLPlayer_StateChanged(index, state); });
    connect(player, &playout::uVelourPlayer4::PositionChanged, this,
            [this, index](float) { ctlVLPlayer_PositionChanged(index); });
    connect(player, &playout::uVelourPlayer4::Unloaded, this, [this, index] { ctlVLPlayer_Unloaded(index); });
    connect(player, &playout::uVelourPlayer4::PlayEnded, this, [this, index] { ctlVLPlayer_PlayEnded(index); });
    return player;
}

// Finds the cart behind an item's audio, then stops or restarts the player that already holds it,
// or opens it in a closed or new player. The result is that of the Stop or Play call, and false
// when there is no such cart or its file does not open.
bool frmBulletinDisplay::TogglePlayerAudio(int16_t item, int16_t audioIndex)
{
    // Items and their audio are both counted from 1, so 0 from an unreadable link ends here.
    if (item == 0 || audioIndex <= 0 || !m_bulletin)
        return false;
    const auto newsItem = m_bulletin->NewsItem(item);
    if (!newsItem)
        return false;
    QString cart;
    if (const auto story = std::dynamic_pointer_cast<newscore::cNewsStory>(newsItem)) {
        const auto carts = story->HDItems();
        // The count is tested before Item is called, so a link to the third cart of a story with
        // two is refused.
        if (!carts || carts->Count() < audioIndex)
            return false;
        if (const auto entry = carts->Item(audioIndex))
            cart = entry->Reference();
    } else if (const auto audio = std::dynamic_pointer_cast<newscore::cNewsAudio>(newsItem)) {
        // An audio item has a single cart, so any index above 1 has nothing to play.
        if (audioIndex >= 2)
            return false;
        cart = audio->HDReference();
    }
    // Also catches a story entry that is missing, since cart then keeps its empty starting value.
    if (cart.isEmpty())
        return false;

    // A player tagged for this very audio is used again, so a second press stops the cart instead
    // of starting it twice.
    if (const int32_t p = FindStoryPlayer(item, audioIndex); p > 0) {
        playout::uVelourPlayer4 *player = ctlVLPlayer.at(p);
        if (player->State() == playout::uVelourPlayer4::vsPlaying) {
            // The result is held back until the button, the cell's picture and the next player's
            // mark have been brought up to date.
            const bool stopped = player->Stop();
            if (item < ctlBulletinItem.size())
                ctlBulletinItem.at(item)->setIcon(m_loudspeaker);
            SetPlayerImage(p, false, item == m_currentItem);
            MarkNextPlayer(item);
            return stopped;
        }
        const bool played = player->Play();
        if (item < ctlBulletinItem.size())
            ctlBulletinItem.at(item)->setIcon(QIcon(QPixmap::fromImage(imgIcons.Item(2))));
        MarkNextPlayer(item);
        return played;
    }

    // A free player, or a new one.
    playout::uVelourPlayer4 *player = nullptr;
    // Only a closed player is taken. One that is stopped but still open keeps its cart, and
    // pressing its cell again plays it through the branch above. The search starts at 1, as the
    // signal handlers ignore position 0.
    for (int p = 1; p < ctlVLPlayer.size() && !player; ++p)
        if (ctlVLPlayer.at(p)->State() == playout::uVelourPlayer4::vsClosed)
            player = ctlVLPlayer.at(p);
    if (!player)
        player = loadPlayer();
    const auto &store = programObjects().DuzoRazAudio;
    const QString file = store ? store->AudioFileOf(cart) : QString();
    // An empty file name skips OpenFile altogether, and a result other than 0 from OpenFile counts
    // as failure. Either way the Tag is not set for the new item.
    if (file.isEmpty() || player->OpenFile(file) != 0) {
        // Not played, and nothing said on air.
        qlGeneral::WriteTrace(QStringLiteral("frmBulletinDisplay:TogglePlayerAudio cannot open cart ") + cart +
                                  QStringLiteral(" (") + file + QStringLiteral(") ") + player->LastError(),
                              qlGeneral::kTraceEntryLevel);
        return false;
    }
    // Set before Play, because the position and unload handlers build the names of the reader's
    // bar and time label from it.
    player->Tag = QString::number(item) + '_' + PlayerLetter(audioIndex);
    player->Stop();
    const bool played = player->Play();
    MarkNextPlayer(item);
    return played;
}

// Playing shows one picture and each open state that is not playing shows the other. A closed
// player is left alone here; ctlVLPlayer_Unloaded puts its bar and time back.
void frmBulletinDisplay::ctlVLPlayer_StateChanged(int index, int32_t state)
{
    if (state == playout::uVelourPlayer4::vsPlaying)
        SetPlayerImage(index, true, false);
    else if (state != playout::uVelourPlayer4::vsClosed)
        SetPlayerImage(index, false, false);
}

void frmBulletinDisplay::ctlVLPlayer_PositionChanged(int index)
{
    if (index < 1 || index >= ctlVLPlayer.size())
        return;
    const playout::uVelourPlayer4 *player = ctlVLPlayer.at(index);
    // The bar is green while at least 5 seconds are left. For a cart of 30 seconds, position 25 is
    // still green (30 against 30) and position 26 is red (30 against 31).
    if (QWidget *bar = GetReaderElement(QStringLiteral("pbProgress") + player->Tag))
        setProgress(bar, player->PlayedPercentage(),
                    player->Length() >= player->Position() + kEndingSeconds ? kPlaying : kEnding);
    if (auto *time = qobject_cast<QLabel *>(GetReaderElement(QStringLiteral("lblTime") + player->Tag))) {
        const QString left = ql::formatSeconds(player->TimeLeft(), ql::tsPlayerTime);
        // Position changes can come more often than the shown text changes, so the label is
        // touched only when its text differs.
        if (time->text() != left)
            time->setText(left);
    }
}

void frmBulletinDisplay::ctlVLPlayer_PlayEnded(int index)
{
    // A player at the end of its cart is closed and not just stopped, since TogglePlayerAudio
    // looks for closed players when it needs a free one.
    if (index >= 1 && index < ctlVLPlayer.size())
        ctlVLPlayer.at(index)->CloseFile();
}

void frmBulletinDisplay::ctlVLPlayer_Unloaded(int index)
{
    if (index < 1 || index >= ctlVLPlayer.size())
        return;
    playout::uVelourPlayer4 *player = ctlVLPlayer.at(index);
    // Copied because the lookups below need it, while the player's own Tag is cleared at the end
    // to let go of the item.
    const QString tag = player->Tag;
    if (QWidget *bar = GetReaderElement(QStringLiteral("pbProgress") + tag))
        setProgress(bar, 0, kPlaying);
    if (auto *time = qobject_cast<QLabel *>(GetReaderElement(QStringLiteral("lblTime") + tag))) {
        const auto *length = qobject_cast<QLabel *>(GetReaderElement(QStringLiteral("lblLength") + tag));
        // With nothing playing, the time label shows the cart's full length again, or dashes when
        // the cell has no length label.
        time->setText(length ? length->text() : QStringLiteral("--:--"));
    }
    const int16_t item = TagStoryNumber(kPlayerPrefix + tag);
    // Applies when the player that closed belongs to the current item and m_nextPlayer holds 9999.
    // The item's first cell in m_playerTags then becomes the next one; any other value of
    // m_nextPlayer is left as it is.
    if (item != 0 && item == m_currentItem && m_nextPlayer == 9999) {
        for (int i = 1; i < m_playerTags.size(); ++i)
            if (TagStoryNumber(m_playerTags.at(i)) == item) {
                m_nextPlayer = i;
                break;
            }
        MarkNextPlayer(item);
    }
    player->Tag.clear();
}

void frmBulletinDisplay::webReader_BeforeNavigate2(const QString &URL, bool &Cancel)
{
    // The reader shows the bulletin on air and never leaves it.
    Cancel = true;
    const ReaderLink link = ClassifyReaderLink(URL);
    if (link.kind == ReaderLink::Cart) {
        // The part after the first colon holds the parameters. ItemReference=3&AudioIndex=b asks
        // for the second audio of item 3.
        const QString query = URL.mid(URL.indexOf(QLatin1Char(':')) + 1);
        const QString itemText = qlGeneral::ExtractParameter(query, QStringLiteral("ItemReference"),
                                                             QStringLiteral("="), true, QStringLiteral("&"));
        const QString letter = qlGeneral::ExtractParameter(query, QStringLiteral("AudioIndex"), QStringLiteral("="),
                                                           true, QStringLiteral("&"));
        const int16_t item = int16_t(ql::vbRoundToInt(ql::vbVal(itemText)));
        // Letters count from a: a gives 1 and b gives 2. A missing letter gives 0 and a capital A
        // gives -31, and TogglePlayerAudio refuses both.
        const int16_t audioIndex = letter.isEmpty() ? int16_t(0) : int16_t(letter.at(0).unicode() - u'a' + 1);
        TogglePlayerAudio(item, audioIndex);
        return;
    }
    if (link.kind == ReaderLink::Mail) {
        // The desktop's mail program writes the message; the reader stays.
        if (!QDesktopServices::openUrl(link.address))
            services::msgBox(QStringLiteral("No e-mail program could be started for ") + link.address.path() +
                                 QStringLiteral("."),
                             services::vbExclamation);
        return;
    }
    if (link.kind == ReaderLink::Refused) {
        services::msgBox(link.reason, services::vbExclamation);
        return;
    }
    // A web, FTP or file address: the program's web window shows it.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    bool cancelled = false;
    Desk4_FN::OpenURL(URL.trimmed(), cancelled);
    // The page looked at, the newsreader is back on the bulletin: when
    // the web window goes, the display comes to the front again.
    QMdiSubWindow *opened = frame && frame->mdiArea() ? frame->mdiArea()->activeSubWindow() : nullptr;
    // The window active after OpenURL is taken to be the web window, unless it is still the
    // display's own frame. With this as the context object, Qt drops the connection if the display
    // is destroyed first.
    if (opened && opened != frame)
        connect(opened, &QObject::destroyed, this, [this] {
            // The display object can outlast its time on screen, so it is brought forward only
            // while it is loaded.
            if (Loaded())
                ItemWindows::BringForward(*this);
        });
}

} // namespace desk
