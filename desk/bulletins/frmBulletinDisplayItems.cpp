// The display's current item and its item buttons: the row across the
// reader's reading line becomes the current item (its button dark blue, its
// wedge selected), the buttons are kept in view around it, and the next cart
// of the item to play is marked on the reader.
#include "frmBulletinDisplay.h"

#include "ReaderPlayerCell.h"
#include "cNewsBulletinDisplay.h"

#include "spinner/ISpinner.h"

#include "frmMain/AreaEvents.h"

#include "trace/Trace.h"
#include "vb/VbMath.h"
#include "widgets/windows/WindowPlacement.h"

#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "newscore/items/cNewsBulletin.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>

namespace desk {

namespace {
constexpr int kTraceLevel = 10;
constexpr int kButtonGap = 75; // twips between item buttons
const QColor kCurrentButton(0, 0, 128);
const QString kPlayerPrefix = QStringLiteral("playerImage_");

void trace(const QString &text, int indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(text, kTraceLevel, indent);
}

int twipsOf(const QWidget *widget, int pixels)
{
    return toTwips(widget, pixels);
}
} // namespace

int16_t frmBulletinDisplay::TagStoryNumber(const QString &tag)
{
    if (tag.isEmpty())
        return 0;
    const QStringList fields = tag.split(QLatin1Char('_'));
    if (fields.size() < 2)
        return 0;
    return int16_t(ql::vbRoundToInt(fields.at(1).trimmed().toDouble()));
}

int16_t frmBulletinDisplay::TagAudioIndex(const QString &tag)
{
    if (tag.isEmpty())
        return 0;
    const QStringList fields = tag.split(QLatin1Char('_'));
    const QString letter = fields.size() == 3 ? fields.at(2).trimmed() : QString();
    if (letter.isEmpty())
        return 0;
    return int16_t(letter.at(0).unicode() - u'a' + 1);
}

void frmBulletinDisplay::mclsBulletinDisplay_StoryActive(int32_t n)
{
    if (n != m_currentItem) {
        const int upper = int(ctlBulletinItem.size()) - 1;
        // Index 0, the hidden template, keeps its colour.
        if (m_currentItem >= 1 && m_currentItem <= upper)
            ctlBulletinItem.at(m_currentItem)->setBackColor(QColor());
        if (n >= 1 && n <= upper) {
            ctlBulletinItem.at(n)->setBackColor(kCurrentButton);
            QPalette light = ctlBulletinItem.at(n)->palette();
            light.setColor(QPalette::ButtonText, Qt::white);
            light.setColor(QPalette::WindowText, Qt::white);
            ctlBulletinItem.at(n)->setPalette(light);
        }
        if (m_currentItem >= 1 && m_currentItem <= upper)
            ctlBulletinItem.at(m_currentItem)->setPalette(ctlBulletinItem.first()->palette());
        m_currentItem = int16_t(n);
        bool hasPlayers = false;
        for (int i = 1; i < m_playerTags.size(); ++i)
            hasPlayers = hasPlayers || TagStoryNumber(m_playerTags.at(i)) == n;
        if (!hasPlayers)
            m_nextPlayer = -1;
        MarkNextPlayer(int16_t(n));
        PositionStoryItemsPanels();
    }
    if (m_clockReady && m_clock) {
        m_clock->UnselectWedge(m_selectedWedge);
        if (n != 0) {
            m_clock->SelectWedge(n);
            m_selectedWedge = n;
        } else {
            m_selectedWedge = 0;
        }
        drawClock();
    }
}

void frmBulletinDisplay::ctlBulletinItem_Click(int index)
{
    if (mclsBulletinDisplay)
        mclsBulletinDisplay->ScrollToStory(int16_t(index));
    tmrReader->start();
}

void frmBulletinDisplay::PositionStoryItemsPanels()
{
    trace(QStringLiteral("Start frmBulletinDisplay:PositionStoryItemsPanels"), qlGeneral::tiIndent);
    if (!m_bulletin) {
        trace(QStringLiteral("Exit frmBulletinDisplay:PositionStoryItemsPanels - Not loaded Bulletin yet"),
              qlGeneral::tiOutdent);
        return;
    }
    if (m_bulletin->NumberItems() < m_currentItem) {
        trace(QStringLiteral("Exit frmBulletinDisplay:PositionStoryItemsPanels - Current Item>NumberItems"),
              qlGeneral::tiOutdent);
        return;
    }
    if (m_currentItem <= 0) {
        lblSelected->hide();
        ResetStoryItemsPanels();
        trace(QStringLiteral("Exit frmBulletinDisplay:PositionStoryItemsPanels - Current Item<1"),
              qlGeneral::tiOutdent);
        return;
    }
    const controls::uHoverButton *model = ctlBulletinItem.first();
    const float pitch = float(twipsOf(this, model->height()) + kButtonGap);
    const float list = float(twipsOf(this, picStoryList->height()));
    // When they do not all fit, the current button goes to the middle.
    const float k = pitch * m_bulletin->NumberItems() > list ? list / 2 / pitch : list / pitch;
    const float first = m_currentItem - k + 1;
    trace(QStringLiteral("Positioning Bulletin Item Controls"));
    int top = ql::vbRoundToInt(twipsOf(this, model->y()));
    for (int i = 1; i < ctlBulletinItem.size(); ++i) {
        controls::uHoverButton *button = ctlBulletinItem.at(i);
        if (float(i) < first) {
            button->hide();
            continue;
        }
        button->move(model->x(), ql::twips(this, top));
        button->show();
        top += ql::vbRoundToInt(pitch);
    }
    if (m_currentItem < ctlBulletinItem.size()) {
        const QWidget *current = ctlBulletinItem.at(m_currentItem);
        lblSelected->setGeometry(0, current->y() - ql::twips(this, 30), picStoryList->width(),
                                 current->height() + 2 * ql::twips(this, 30));
        lblSelected->show();
        lblSelected->lower();
    }
    picStoryList->update();
    trace(QStringLiteral("Finish frmBulletinDisplay:PositionStoryItemsPanels"), qlGeneral::tiOutdent);
}

void frmBulletinDisplay::ResetStoryItemsPanels()
{
    trace(QStringLiteral("Start frmBulletinDisplay:ResetStoryItemsPanels"), qlGeneral::tiIndent);
    const controls::uHoverButton *model = ctlBulletinItem.first();
    const int pitch = twipsOf(this, model->height()) + kButtonGap;
    int top = twipsOf(this, model->y());
    for (int i = 1; i < ctlBulletinItem.size(); ++i) {
        ctlBulletinItem.at(i)->move(ql::twips(this, 30), ql::twips(this, top));
        ctlBulletinItem.at(i)->show();
        top += pitch;
    }
    trace(QStringLiteral("Finish frmBulletinDisplay:ResetStoryItemsPanels"), qlGeneral::tiOutdent);
}

QWidget *frmBulletinDisplay::GetReaderElement(const QString &id) const
{
    return mclsBulletinDisplay ? mclsBulletinDisplay->Element(id) : nullptr;
}

QString frmBulletinDisplay::playerPicture(const QString &id) const
{
    const auto *cell = qobject_cast<ReaderPlayerCell *>(GetReaderElement(id));
    return cell ? cell->Picture() : QString();
}

void frmBulletinDisplay::setPlayerPicture(const QString &id, const char *picture) const
{
    if (auto *cell = qobject_cast<ReaderPlayerCell *>(GetReaderElement(id)))
        cell->SetPicture(QString::fromLatin1(picture));
}

int32_t frmBulletinDisplay::CountStoryPlayers(int16_t item) const
{
    int32_t count = 0;
    for (int i = 1; i < m_playerTags.size(); ++i)
        if (TagStoryNumber(m_playerTags.at(i)) == item)
            ++count;
    return count;
}

int32_t frmBulletinDisplay::FindStoryPlayer(int16_t item, int16_t audioIndex) const
{
    const QString tag = QString::number(item) + '_' + PlayerLetter(audioIndex);
    for (int p = 1; p < ctlVLPlayer.size(); ++p)
        if (ctlVLPlayer.at(p)->Tag == tag)
            return p;
    return 0;
}

bool frmBulletinDisplay::IsStoryPlaying(int16_t item) const
{
    for (int p = 1; p < ctlVLPlayer.size(); ++p)
        if (TagStoryNumber(kPlayerPrefix + ctlVLPlayer.at(p)->Tag) == item && playerState(p) == 5)
            return true;
    return false;
}

void frmBulletinDisplay::ClearNextMarkers()
{
    for (const QString &id : m_playerTags)
        if (playerPicture(id).compare(QLatin1String(cNewsBulletinDisplay::kPlayerNextPicture), Qt::CaseInsensitive) ==
            0)
            setPlayerPicture(id, cNewsBulletinDisplay::kPlayerPicture);
}

void frmBulletinDisplay::MarkNextPlayer(int16_t item)
{
    ClearNextMarkers();
    const int32_t count = item == 0 ? 0 : CountStoryPlayers(item);
    if (count == 0)
        return;
    // After the highest cart of the item that plays, or its first.
    int32_t next = 1;
    for (int16_t k = 1; k <= count; ++k) {
        const int32_t p = FindStoryPlayer(item, k);
        if (p > 0 && playerState(p) == 5)
            next = k + 1;
    }
    int32_t index = 9999;
    if (next <= count) {
        for (int i = 1; i < m_playerTags.size(); ++i)
            if (TagStoryNumber(m_playerTags.at(i)) == item && TagAudioIndex(m_playerTags.at(i)) == next) {
                index = i;
                break;
            }
        if (index != 9999 &&
            playerPicture(m_playerTags.at(index))
                    .compare(QLatin1String(cNewsBulletinDisplay::kPlayerPicture), Qt::CaseInsensitive) == 0)
            setPlayerPicture(m_playerTags.at(index), cNewsBulletinDisplay::kPlayerNextPicture);
    }
    m_nextPlayer = index;
}

void frmBulletinDisplay::SetPlayerImage(int32_t player, bool playing, bool next)
{
    if (player < 1 || player >= ctlVLPlayer.size())
        return;
    const QString id = kPlayerPrefix + ctlVLPlayer.at(player)->Tag;
    if (!GetReaderElement(id))
        return;
    setPlayerPicture(
        id, playing ? cNewsBulletinDisplay::kPlayerNowPlayingPicture
                    : (next ? cNewsBulletinDisplay::kPlayerNextPicture : cNewsBulletinDisplay::kPlayerPicture));
    const int16_t item = TagStoryNumber(id);
    if (item >= 1 && item < ctlBulletinItem.size())
        ctlBulletinItem.at(item)->setIcon(IsStoryPlaying(item) ? QIcon(QPixmap::fromImage(imgIcons.Item(2)))
                                                               : m_loudspeaker);
}

int32_t frmBulletinDisplay::playerState(int index) const
{
    return index >= 1 && index < ctlVLPlayer.size() ? ctlVLPlayer.at(index)->State() : 18;
}

} // namespace desk
