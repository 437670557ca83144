#pragma once
// The database-wide settings of the open news database, owned by the news
// database object and handed out through its Settings property. The settings
// themselves, their loading and the dialog that edits them join this class
// with the database settings; until then it knows its owner and loads
// nothing.

namespace newscore {

class cNewsDB;

class cNewsDBSettings {
public:
    cNewsDBSettings() = default;
    cNewsDBSettings(const cNewsDBSettings &) = delete;
    cNewsDBSettings &operator=(const cNewsDBSettings &) = delete;

    cNewsDB *NewsDB() const { return m_newsDB; }
    // Shows the database settings dialog for this object; its result.
    bool DisplaySettings();

private:
    friend class cNewsDB;
    // Stores the owner (null clears it).
    void setNewsDB(cNewsDB *newsDB) { m_newsDB = newsDB; }
    // Reads every database-wide setting of the open database.
    bool LoadSettings();

    cNewsDB *m_newsDB = nullptr;
};

} // namespace newscore
