#pragma once
// A user of the directory: who the user is, what the user may do (rights,
// cart rights of the personal edit area, exemption from cart rights) and the
// user's preferences. Objects come from the Directory; the one the Directory
// logged in is shared by every holder of the logged-on user, so they all
// hear its PreferencesChanged.
//
// Identity and rights change in memory and are stored by
// Directory::SaveUser; preferences are stored as they are written.

#include "UserCartRights.h"
#include "UserPreferences.h"
#include "UserRights.h"
#include "store/UserStore.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace directory {

class PreferenceStore;

class DirectoryUser : public QObject {
    Q_OBJECT
public:
    ~DirectoryUser() override;

    // The user's number, 1 or more.
    int32_t UserNumber() const { return m_record.UserNumber; }
    // The login name.
    const QString &Name() const { return m_record.LoginName; }
    const QString &FullName() const { return m_record.FullName; }
    void setFullName(const QString &name) { m_record.FullName = name; }
    // The operating-system account whose runs may log this user in without a
    // password; "" for none.
    const QString &SystemAccount() const { return m_record.SystemAccount; }
    void setSystemAccount(const QString &account) { m_record.SystemAccount = account.trimmed(); }
    // A disabled user cannot log in.
    bool Disabled() const { return m_record.Disabled; }
    void setDisabled(bool disabled) { m_record.Disabled = disabled; }
    // True when the user may edit any cart, whatever the cart rights say.
    bool CartRightsExempt() const { return m_record.CartRightsExempt; }
    void setCartRightsExempt(bool exempt) { m_record.CartRightsExempt = exempt; }

    const UserRights &Rights() const { return m_record.Rights; }
    UserRights &Rights() { return m_record.Rights; }
    const UserCartRights &CartRights() const { return m_record.CartRights; }
    UserCartRights &CartRights() { return m_record.CartRights; }
    // The news program's preferences.
    UserPreferences &Preferences() { return m_preferences; }
    const UserPreferences &Preferences() const { return m_preferences; }

    // Set while a dialog writes many preferences: their writes then raise no
    // PreferencesChanged, and the dialog announces the change when done.
    bool UpdateInProgress() const { return m_updateInProgress; }
    void setUpdateInProgress(bool inProgress) { m_updateInProgress = inProgress; }
    // Raises PreferencesChanged; an empty name means all preferences.
    void AnnounceChange(int32_t applicationMask, const QString &name);
    // Removes every stored preference of the programs in the mask, so they
    // read as their defaults, and announces that all of them changed.
    bool ResetPreferences(int32_t applicationMask);
    QString LastError() const { return m_lastError; }

signals:
    // After preferences changed: the programs' bits and the preference's
    // name; an empty name means all of them.
    void PreferencesChanged(int32_t applicationMask, const QString &name);

private:
    friend class Directory;
    friend class UserPreferences;
    DirectoryUser(UserRecord record, std::shared_ptr<PreferenceStore> store);
    const UserRecord &record() const { return m_record; }
    void preferenceWritten(int32_t application, const QString &name);

    UserRecord m_record;
    std::shared_ptr<PreferenceStore> m_store;
    UserPreferences m_preferences;
    bool m_updateInProgress = false;
    QString m_lastError;
};

} // namespace directory
