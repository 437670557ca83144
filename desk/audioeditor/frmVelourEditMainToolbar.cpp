// The main toolbar: every button and menu entry ends in ProcessButton, which
// runs the command of its key; here too the original-audio information box
// and deleting the cart.
#include "frmVelourEdit.h"

#include "run/ProgramObjects.h"

#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/StoreFlags.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace desk {

// DeleteCart calls this before each of its false returns. That false makes ProcessButton skip its
// own Finish line, so a refused or failed delete closes its trace once, with the reason.
void frmVelourEdit::EndProcessButtonEarly(const QString &Why)
{
    qlGeneral::WriteTrace(QStringLiteral("Exit frmVelourEdit:ProcessButton - ") + Why, qlGeneral::kTraceEntryLevel);
}

// Keys are compared in lower case, so "SaveAs" and "saveas" run the same command. A key that
// matches nothing runs nothing, yet still gets the Finish line.
void frmVelourEdit::ProcessButton(const QString &Key)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:ProcessButton ") + Key, qlGeneral::kTraceEntryLevel);
    const QString key = Key.toLower();
    // Stays true for commands that report no result. Only delete and the two snapshot commands can
    // turn it false.
    bool finished = true;
    if (key == QLatin1String("info")) {
        ShowOriginalAudioInformation();
    } else if (key == QLatin1String("new")) {
        // New, open and save-as act only in standalone mode. Otherwise the press is ignored
        // without a message.
        if (mbStandaloneMode)
            ClearDetails(1);
    } else if (key == QLatin1String("open")) {
        if (mbStandaloneMode)
            OpenFile(QString());
    } else if (key == QLatin1String("saveas")) {
        if (mbStandaloneMode) {
            QString fileName;
            SaveAsFile(fileName, false);
        }
    } else if (key == QLatin1String("save")) {
        SaveItem();
    } else if (key == QLatin1String("delete")) {
        finished = DeleteCart();
    } else if (key == QLatin1String("exportaudio")) {
        ExportAudio();
    } else if (key == QLatin1String("exporttransport")) {
        ExportTransport();
    } else if (key == QLatin1String("import")) {
        ImportIntoCart();
    } else if (key == QLatin1String("edit")) {
        EditWithExternalEditor();
    } else if (key == QLatin1String("descriptions")) {
        setDisplayDescriptions(!mbDisplayDescriptions);
    } else if (key == QLatin1String("timing")) {
        setDisplayTimings(!mbDisplayTimings);
    } else if (key == QLatin1String("createsnapshot")) {
        finished = CreateSnapshot();
    } else if (Key.startsWith(QLatin1String("revertsnapshot"))) {
        // The prefix was tested on Key as it came, not on the lower-cased copy, so it matches only
        // in lower case. RestoreSnapshot gets the whole key, with whatever follows the prefix
        // unchanged.
        finished = RestoreSnapshot(Key);
    }
    if (finished)
        qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:ProcessButton"), qlGeneral::kTraceEntryLevel);
}

void frmVelourEdit::toolMain_ButtonClick(const QString &Key)
{
    ProcessButton(Key);
}

// Runs on the menu's aboutToShow signal, before the menu is drawn, so the snapshot list is brought
// up to date each time it opens.
void frmVelourEdit::toolMain_ButtonDropDown(const QString &Key)
{
    if (Key.toLower() == QLatin1String("createsnapshot"))
        ListSnapshots();
}

void frmVelourEdit::toolMain_ButtonMenuClick(const QString &Key)
{
    ProcessButton(Key);
}

void frmVelourEdit::ShowOriginalAudioInformation()
{
    // Each label that has text adds it with a blank line after it. With both labels empty the text
    // stays empty and the fallback below is shown.
    QString text;
    for (const QLabel *label : {lblAudioFormat, lblOriginalFileName})
        if (!label->text().isEmpty())
            text += label->text() + QStringLiteral("\n\n");
    if (text.isEmpty())
        text = QStringLiteral("No Information available");
    services::msgBox(QStringLiteral("Original Audio Information:\n\n") + text, services::vbInformation,
                     services::applicationTitle());
}

// Returns true only once the store has deleted the cart. The order matters: ask, close the player,
// delete, and only then drop the edits and hide the window.
bool frmVelourEdit::DeleteCart()
{
    const auto &store = programObjects().DuzoRazAudio;
    if (!store) {
        EndProcessButtonEarly(QStringLiteral("No PlayoutSystem"));
        return false;
    }
    // The second button, No, is the default, so pressing Enter keeps the cart. Anything but Yes
    // counts as a refusal.
    if (services::msgBox(QStringLiteral("Are you sure you want to delete cart (number ") + EditHDRef +
                             QStringLiteral(")?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes) {
        EndProcessButtonEarly(QStringLiteral("User didn't want to delete"));
        return false;
    }
    // The player is closed before the delete so that it is not holding the cart's audio at that
    // moment. This comes after the question, so a refusal leaves playback alone; after a failed
    // delete the player stays closed.
    if (ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed)
        ctlVelourPlayer->CloseFile();
    if (!store->DeleteHDItem(EditHDRef, audiostore::kDeleteNotifying)) {
        EndProcessButtonEarly(QStringLiteral("Failed to Delete"));
        return false;
    }
    // The edits belong to a cart that is gone, so they are dropped before the window is asked to
    // hide. If CancelHide objects, the window stays open, but the delete still counts as done.
    ClearEdits();
    if (!CancelHide(vbFormCode))
        HideMe(0, false);
    return true;
}

void frmVelourEdit::connectMainToolbarHandlers()
{
    // Covers the actions on the toolbar at the time of this call. Buttons without a "key" property
    // are not connected, and each lambda keeps its own copy of the key.
    for (QAction *button : toolMain->actions()) {
        const QString key = button->property("key").toString();
        if (button->isSeparator() || key.isEmpty())
            continue;
        connect(button, &QAction::triggered, this, [this, key] { toolMain_ButtonClick(key); });
        QMenu *menu = button->menu();
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this, key] { toolMain_ButtonDropDown(key); });
        // The menu's own signal, so that entries added later (the snapshots)
        // are heard too.
        connect(menu, &QMenu::triggered, this, [this](QAction *entry) {
            // A menu entry carries its key in its object name, while a toolbar button carries it
            // in the "key" property.
            if (!entry->isSeparator())
                toolMain_ButtonMenuClick(entry->objectName());
        });
    }
    connect(hovNavPrevious, &QAbstractButton::clicked, this, [this] { hovNavPrevious_Click(); });
    connect(hovNavNext, &QAbstractButton::clicked, this, [this] { hovNavNext_Click(); });
}

} // namespace desk
