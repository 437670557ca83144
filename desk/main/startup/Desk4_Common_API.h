#pragma once
// The program's initialisation and termination around the run's layers:
// InitialiseNews reads the command line, refuses a second instance, checks
// the database drivers, starts the localisation, chooses the profile, runs
// the setup wizard when the profile needs it and makes the four objects of
// the run (directory, audio settings, general playout, audio store);
// TerminateNews takes them down in the reverse order. Also the directory's
// event log entry of the playout system and four product hooks this program
// leaves empty.
#include <QString>
#include <cstdint>

namespace desk::Desk4_Common_API {

bool InitialiseNews(bool ShowSplash, const QString &ForcedProfile);
// The profile has not been through the setup wizard of this version (its
// Settings.ini records an older or no SetupWizardVersion), or the command
// line asks for the wizard again with /SETUPWIZARD.
bool setupWizardNeeded(const QString &profile);
void TerminateNews();
bool LogAction(int32_t applicationCode, int32_t actionReference, const QString &action, const QString &notes,
               int32_t success);

bool ConfirmCartMove(const QString &cart, QString &warning);
bool IsPlayerCommandBlocked(int16_t player, int32_t &command);
QString GetItemSpeechText(const QVariant &item, bool flag);
void HandleGrabbedMessage(intptr_t window, int32_t message, intptr_t wParam, intptr_t lParam, int32_t result);

// The lock of the single instance is held from InitialiseNews to TerminateNews.
void ReleaseInstanceLock();

} // namespace desk::Desk4_Common_API
