#pragma once
// An entry of the directory: a contact, who is also a user who can log in
// when it has a login name. A user has rights, cart rights of the personal
// edit area, exemption from cart rights and preferences; every entry has its
// contact details. Objects come from the Directory; the one the Directory
// logged in is shared by every holder of the logged-on user, so they all
// hear its PreferencesChanged.
//
// Identity, details and rights change in memory and are stored by
// Directory::SaveUser or Directory::SaveContact; preferences are stored as
// they are written. An entry looked up without some of its parts
// (Directory::Entry) shows them as defaults and cannot be saved.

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

    // The user's number, 1 or more; 0 for a new entry not yet saved.
    int32_t UserNumber() const { return m_record.UserNumber; }
    // The entry's reference in the directory: its number.
    int32_t Reference() const { return m_record.UserNumber; }
    // The login name; "" for a contact who cannot log in.
    const QString &Name() const { return m_record.LoginName; }
    const QString &LoginName() const { return m_record.LoginName; }
    // Stored by Directory::SaveContact; giving a contact a login name makes
    // it a user.
    void setLoginName(const QString &name) { m_record.LoginName = name.trimmed(); }
    bool IsUser() const { return !m_record.LoginName.isEmpty(); }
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

    // How to reach the contact: job, company, address, numbers, e-mail
    // addresses and web sites; its category and owner.
    const ContactDetails &Details() const { return m_record.Contact; }
    ContactDetails &Details() { return m_record.Contact; }
    // The contact category's item number; 0 or less means none.
    int16_t Category() const { return m_record.Contact.Category; }
    void setCategory(int16_t category) { m_record.Contact.Category = category; }
    // The user whose personal contact this is; 0 for a contact of nobody's.
    int32_t OwnerReference() const { return m_record.Contact.OwnerReference; }
    void setOwnerReference(int32_t reference) { m_record.Contact.OwnerReference = reference; }
    // Whether every part of the entry was read, so it may be saved.
    bool Complete() const { return m_record.Parts == kReadAll; }

    const UserRights &Rights() const { return m_record.Rights; }
    UserRights &Rights() { return m_record.Rights; }
    const UserCartRights &CartRights() const { return m_record.CartRights; }
    UserCartRights &CartRights() { return m_record.CartRights; }
    // The news program's preferences.
    UserPreferences &Preferences() { return m_preferences; }
    const UserPreferences &Preferences() const { return m_preferences; }
    // The user's audio-wall profile settings (the audio-wall program's
    // preferences), where the cart routines keep their per-user values.
    UserPreferences &AudioWallPreferences() { return m_audioWallPreferences; }
    // The players' and instant carts' preferences.
    UserPreferences &PlayerPreferences() { return m_playerPreferences; }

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
    UserPreferences m_audioWallPreferences;
    UserPreferences m_playerPreferences;
    bool m_updateInProgress = false;
    QString m_lastError;
};

} // namespace directory
