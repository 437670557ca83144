#pragma once
// The database-wide settings of the open news database, owned by the news
// database object and handed out through its Settings property: a typed copy
// of the [Settings] rows of the settings catalogue, loaded at the open and on
// a reload, saved by the settings dialog with a change stamp that tells the
// other workstations to offer a reload.
//
// The settings never call their owner: it hands them what they read and write
// through (SettingsSource) whenever that changes.

#include "FontSettings.h"

#include "newscore/database/DatabaseInfo.h"

#include "directory/Caller.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QTextDocument;

namespace database {
class Connection;
}

namespace newscore {

class cNewsDB;
class cNewsWKX;

// What the settings read and write through: the connection of the open
// database (none before the first open), what is known of that database (its
// folder holds the publisher's folders), whether problems are traced rather
// than shown, and the web publisher whose site settings are rows of the same
// table.
struct SettingsSource {
    std::shared_ptr<database::Connection> connection;
    std::shared_ptr<newscore::DatabaseInfo> databaseInfo;
    bool silentMode = false;
    cNewsWKX *publisher = nullptr;
    // Who a save is for: it needs the news administration right.
    directory::Caller caller = directory::Caller::Person(nullptr);
};

// A held value with its get and let.
#define NEWSDB_SETTING(Type, Name)                                                                                     \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
    void set##Name(Type value)                                                                                         \
    {                                                                                                                  \
        m_##Name = value;                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type m_##Name{};

class cNewsDBSettings {
public:
    cNewsDBSettings() = default;
    cNewsDBSettings(const cNewsDBSettings &) = delete;
    cNewsDBSettings &operator=(const cNewsDBSettings &) = delete;

    // The owner, as it named itself; the settings never call it.
    cNewsDB *NewsDB() const { return m_newsDB; }
    // The web publisher whose site settings are rows of the same table
    // (null until the owner names it).
    cNewsWKX *publisher() const { return m_source.publisher; }
    // Shows the database settings dialog for this object; its result (False
    // in every case). The dialog is a window of the engine's window part,
    // which installs how it is shown when it loads.
    bool DisplaySettings();
    using SettingsDialogShower = std::function<bool(cNewsDBSettings *)>;
    static void setSettingsDialogShower(SettingsDialogShower shower);

    // One [Settings] row by name: an invalid QVariant without a database; the
    // default when there is no row or it cannot be read.
    QVariant DatabaseSetting(const QString &itemName, const QVariant &defaultValue) const;
    // Writes the row (the default deletes it); false when it could not be
    // written or there is no database.
    bool setDatabaseSetting(const QString &itemName, const QVariant &defaultValue, const QVariant &value);

    NEWSDB_SETTING(int16_t, ReadWordsPerMinute)
    NEWSDB_SETTING(bool, EmailEnabled)
    NEWSDB_SETTING(bool, EmailServerLogin)
    NEWSDB_SETTING(QString, EmailServer)
    NEWSDB_SETTING(QString, EmailUserName)
    // The clear mail password, held in memory only.
    NEWSDB_SETTING(QString, EmailPassword)
    NEWSDB_SETTING(bool, WarnBodyNotWebBodyChanged)
    NEWSDB_SETTING(bool, WarnTitleNotWebTitleChanged)
    NEWSDB_SETTING(bool, WarnNoBody)
    NEWSDB_SETTING(bool, WarnNoWebBody)
    NEWSDB_SETTING(bool, WarnNoWebShortBody)
    NEWSDB_SETTING(bool, WarnNoWebTitle)
    NEWSDB_SETTING(bool, WarnNoWebSubTitle)
    NEWSDB_SETTING(bool, WarnNoAudioOutCue)
    NEWSDB_SETTING(bool, SoundExTitle)
    NEWSDB_SETTING(bool, SoundExBody)
    NEWSDB_SETTING(bool, SoundExWebTitle)
    NEWSDB_SETTING(bool, SoundExWebSubTitle)
    NEWSDB_SETTING(bool, SoundExWebBody)
    NEWSDB_SETTING(bool, SoundExWebBodyShort)
    NEWSDB_SETTING(bool, SoundExNotes)
    NEWSDB_SETTING(bool, StripEmptyEdgeParagraphs)
    NEWSDB_SETTING(bool, UpdateAudioWithStoryDetails)
    NEWSDB_SETTING(bool, AlwaysCreatePeakFiles)
    NEWSDB_SETTING(bool, DeleteStoryAudio)
    NEWSDB_SETTING(bool, UpdateStoriesWithAudioChanges)
    NEWSDB_SETTING(bool, WarnForAudioInCaptureRange)
    NEWSDB_SETTING(int32_t, AlterAudioRangeStart)
    NEWSDB_SETTING(int32_t, AlterAudioRangeEnd)
    NEWSDB_SETTING(bool, DisplayImagesPanel)
    NEWSDB_SETTING(int16_t, MaxImages)
    NEWSDB_SETTING(int32_t, CaptureAudioRangeStart)
    NEWSDB_SETTING(int32_t, CaptureAudioRangeEnd)
    NEWSDB_SETTING(QString, TwitterUsername)
    NEWSDB_SETTING(QString, TwitterPrefix)
    NEWSDB_SETTING(QString, TwitterSuffix)
    NEWSDB_SETTING(bool, TwitterEnabled)
    NEWSDB_SETTING(bool, FixedImageSize)
    NEWSDB_SETTING(int32_t, ImageWidth)
    NEWSDB_SETTING(int32_t, ImageHeight)
    NEWSDB_SETTING(int32_t, ImageBackColour)
    NEWSDB_SETTING(int32_t, ArchiveAudioRangeStart)
    NEWSDB_SETTING(int32_t, ArchiveAudioRangeEnd)
    NEWSDB_SETTING(bool, AudioBooEnabled)
    NEWSDB_SETTING(bool, FacebookEnabled)

public:
    // The highlight-word list ("|" between entries), read again from the
    // database when the held copy is five clock minutes old or more. The let
    // replaces the held copy only; SaveSettings writes it.
    QString HighlightWords();
    void setHighlightWords(const QString &words) { m_highlightWords = words; }
    // Wraps every listed word in the story's HTML text in the highlight span;
    // true when any was found. Only text is marked, never markup.
    bool MarkHighlightWords(QString &Text);
    // Gives the document the style rules of the classes "default" and
    // "highlight" (see StoryStyleSheet.h); false when it is null.
    bool SetupHTMLDoc(QTextDocument *HDocument);

    // Held as a Long (a load keeps any stored number); the let takes 0 to 4
    // only and ignores anything else.
    int16_t TwitterPostField() const { return int16_t(m_twitterPostField); }
    void setTwitterPostField(int16_t value)
    {
        if (value >= 0 && value <= 4)
            m_twitterPostField = value;
    }

    // The held font objects themselves: changes made through them are saved.
    FontSettings &StoryBodyFont() { return m_bodyFont; }
    FontSettings &StoryHighlightFont() { return m_highlightFont; }

    // Read from and written to the database each time (on by default; off
    // without a database).
    bool ReloadSettingsPrompt() const;
    void setReloadSettingsPrompt(bool on);
    // How long a write waits for an item another workstation holds (the
    // stored value, 1 to 600 seconds; 10 when none or unreadable).
    int SaveWaitSeconds() const;
    // How long a statement waits for a silent server (the stored value, 2
    // to 600 seconds; 30 when none or unreadable), and never less than the
    // save wait and 2 seconds: a colleague's held item is told as such.
    int AnswerWaitSeconds() const;

    // True once for each settings save stamped after the last one seen.
    bool CheckSettingsUpdated();
    // The last settings change this object knows of, as a UTC OLE date (0
    // before any).
    double LastChangeSeenUtc() const { return m_lastChangeSeenUtc; }

private:
    friend class cNewsDB;
    friend struct SettingsCatalogue;
    // Stores the owner (null clears it).
    void setNewsDB(cNewsDB *newsDB) { m_newsDB = newsDB; }
    // What the owner hands over whenever its connection, open database or
    // silent mode changes.
    void setSource(SettingsSource source) { m_source = std::move(source); }

public:
    // Reads every catalogue row of the open database. A row its form cannot
    // read keeps the default and is reported naming its key; the load goes
    // on. False without a database.
    bool LoadSettings();
    // Writes every catalogue row in one transaction (a savepoint inside a
    // caller's transaction), then (when asked) the change stamp. A failed
    // row rolls the whole save back and is reported (inside a caller's
    // transaction only kept in LastSaveProblem for the caller to report);
    // false then and without a database. A caller without the news
    // administration right writes nothing and is refused the same way.
    bool SaveSettings(bool StampLastChanged);
    // Why the last save failed (the key and the engine's text); empty after
    // a save that went well.
    const QString &LastSaveProblem() const { return m_lastSaveProblem; }

private:
    void setLoadedTwitterPostField(int32_t value) { m_twitterPostField = value; }
    // The held highlight words as they are, and a fresh reading of them.
    const QString &heldHighlightWords() const { return m_highlightWords; }
    void setReadHighlightWords(const QString &words);
    void setUpPublisherFolders();
    // Loads or saves one secret row; see SiteSecret.
    void loadSecret(const QString &key, QString &clear);
    bool saveSecret(const QString &key, const QString &clear, const QString &loadedClear);

    cNewsDB *m_newsDB = nullptr;
    SettingsSource m_source;
    int32_t m_twitterPostField = 0;
    FontSettings m_bodyFont;
    FontSettings m_highlightFont;
    double m_lastChangeSeenUtc = 0.0;
    QString m_highlightWords;
    // When the highlight words were last read (invalid before the first).
    QDateTime m_highlightWordsRead;
    // The clear passwords as loaded: a save writes a secret row only when
    // its value was changed since.
    QString m_loadedEmailPassword;
    QString m_loadedPublisherPassword;
    QString m_lastSaveProblem;
};

#undef NEWSDB_SETTING

} // namespace newscore
