#include "HelpTopics.h"

#include <QHash>

namespace ql {

namespace {

// One line a window class: the build's check of the manual reads this table
// and fails when a window of the programs has no line or its page is missing.
const QHash<QString, QString> &topics()
{
    static const QHash<QString, QString> table = {
        // The first start of a workstation.
        {"frmSetupWizard", "first-start.html"},
        {"frmDatabaseConnection", "first-start.html#postgresql"},
        {"frmSplash", "first-start.html"},
        // The main window, its panes and its small windows.
        {"desk::frmMain", "main-window.html"},
        {"frmPad", "main-window.html#pad"},
        {"frmStoryTicker", "main-window.html#ticker"},
        {"frmCustomise", "main-window.html#customise"},
        {"frmSettings", "main-window.html#program-settings"},
        {"frmStatistics", "main-window.html#tools"},
        {"frmAbout", "main-window.html"},
        {"frmProgress", "main-window.html"},
        {"frmGoodInputBox", "main-window.html"},
        {"frmDatePicker", "main-window.html"},
        {"frmSelectCategory", "main-window.html"},
        {"frmPrintPreview", "main-window.html#printing"},
        {"frmWebBrowser", "main-window.html#web-sites"},
        {"frmQuickWebBrowser", "main-window.html#web-sites"},
        // Stories.
        {"frmStory", "stories.html"},
        {"frmSelectNewsItem", "stories.html#audio"},
        {"frmImageEditor", "stories.html#pictures"},
        {"frmSendItem", "stories.html#sending"},
        {"frmEditHistory", "stories.html#history"},
        // Audio items, carts, recording and importing.
        {"frmAudio", "audio.html"},
        {"frmImportAudio", "audio.html#importing"},
        {"frmAudioBrowser", "audio.html#cart-browser"},
        {"frmPlayers", "audio.html#players"},
        {"frmListPlayerList", "audio.html#players"},
        {"frmMoveCopyCart", "audio.html#cart-browser"},
        {"frmAudioReport", "audio.html#reports"},
        {"frmEditTasks", "audio.html#recording"},
        // The audio editor.
        {"frmVelourEdit", "audio-editor.html"},
        {"frmVelourEditTransform", "audio-editor.html#conversions"},
        // Bulletins and the on-air display.
        {"frmBulletinEditor", "bulletins.html"},
        {"frmBulletinManager", "bulletins.html#manager"},
        {"frmBulletinDisplay", "bulletins.html#on-air"},
        {"frmBulletinSettings", "bulletins.html#settings"},
        {"frmAdvertBreakSettings", "bulletins.html#adverts"},
        {"frmSelectBulletin", "bulletins.html"},
        {"frmHTMLEdit", "bulletins.html#amending"},
        {"frmInstantCarts", "bulletins.html#instant-carts"},
        // Text to speech and publishing.
        {"frmSpeakBulletin", "speech.html"},
        {"frmSpeechPreview", "speech.html#preview"},
        {"frmPublishProgress", "publishing.html"},
        // The settings of the news database.
        {"frmDatabaseSettings", "database-settings.html"},
        {"frmCategoryDetails", "database-settings.html#categories"},
        {"frmSendToDetails", "database-settings.html#send-to"},
        {"frmListStrings", "database-settings.html#stories"},
        // Users, rights and contacts.
        {"frmContact", "users.html"},
        {"frmDirectorySettings", "users.html#directory-settings"},
        {"frmDirectoryHistory", "users.html#history"},
        // The workstation's set-up.
        {"frmAudioSettings", "station-setup.html#sound-devices"},
        {"frmLocations", "station-setup.html#folders"},
        {"frmDarirarerSettings", "station-setup.html#audio-store"},
        {"frmHardwareManager3", "station-setup.html#studio-hardware"},
        // Backups and the recovery utility.
        {"tarnvik::frmMain", "recovery.html"},
        {"frmSupportFile", "recovery.html#support-file"},
        {"frmZipStatus", "recovery.html"},
    };
    return table;
}

} // namespace

QString HelpTopicOfWindow(const QString &className)
{
    const auto &table = topics();
    if (const auto found = table.constFind(className); found != table.cend())
        return *found;
    // Most classes are named once in the programs: the name without its
    // namespace is enough.
    const QString bare = BareClassName(className);
    return bare == className ? QString() : table.value(bare);
}

QString BareClassName(const QString &className)
{
    const int scope = className.lastIndexOf(QLatin1String("::"));
    return scope < 0 ? className : className.mid(scope + 2);
}

} // namespace ql
