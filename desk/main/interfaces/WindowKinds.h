#pragma once
// Windows the main window only loads and shows, with no members beyond Form:
// the edit history and directory history (modeless), the statistics window
// (modal, owned by the main window), the customisation window (modal, no
// owner) and the support file window (modeless, owned). Their kinds in the
// window catalogue:
namespace desk::WindowKinds {
inline constexpr const char *frmEditHistory = "frmEditHistory";
inline constexpr const char *frmDirectoryHistory = "frmDirectoryHistory";
inline constexpr const char *frmStatistics = "frmStatistics";
inline constexpr const char *frmCustomise = "frmCustomise";
inline constexpr const char *frmSupportFile = "frmSupportFile";
inline constexpr const char *frmStory = "frmStory";
inline constexpr const char *frmAudio = "frmAudio";
inline constexpr const char *frmStoryTicker = "frmStoryTicker";
inline constexpr const char *frmBulletinDisplay = "frmBulletinDisplay";
inline constexpr const char *frmBulletinEditor = "frmBulletinEditor";
inline constexpr const char *frmBulletinManager = "frmBulletinManager";
inline constexpr const char *frmSelectBulletin = "frmSelectBulletin";
inline constexpr const char *frmBulletinSettings = "frmBulletinSettings";
inline constexpr const char *frmSpeakBulletin = "frmSpeakBulletin";
inline constexpr const char *frmSpeechPreview = "frmSpeechPreview";
inline constexpr const char *frmAudioBrowser = "frmAudioBrowser";
inline constexpr const char *frmPad = "frmPad";
inline constexpr const char *frmPlayers = "frmPlayers";
inline constexpr const char *frmInstantCarts = "frmInstantCarts";
inline constexpr const char *frmVelourEdit = "frmVelourEdit";
inline constexpr const char *frmImportAudio = "frmImportAudio";
inline constexpr const char *frmContact = "frmContact";
inline constexpr const char *frmAudioReport = "frmAudioReport";
inline constexpr const char *frmWebBrowser = "frmWebBrowser";
} // namespace desk::WindowKinds
