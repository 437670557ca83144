// The login of a user and how the main window follows the user: rights to
// menus and toolbar, preferences to the panes, and the settings re-applied.
#include "frmMain.h"

#include "startup/NewsProgram.h"

#include "run/ProgramObjects.h"
#include "setup/cSettings.h"

#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "directory/Applications.h"
#include "directory/Caller.h"
#include "directory/Directory.h"
#include "directory/SystemAccount.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cSendTo.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Interaction.h"

#include <algorithm>
#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace desk {

namespace {
const QString kProduct = QString::fromLatin1(kProductName);
const QString kLoginTitle = QStringLiteral("Orvella News Login");
} // namespace

bool frmMain::LoginUser(int32_t AutoLogin, const std::shared_ptr<directory::DirectoryUser> &User)
{
    if (!mclsOsteryLocal)
        return false;
    auto &directory = *mclsOsteryLocal;
    QString proposed;
    if (User) {
        // Admitted without a password only when mapped to this account.
        if (directory.LoginUser(User->Name(), directory::kNewsApplication, kProduct) != directory::LoginResult::LoggedIn)
            proposed = User->Name();
    }
    if (directory.IsLoggedIn())
        return true;
    // The all-rights first administrator is offered only when the directory
    // answered that it holds nobody; a directory that cannot be read says so
    // and lets nobody in.
    const bool noUsers = directory.Users().isEmpty();
    if (!directory.LastError().isEmpty()) {
        services::msgBox(QStringLiteral("The directory of users could not be read: ") + directory.LastError(),
                         services::vbCritical, kLoginTitle);
        return false;
    }
    if (noUsers)
        return createFirstAdministrator();
    if (AutoLogin && proposed.isEmpty()) {
        const QString account = directory::SystemAccount::Current();
        if (!account.isEmpty() &&
            directory.LoginUser(account, directory::kNewsApplication, kProduct) == directory::LoginResult::LoggedIn)
            return true;
    }
    return interactiveLogin(proposed);
}

bool frmMain::interactiveLogin(const QString &proposedName)
{
    auto &directory = *mclsOsteryLocal;
    services::CredentialsRequest request;
    request.kind = services::CredentialsKind::Login;
    request.title = kLoginTitle;
    request.prompt = QStringLiteral("Enter your name and password.");
    request.name = proposedName;
    for (;;) {
        const auto credentials = services::interaction().requestCredentials(request);
        if (!credentials)
            return false;
        switch (directory.LoginWithPassword(credentials->name.trimmed(), credentials->password,
                                            directory::kNewsApplication, kProduct)) {
        case directory::LoginResult::LoggedIn:
            return true;
        case directory::LoginResult::Failed:
            services::msgBox(QStringLiteral("The directory of users could not be read: ") + directory.LastError(),
                             services::vbCritical, kLoginTitle);
            return false;
        case directory::LoginResult::TooSoon:
            // Not checked at all: the window counts the wait down.
            request.name = credentials->name.trimmed();
            request.waitSeconds = directory.LoginWaitSeconds(request.name);
            break;
        default: {
            // After a run of wrong passwords the next check is held back: say
            // so, and the window counts the wait down.
            request.name = credentials->name.trimmed();
            request.waitSeconds = directory.LoginWaitSeconds(request.name);
            QString text = QStringLiteral("The name or the password is not correct. Please try again.");
            if (request.waitSeconds > 0)
                text += QStringLiteral("\n\nThere have been too many wrong passwords for this name: you can try "
                                       "again in %1.")
                            .arg(request.waitSeconds == 1 ? QStringLiteral("1 second")
                                                          : QStringLiteral("%1 seconds").arg(request.waitSeconds));
            services::msgBox(text, services::vbExclamation, kLoginTitle);
            break;
        }
        }
    }
}

