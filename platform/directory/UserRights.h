#pragma once
// What a user may do, by area: the directory's administration and its new
// contacts and web sites; the news administration (settings, database tools)
// and the making and editing of stories and bulletins; and an audio rights
// number, above 0 when the user may create audio items. A new user may do
// nothing until an administrator grants it.

#include <cstdint>

namespace directory {

class UserRights {
public:
    bool DirectoryAdministration() const { return m_directoryAdministration; }
    void setDirectoryAdministration(bool v) { m_directoryAdministration = v; }
    bool CreateContacts() const { return m_createContacts; }
    void setCreateContacts(bool v) { m_createContacts = v; }
    bool CreateWebSites() const { return m_createWebSites; }
    void setCreateWebSites(bool v) { m_createWebSites = v; }

    bool NewsAdministration() const { return m_newsAdministration; }
    void setNewsAdministration(bool v) { m_newsAdministration = v; }
    bool CreateStories() const { return m_createStories; }
    void setCreateStories(bool v) { m_createStories = v; }
    bool CreateBulletins() const { return m_createBulletins; }
    void setCreateBulletins(bool v) { m_createBulletins = v; }
    // The user may edit and save stories, and bulletins.
    bool EditStories() const { return m_editStories; }
    void setEditStories(bool v) { m_editStories = v; }
    bool EditBulletins() const { return m_editBulletins; }
    void setEditBulletins(bool v) { m_editBulletins = v; }

    // The user may change the instant-cart sets every workstation shares.
    bool SaveSharedInstantCarts() const { return m_saveSharedInstantCarts; }
    void setSaveSharedInstantCarts(bool v) { m_saveSharedInstantCarts = v; }

    int32_t AudioRights() const { return m_audioRights; }
    void setAudioRights(int32_t v) { m_audioRights = v; }
    bool CreateAudio() const { return m_audioRights > 0; }

    bool operator==(const UserRights &) const = default;

private:
    bool m_directoryAdministration = false;
    bool m_createContacts = false;
    bool m_createWebSites = false;
    bool m_newsAdministration = false;
    bool m_createStories = false;
    bool m_createBulletins = false;
    bool m_editStories = false;
    bool m_editBulletins = false;
    bool m_saveSharedInstantCarts = false;
    int32_t m_audioRights = 0;
};

} // namespace directory
