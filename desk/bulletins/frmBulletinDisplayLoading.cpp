// Loading a bulletin into the on-air display: the running order as read on
// air, a new clock with a wedge per item, the reader, the item buttons and
// item 1 made current.
#include "frmBulletinDisplay.h"

#include "BulletinClock.h"
#include "BulletinDisplayItems.h"
#include "cNewsBulletinDisplay.h"

#include "startup/NewsProgram.h"

#include "spinner/ISpinner.h"

#include "trace/Trace.h"
#include "vb/VbMath.h"

#include "hoverbutton/uHoverButton.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "setup/cSettings.h"

#include <QLabel>
#include <QScrollArea>

namespace desk {

namespace {
// Each trace line this file writes goes out at this level, so the load can be raised or lowered in
// the trace as a whole.
constexpr int kTraceLevel = 10;
// OLE colours (0x00BBGGRR).
constexpr config::OLE_COLOR kRed = 0x000000FF;
constexpr config::OLE_COLOR kWedgeGrey = 0x00A0A0A0;
constexpr config::OLE_COLOR kWedgeGreen = 0x0000FF00;

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, kTraceLevel);
}
} // namespace

// Clones the template button at position 0 onto the story list. Position in ctlBulletinItem
// doubles as the button's number, so the caller must pass the list's size as it stands before the
// append. The new button comes back hidden, and the caller shows it once its caption and icon are
// set.
controls::uHoverButton *frmBulletinDisplay::loadItemButton(int index)
{
    controls::uHoverButton *model = ctlBulletinItem.first();
    auto *button = new controls::uHoverButton(picStoryList);
    button->setObjectName(model->objectName());
    button->setProperty("index", index);
    button->setIcon(model->icon());
    button->setIconSize(model->iconSize());
    button->setCaptionAlignment(model->CaptionAlignment());
    button->setFont(model->font());
    button->setGeometry(model->geometry());
    button->setFocusPolicy(Qt::NoFocus);
    // The number is captured by value and stays right because unloadItemButtons takes buttons from
    // the end of the list and never from the middle.
    connect(button, &QAbstractButton::clicked, this, [this, index] { ctlBulletinItem_Click(index); });
    ctlBulletinItem.append(button);
    return button;
}

void frmBulletinDisplay::unloadItemButtons()
{
    // Position 0 is the template that loadItemButton copies, so the loop stops with one button
    // left. Deleting a button also takes it off picStoryList.
    while (ctlBulletinItem.size() > 1)
        delete ctlBulletinItem.takeLast();
}

