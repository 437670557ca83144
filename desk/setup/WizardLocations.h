#pragma once
// The setup wizard's own copies of a profile's playout and directory
// locations: loaded when the wizard opens, edited by its pages and saved
// only when the set-up is applied, so the run's own objects never see a
// half-made choice.

#include <QString>

namespace setup {

// The playout side: data folder, the news database server (empty: the
// embedded database) and the audio store's one folder.
class WizardPlayout {
public:
    explicit WizardPlayout(const QString &profile);

    QString DataFolder;
    QString ServerConnection;
    QString AudioStoreFolder;
    // Whether the profile holds a stored value of that kind, even an empty one.
    bool HasStoredLocation(int32_t kind) const;
    // Our audio store has one folder: the list is that folder.
    QString LocationList() const { return AudioStoreFolder; }
    // The connection text without any password, for showing.
    QString DisplayText() const;
    bool ConnectionValid() const { return !ServerConnection.trimmed().isEmpty(); }
    // Writes the locations; the news database folder follows the data folder
    // when the profile has none of its own. False when a write fails.
    bool Save() const;

private:
    QString m_profile;
};

// The directory side: a folder, or a server ("advanced location").
class WizardDirectory {
public:
    explicit WizardDirectory(const QString &profile);

    QString Folder;
    QString AdvancedLocation;
    QString LocationDescription() const;
    bool Save() const;

private:
    QString m_profile;
};

// A connection text with every password parameter left out.
QString ConnectionWithoutPassword(const QString &connection);

} // namespace setup
