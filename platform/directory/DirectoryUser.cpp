/*
 * Joins a user's record in memory with three preference sets over one shared store, and decides
 * when listeners hear of a change. While an update is in progress, writes and resets stay silent
 * until someone calls AnnounceChange.
 */
#include "DirectoryUser.h"

#include "Applications.h"
#include "store/PreferenceStore.h"

namespace directory {

DirectoryUser::DirectoryUser(UserRecord record, std::shared_ptr<PreferenceStore> store)
    : m_record(std::move(record)),
      m_store(store),
      m_preferences(*this, store, kNewsApplication),
      m_audioWallPreferences(*this, store, kAudioWallApplication),
      m_playerPreferences(*this, store, kPlayerApplication)
{
}

DirectoryUser::~DirectoryUser() = default;

void DirectoryUser::AnnounceChange(int32_t applicationMask, const QString &name)
{
    emit PreferencesChanged(applicationMask, name);
}

bool DirectoryUser::ResetPreferences(int32_t applicationMask)
{
    m_lastError.clear();
    if (!m_store->reset(UserNumber(), applicationMask)) {
        m_lastError = m_store->lastError();
        return false;
    }
    // All three sets reload whatever the mask, and before the announcement, so a listener reading
    // preferences does not get values from before the reset.
    m_preferences.Reload();
    m_audioWallPreferences.Reload();
    m_playerPreferences.Reload();
    if (!m_updateInProgress)
        AnnounceChange(applicationMask, QString());
    return true;
}

void DirectoryUser::preferenceWritten(int32_t application, const QString &name)
{
    if (!m_updateInProgress)
        AnnounceChange(application, name);
}

} // namespace directory