void frmBulletinDisplay::DisplayBulletin(int32_t BulletinReference)
{
    // The indent here is undone by the outdent at the end of the method. A return added between
    // the two would leave every later trace line indented.
    qlGeneral::WriteTrace(QStringLiteral("Start frmBulletinDisplay:DisplayBulletin ") +
                              QString::number(BulletinReference),
                          kTraceLevel, qlGeneral::tiIndent);
    // 2: the bulletin, or an empty new one when the reference is gone.
    const auto &db = newsProgram().NewsDB;
    // With a database, a missing reference falls back to a new bulletin from it; without one, a
    // plain empty bulletin is made. From here on the pointer is taken as not null.
    std::shared_ptr<newscore::cNewsBulletin> bulletin = db ? db->GetBulletin(BulletinReference) : nullptr;
    if (!bulletin)
        bulletin = db ? db->GetNewBulletin() : std::make_shared<newscore::cNewsBulletin>();
    // The window shares ownership of the bulletin, because TogglePlayerAudio and the recorder's
    // events read it long after this method has returned.
    m_bulletin = bulletin;
    // 3: what is not read on air goes, in memory only.
    CleanRunningOrderForAir(*bulletin);
    // 4: the recorder's place shows while the bulletin records into a cart.
    m_recording = !bulletin->RecordHDReference().isEmpty();
    ctlRecorder->setVisible(m_recording);

    // 5-6: a new clock on the clock surface's picture.
    trace(QStringLiteral("Create Spinner"));
    // The previous clock goes before m_clockImage is replaced below, since a clock is handed the
    // address of that image and draws on it.
    m_clock.reset(NewBulletinClock());
    trace(QStringLiteral("Init Spinner"));
    // Stays false until Initialise reports success. drawClock and the recorder's events test this
    // flag, so a clock that failed to start is neither drawn nor moved.
    m_clockReady = false;
    m_selectedWedge = 0;
    if (m_clock) {
        // A surface without a size still gives an image of 1 by 1, as a QImage of size zero would
        // be null and could not be painted on.
        m_clockImage = QImage(picSpinner->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        m_clockImage.fill(picSpinner->palette().color(QPalette::Window));
        // A VARIANT_BOOL holds -1 for true, so the result is compared with zero rather than with
        // 1.
        config::VARIANT_BOOL ready = 0;
        m_clock->Initialise(&m_clockImage, &ready);
        m_clockReady = ready != 0;
    }
    trace(QStringLiteral("Init Spinner - OK"));
    if (m_clockReady) {
        // The recording limit makes a full turn when there is both a cart to record into and a
        // limit above zero. With a length of 170 and a limit of 180 the turn is 180 with a cart
        // and 170 without one.
        if (bulletin->MaxRecordingLength() <= 0 || bulletin->RecordHDReference().isEmpty()) {
            trace(QStringLiteral("Setting Bulletin Length to max Bulletin Length ") +
                  QString::number(bulletin->Length()));
            m_clock->put_BulletinLength(bulletin->Length());
        } else {
            // A full turn is then the longest recording allowed.
            trace(QStringLiteral("Setting Bulletin Length to max Recording Length ") +
                  QString::number(bulletin->MaxRecordingLength()));
            m_clock->put_BulletinLength(bulletin->MaxRecordingLength());
        }
        trace(QStringLiteral("Setting Radiuses"));
        m_clock->put_InnerRadius(100);
        m_clock->put_OuterRadius(110);
        // A starting colour: recorder event 111 compares it with the colour due for the seconds
        // recorded and replaces it when they differ.
        m_clock->put_OuterColour(kRed);
    }

    // 7: the reader.
    trace(QStringLiteral("Calling cBulletinDisplay.DisplayBulletin"));
    const auto &settings = newsProgram().ProgramSettings;
    mclsBulletinDisplay->Display(bulletin, webReader, settings ? settings->BulletinReaderZoom : int16_t(100));

    // 8-10: the item buttons and the wedges.
    picStoryList->setFont(ctlBulletinItem.first()->font());
    trace(QStringLiteral("Unloading any excess Bulletin Items"));
    // Buttons of the bulletin shown before go first, so that the template alone is left and the
    // first new button gets number 1.
    unloadItemButtons();
    m_currentItem = 0;
    trace(QStringLiteral("Iterating Bulletin Items (") + QString::number(bulletin->NumberItems()) + ")");
    QList<ItemAirTiming> timings;
    for (int16_t i = 1; i <= bulletin->NumberItems(); ++i) {
        const auto item = bulletin->NewsItem(i);
        const ItemAirTiming timing = item ? AirTimingOf(*item) : ItemAirTiming();
        // Appended before the button test, so items that get no button still have their entry and
        // item i stays at position i - 1.
        timings.append(timing);
        if (!timing.button)
            continue;
        controls::uHoverButton *button = loadItemButton(int(ctlBulletinItem.size()));
        button->setToolTip(item->Title());
        // The caption gets four fifths of the button's width: 160 pixels of a button 200 wide. The
        // tooltip above keeps the full title.
        button->setText(
            FittedCaption(picStoryList->fontMetrics(), item->Title(), ql::vbRoundToInt(button->width() * 0.8)));
        if (timing.noAudio)
            button->setIcon(QIcon(QPixmap::fromImage(imgIcons.Item(1))));
        button->show();
    }
    // The wedges wait for the end of the loop because DisplayWedgesOf works from the whole list of
    // timings.
    for (const DisplayWedge &wedge : DisplayWedgesOf(timings))
        if (m_clock)
            m_clock->AddWedge(wedge.start, wedge.end, kWedgeGrey, kWedgeGreen, wedge.tag);

    // 11-12: the title and the players' names.
    trace(QStringLiteral("Finished Iterating"));
    pnlTitle->setText(bulletin->Title());
    // The template stays in the list for the next load but is not itself an item, so it is kept
    // out of sight.
    ctlBulletinItem.first()->hide();
    m_playerTags = mclsBulletinDisplay->PlayersHTMLTags();

    // 13-14: item 1 current, the buttons placed.
    if (bulletin->NumberItems() >= 1) {
        trace(QStringLiteral("Setting 1st story Active"));
        // Has to come before the scroll, which goes to m_currentItem, and that was set to 0 before
        // the items were loaded.
        mclsBulletinDisplay_StoryActive(1);
        mclsBulletinDisplay->ScrollToStory(m_currentItem);
    }
    PositionStoryItemsPanels();

    // 15: the clock shown and drawn when it started.
    picSpinner->setVisible(m_clockReady);
    Form_Resize();
    if (m_clockReady) {
        picSpinner_Resize();
        drawClock();
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish frmBulletinDisplay:DisplayBulletin"), kTraceLevel,
                          qlGeneral::tiOutdent);
}

// The seconds that make one full turn, as last given to put_BulletinLength, or 0 when there is no
// clock.
float frmBulletinDisplay::ClockTurn() const
{
    float seconds = 0;
    if (m_clock)
        m_clock->get_BulletinLength(&seconds);
    return seconds;
}

void frmBulletinDisplay::drawClock()
{
    if (!m_clockReady || !m_clock)
        return;
    // Draw paints onto this same image, so the last drawing is wiped first; otherwise the old arc
    // would show under the new one. The update call then has the surface repainted from the event
    // loop.
    m_clockImage.fill(picSpinner->palette().color(QPalette::Window));
    m_clock->Draw();
    ++m_clockDraws;
    picSpinner->update();
}

} // namespace desk
