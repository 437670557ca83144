#pragma once
// One user's preferences for one program: named values with defaults, typed
// properties over fixed names, the three date ranges of the item lists and
// the list of stories the user has read.
//
// Values are kept in the directory database, written at once (nothing waits
// for a later save) and read back as written, whatever default was passed on
// writing. A read of a name never stored gives the caller's default; a
// stored null gives a null value. Names match whatever their letter case.
//
// Writing a value that differs from the stored one raises the owning user's
// PreferencesChanged with the program's bit and the name, unless the user's
// update is in progress (a dialog then announces its changes once).
//
// The values are read from the database on first use and kept; Reload()
// forgets them, so that writes of another workstation are seen.

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

namespace directory {

class DirectoryUser;
class PreferenceStore;

class UserPreferences {
public:
    static constexpr int kDateRanges = 3;

    // By name. An empty name, or one longer than the store holds, is refused.
    QVariant GetValue(const QString &name, const QVariant &defaultValue) const;
    bool SetValue(const QString &name, const QVariant &value, const QVariant &defaultValue = QVariant());
    QVariant GetPreference(const QString &name, const QVariant &defaultValue) const
    {
        return GetValue(name, defaultValue);
    }
    bool SetPreference(const QString &name, const QVariant &value, const QVariant &defaultValue = QVariant())
    {
        return SetValue(name, value, defaultValue);
    }

    // The story category of new stories; -1 for none.
    int16_t DefaultStoryCategory() const;
    bool setDefaultStoryCategory(int16_t category);
    bool StoriesListSortCategories() const;
    bool setStoriesListSortCategories(bool on);
    bool DisplayItemPreview() const;
    bool setDisplayItemPreview(bool on);
    bool StoriesListCategoryColours() const;
    bool setStoriesListCategoryColours(bool on);
    bool UseSoundEx() const;
    bool setUseSoundEx(bool on);
    bool DisplayLargeCategories() const;
    bool setDisplayLargeCategories(bool on);
    bool StoryTickerShowMinimised() const;
    bool setStoryTickerShowMinimised(bool on);
    // 0: stories by last change, 1: by creation. Stored, and announced, as
    // "StoriesListSortOrder".
    int32_t ItemListSortOrder() const;
    bool setItemListSortOrder(int32_t order);
    int32_t StoryListSortOrder() const { return ItemListSortOrder(); }
    bool setStoryListSortOrder(int32_t order) { return setItemListSortOrder(order); }
    // Seconds between refreshes of the item lists.
    int32_t ListUpdateInterval() const;
    bool setListUpdateInterval(int32_t seconds);
    // Seconds within which an item may still show as unread.
    int32_t RecentUnreadItemsSeconds() const;
    bool setRecentUnreadItemsSeconds(int32_t seconds);
    int32_t RecentUnreadItemsDuration() const { return RecentUnreadItemsSeconds(); }

    // Date range n (1 to kDateRanges): its hours (0 means all items) and its
    // caption. Any other n reads as 0 and "" and is refused on writing.
    int32_t StoryIndexHours(int index) const;
    bool setStoryIndexHours(int index, int32_t hours);
    QString StoryIndexCaption(int index) const;
    bool setStoryIndexCaption(int index, const QString &caption);
    int32_t DateRangeHours(int index) const { return StoryIndexHours(index); }
    QString DateRangeName(int index) const { return StoryIndexCaption(index); }

    // The read list. Marking raises no PreferencesChanged.
    bool StoryIsRead(int32_t reference) const;
    bool MarkStoryRead(int32_t reference);
    bool MarkStoryUnread(int32_t reference);

    void Reload();
    // The program these preferences belong to (Applications.h).
    int32_t Application() const { return m_application; }
    // Why the last call failed; "" after a success.
    QString LastError() const { return m_lastError; }

private:
    friend class DirectoryUser;
    UserPreferences(DirectoryUser &owner, std::shared_ptr<PreferenceStore> store, int32_t application);

    struct Entry {
        QString name;
        QVariant text; // the stored text, or a null value
    };

    bool ensureValues() const;
    bool ensureReadList() const;
    bool boolValue(const QString &name, bool defaultValue) const;
    int32_t intValue(const QString &name, int32_t defaultValue) const;
    static bool validIndex(int index) { return index >= 1 && index <= kDateRanges; }

    DirectoryUser &m_owner;
    std::shared_ptr<PreferenceStore> m_store;
    int32_t m_application;
    mutable std::optional<QHash<QString, Entry>> m_values; // by name in lower case
    mutable std::optional<QSet<int32_t>> m_readStories;
    mutable QString m_lastError;
};

} // namespace directory
