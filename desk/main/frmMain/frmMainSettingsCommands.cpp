// The Settings and Help menus of the main window: the settings dialogs of
// the playout and directory objects and of the program, the help pages in
// the person's browser and the update document.
#include "frmMain.h"

#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "interfaces/IfrmPlayers.h"
#include "interfaces/WindowKinds.h"
#include "widgets/help/HelpManual.h"
#include "startup/Desk4_Common_API.h"
#include "startup/NewsProgram.h"

#include "run/ProgramObjects.h"
#include "setup/cSettings.h"

#include "files/UpdateInformation.h"
#include "players/AudioPlayer_FN.h"
#include "widgets/windows/frmPrintPreview.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/Players.h"
#include "config/ProfileLocations.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "widgets/settings/frmAudioSettings.h"
#include "widgets/settings/frmDarirarerSettings.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"

#include <QApplication>
#include <QFileInfo>

namespace desk {

namespace {

// Shows a settings dialog through the program's modal show and answers
// whether it changed anything.
template <class Dialog> bool changedBy(Dialog &dialog)
{
    // The order matters: Changed() is asked once the modal show has returned, when the person has
    // finished with the dialog.
    ShowModal(dialog);
    return dialog.Changed();
}

} // namespace

// Works in three stages: a question if a player is in use, the dialog over the shared settings
// object, then the follow-up of a change. Leaving early, by refusing the question or changing
// nothing, skips the log entry, the reload and the closing message.
void frmMain::mnuAudioSettings_Click()
{
    if (const auto players = AudioPlayer_FN::Players()) {
        // Players are numbered from 1, so the loop includes Count() itself. With no players it
        // does not run and the dialog opens without a question.
        for (int16_t n = 1; n <= players->Count(); ++n) {
            const audiostore::Player *player = players->Item(n);
            // The test is for any state other than closed, not for playing alone, so an open
            // player that is silent also leads to the question.
            if (!player || player->State() == audiostore::kPlayerClosed)
                continue;
            if (services::msgBox(QStringLiteral("You should avoid changing any Audio Settings while a cart is "
                                                "playing\n\nAre you sure you want to continue?"),
                                 services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) !=
                services::vbYes)
                return;
            // One Yes covers all players: with players 2 and 5 open, the question comes at 2 and 5
            // is not looked at.
            break;
        }
    }
    const auto settings = programObjects().AudioSettings;
    if (!settings)
        return;
    settings::frmAudioSettings dialog(*settings, this);
    if (!changedBy(dialog))
        return;
    Desk4_Common_API::LogAction(2, 15, QStringLiteral("Audio Settings Changed"), QStringLiteral("Main Audio Settings"),
                                1);
    LoadSettings();
    // The players panel lays its row out again; the players themselves
    // take their new sound cards at the next start.
    if (auto *players = dynamic_cast<IfrmPlayers *>(Forms::Find(QString::fromLatin1(WindowKinds::frmPlayers))))
        players->UpdateSettings();
    // Lets waiting events, such as repaints from the reload and the new row layout, run before the
    // message box takes over.
    QApplication::processEvents();
    services::msgBox(QStringLiteral("Any changes made to your Player Sound Cart Assignments will take effect the "
                                    "next time you start Orvella"),
                     services::vbInformation);
}

void frmMain::mnuGlobalDarirarerSettings_Click()
{
    // A shared pointer of its own, so the store object outlives the modal dialog even if the
    // program objects let go of it meanwhile.
    const auto audio = programObjects().DuzoRazAudio;
    if (!audio || !audio->DarirarerSettings()) {
        services::msgBox(QStringLiteral("The audio store is not open, so its settings cannot be changed."),
                         services::vbExclamation);
        return;
    }
    settings::frmDarirarerSettings dialog(audio->DarirarerSettings(), this);
    if (!changedBy(dialog))
        return;
    Desk4_Common_API::LogAction(2, 15, QStringLiteral("Audio Settings Changed"),
                                QStringLiteral("Global Vedovidav Settings"), 1);
    // Naming just the store's bit gets past the mask test there; the store is still reopened only
    // if it is closed or its folder differs.
    ReinitialiseGeneral(config::plAudioStoreFolder);
}

void frmMain::mnuOrvellaLocations_Click()
{
    const auto general = programObjects().DuzoRazGeneral;
    if (!general)
        return;
    settings::frmLocations dialog(*general, settings::lmAll, this);
    if (!changedBy(dialog))
        return;
    // Saving has to come first, because ReinitialiseGeneral opens this same profile again. If the
    // save fails, the return leaves the open store as it is.
    if (!general->SaveProfile(programObjects().CurrentProfile, true)) {
        services::msgBox(QStringLiteral("The file locations could not be saved: ") + general->LastError(),
                         services::vbExclamation);
        return;
    }
    // -1 has every bit set, so whichever bit the mask test looks at is found.
    ReinitialiseGeneral(-1);
}

// Closes and reopens the general object when the audio store needs it. The mask says which
// locations may have changed; without the audio store bit nothing happens.
void frmMain::ReinitialiseGeneral(int32_t partMask)
{
    const auto general = programObjects().DuzoRazGeneral;
    if (!general || !(partMask & config::plAudioStoreFolder))
        return;
    // The store is opened again only when its folder moved; its own
    // settings are written straight into it and need nothing more.
    const QString folder = general->GetLocation(config::plAudioStoreFolder);
    // A store that is missing or not open fails this test and goes on to the reopening. QFileInfo
    // compares the places the paths refer to, not their spelling, so "C:/Audio" and
    // "C:/Audio/../Audio" count as the same existing folder.
    const auto audio = general->DuzoRazAudio();
    if (audio && audio->IsOpen() && QFileInfo(audio->AudioStoreFolder()) == QFileInfo(folder))
        return;
    // Read before Close, so that SetApplication below does not depend on what Close leaves behind.
    const QString application = general->ApplicationName();
    general->Close();
    // SetApplication runs only if the profile opened. If either fails, the message is shown and
    // the cart browser and audio callback are not set up again.
    if (!general->OpenProfile(programObjects().CurrentProfile) || !general->SetApplication(application)) {
        services::msgBox(QStringLiteral("The audio store could not be opened: ") + general->LastError(),
                         services::vbExclamation);
        return;
    }
    CartBrowser_Initialise();
    RegisterAudioCallback();
}

void frmMain::mnuNewsSettings_Click()
{
    // A reference, not a copy: the test after the dialog must see the database as the dialog left
    // it. The name is copied beforehand, since it may no longer be readable then.
    const auto &db = newsProgram().NewsDB;
    QString name;
    if (db && db->DatabaseInfo())
        name = db->DatabaseInfo()->DatabaseName();
    if (newsProgram().ProgramSettings)
        newsProgram().ProgramSettings->DisplaySettings();
    // With no usable database after the dialog, the one named before it is opened; the name is
    // empty if there was none. Otherwise a reload of the settings is enough.
    if (!db || !db->DatabaseInfo())
        OpenNewsDatabase(name, true);
    else
        LoadSettings();
}

void frmMain::mnuDirectorySettings_Click()
{
    settings::frmDirectorySettings dialog(programObjects().CurrentProfile, this);
    if (changedBy(dialog))
        services::msgBox(QStringLiteral("The new directory settings take effect the next time you start Orvella"),
                         services::vbInformation);
}

void frmMain::mnuHelpContents_Click()
{
    ql::ShowHelp(QStringLiteral("index.html"));
}

void frmMain::mnuHelpSearch_Click()
{
    ql::ShowHelp(QStringLiteral("search.html"));
}

void frmMain::HelpButton_Click()
{
    // The toolbar takes no focus: the focus is still in the window the
    // person was working in, a story window or a pane of this one.
    const QWidget *at = QApplication::focusWidget();
    if (!at)
        if (Form *child = ActiveChild())
            at = &child->window();
    // Falls back in steps: the widget with the focus, then the active child window, then the main
    // window, so HelpPageOf never gets null.
    ql::ShowHelp(ql::HelpPageOf(at ? at : this));
}

void frmMain::mnuUpdateInfo_Click()
{
    const QString document = qlGeneral::GetUpdateInformationFile();
    if (!QFileInfo::exists(document))
        return;
    ql::frmPrintPreview preview(this);
    preview.DisplayFile(document, QStringLiteral("Orvella News Update Information"), 0, false);
    ShowModal(preview);
    preview.Unload();
    // Marked after the preview has closed. A missing document returns earlier and so is not marked
    // as read.
    qlGeneral::MarkUpdateInformationRead(QString::fromLatin1(kNewsKey) + QStringLiteral("\\News"));
}

} // namespace desk