bool frmMain::createFirstAdministrator()
{
    auto &directory = *mclsOsteryLocal;
    services::CredentialsRequest request;
    request.kind = services::CredentialsKind::NewPassword;
    request.title = QStringLiteral("Create the First Administrator");
    request.prompt = QStringLiteral("Nobody can log in to Orvella News yet. Choose the name and the password of its "
                                    "first administrator, who may do everything and can add the other users later.");
    request.name = directory::SystemAccount::Current();
    for (;;) {
        const auto credentials = services::interaction().requestCredentials(request);
        if (!credentials)
            return false;
        const QString name = credentials->name.trimmed();
        if (name.isEmpty() || credentials->password.isEmpty()) {
            services::msgBox(QStringLiteral("The administrator needs a name and a password."), services::vbExclamation,
                             request.title);
            request.name = name;
            continue;
        }
        // One step in the directory, which makes it only while nobody is
        // there: a second workstation starting at the same moment cannot
        // make a second one behind this one's back.
        if (!directory.CreateFirstAdministrator(name, credentials->password)) {
            services::msgBox(QStringLiteral("The administrator could not be created: ") + directory.LastError(),
                             services::vbCritical, request.title);
            return false;
        }
        return directory.LoginWithPassword(name, credentials->password, directory::kNewsApplication, kProduct) ==
               directory::LoginResult::LoggedIn;
    }
}

void frmMain::ContactLogin()
{
    if (!mclsOsteryLocal || !mclsOsteryLocal->CurrentUser())
        return;
    mclsCurrentUser = mclsOsteryLocal->CurrentUser();
    disconnect(m_preferencesLink);
    m_preferencesLink = connect(mclsCurrentUser.get(), &directory::DirectoryUser::PreferencesChanged, this,
                                &frmMain::PreferencesChanged);
    // The news database's writes are this person's from now on.
    if (const auto &db = newsProgram().NewsDB)
        db->setCaller(directory::Caller::Person(mclsCurrentUser));
    CartBrowser_UserChanged();
    applyRights(mclsCurrentUser);
    setWidePanesMode(mclsCurrentUser->Preferences().GetValue(QStringLiteral("WidePanes"), true).toBool());
    PreferencesChanged(directory::kNewsApplication, QString());
    SetActivePane(1);
    if (newsProgram().NewsDB && newsProgram().NewsDB->DatabaseInfo())
        ShowDatabaseControls();
}

void frmMain::applyRights(const std::shared_ptr<directory::DirectoryUser> &user)
{
    const auto &rights = user->Rights();
    // The news commands follow the news database's own rule.
    const directory::Caller person = directory::Caller::Person(user);
    const auto news = [&person](newscore::GuardedWrite write) { return newscore::WriteGuard::Permits(person, write); };
    mnu(QStringLiteral("mnuDirectorySettings"))->setEnabled(rights.DirectoryAdministration());
    mnu(QStringLiteral("mnuDirectoryLog"))->setEnabled(rights.DirectoryAdministration());
    mnu(QStringLiteral("mnuSettings"))->setEnabled(news(newscore::GuardedWrite::DatabaseSettings));
    mnu(QStringLiteral("mnuDatabaseTools"))->setEnabled(news(newscore::GuardedWrite::DatabaseSettings));
    QAction *newButton = m_menus.toolbarButtons.value(QStringLiteral("new"));
    newButton->setEnabled(false);
    const QList<QPair<QString, bool>> items = {
        {QStringLiteral("newcontact"), rights.CreateContacts()},
        {QStringLiteral("newwebsite"), rights.CreateWebSites()},
        {QStringLiteral("newstory"), news(newscore::GuardedWrite::NewStory)},
        {QStringLiteral("newbulletin"), news(newscore::GuardedWrite::NewBulletin)},
        {QStringLiteral("newaudio"), news(newscore::GuardedWrite::NewAudio)}};
    bool any = false;
    for (const auto &[key, allowed] : items) {
        m_menus.toolbarItems.value(key)->setEnabled(allowed);
        if (key != QLatin1String("newaudio"))
            any |= allowed;
    }
    newButton->setEnabled(any);
}

void frmMain::ContactLogout()
{
    disconnect(m_preferencesLink);
    mclsCurrentUser.reset();
    // The news database keeps its current user until the next login, but
    // writes for nobody meanwhile.
    if (const auto &db = newsProgram().NewsDB)
        db->setCaller(directory::Caller::Person(nullptr));
    HideDatabaseControls();
}

void frmMain::PreferencesChanged(int32_t applicationMask, const QString &name)
{
    if (!(applicationMask & directory::kNewsApplication) || !mclsCurrentUser)
        return;
    if (!name.isEmpty() && name.compare(QLatin1String("AudioRecorderDisplay"), Qt::CaseInsensitive) != 0)
        return;
    const QVariant value = mclsCurrentUser->Preferences().GetValue(QStringLiteral("AudioRecorderDisplay"), true);
    picRecorder->setVisible(!value.isNull() && value.toBool());
    applyAreaHeights();
}

bool frmMain::LoadSettings()
{
    const auto &settings = newsProgram().ProgramSettings;
    if (!settings || !programObjects().DuzoRazAudio)
        return false;
    pnlClock->setVisible(settings->ShowStoryListClock);
    // The panes take the clock's room, or give it back, at once.
    picPanes_Resize();
    // A changed refresh interval applies from the next poll on.
    if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList))
        list->setAutoUpdateInterval(float(settings->StoryListUpdateInterval));
    const auto &db = newsProgram().NewsDB;
    if (!db) {
        hovTweet->hide();
    } else {
        hovTweet->setVisible(db->Settings() && db->Settings()->TwitterEnabled());
        const auto locations = db->DatabaseInfo() ? db->GetSendToLocations(newscore::nitAudio)
                                                  : newscore::cNewsDB::SendToLocations();
        const bool any = !locations.isEmpty();
        mnu(QStringLiteral("mnuCartSendToMenuSep"))->setVisible(any);
        mnu(QStringLiteral("mnuCartSendToMenu"))->setVisible(any);
        if (any) {
            QMenu *menu = m_menus.menu(QStringLiteral("mnuCartSendToMenu"));
            for (int i = 0; i < locations.size(); ++i) {
                if (i >= mnuCartSendTo.size()) {
                    QAction *item = menu->addAction(QString());
                    item->setObjectName(QStringLiteral("mnuCartSendTo"));
                    mnuCartSendTo.append(item);
                }
                mnuCartSendTo[i]->setVisible(true);
                mnuCartSendTo[i]->setData(QString::number(locations[i]->Reference()));
                mnuCartSendTo[i]->setText(locations[i]->Description());
            }
            for (qsizetype i = locations.size(); i < mnuCartSendTo.size(); ++i) {
                mnuCartSendTo[i]->setVisible(false);
                mnuCartSendTo[i]->setData(QStringLiteral("0"));
                mnuCartSendTo[i]->setText(QString());
            }
        }
    }
    applyAreaHeights();
    return true;
}

void frmMain::mnuLogin_Click()
{
    if (!CloseDBWindows())
        return;
    if (mclsOsteryLocal)
        mclsOsteryLocal->LogoutUser();
    HideDatabaseControls();
    if (LoginUser(0, nullptr)) {
        const auto &db = newsProgram().NewsDB;
        if (db && db->DatabaseInfo() && !db->DatabaseInfo()->DatabaseLocation().isEmpty())
            ShowDatabaseControls();
        return;
    }
    Unload(vbFormCode);
}

void frmMain::mnuChangePassword_Click()
{
    if (!mclsCurrentUser || !mclsOsteryLocal)
        return;
    services::CredentialsRequest request;
    request.kind = services::CredentialsKind::ChangePassword;
    request.title = QStringLiteral("Change Password");
    request.prompt = QStringLiteral("Type your password, then your new password twice.");
    request.name = mclsCurrentUser->Name();
    request.nameEditable = false;
    const auto credentials = services::interaction().requestCredentials(request);
    if (!credentials)
        return;
    // Asked of everyone, administrators too, so an unattended workstation
    // does not give its user's password away.
    const directory::LoginResult checked = mclsOsteryLocal->CheckPassword(mclsCurrentUser->Name(), credentials->oldPassword);
    if (checked == directory::LoginResult::TooSoon) {
        // A run of wrong passwords holds the name back: the old password
        // was not even looked at.
        const int wait = std::max(1, mclsOsteryLocal->LoginWaitSeconds(mclsCurrentUser->Name()));
        services::msgBox(QStringLiteral("There have been too many wrong passwords for this name: you can try again in "
                                        "%1. The password has not been changed.")
                             .arg(wait == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(wait)),
                         services::vbExclamation, request.title);
        return;
    }
    if (checked != directory::LoginResult::LoggedIn) {
        services::msgBox(QStringLiteral("The password is not correct; it has not been changed."), services::vbExclamation,
                         request.title);
        return;
    }
    if (credentials->password.isEmpty()) {
        services::msgBox(QStringLiteral("The password could not be changed."), services::vbExclamation, request.title);
        return;
    }
    if (!mclsOsteryLocal->SetPassword(*mclsCurrentUser, credentials->password, credentials->oldPassword)) {
        const QString why = mclsOsteryLocal->LastError();
        services::msgBox(why.isEmpty() ? QStringLiteral("The password could not be changed.") : why,
                         services::vbExclamation, request.title);
    }
}

} // namespace desk
