/*
 * Keeps one user's preferences for one program as texts in the store, with a cache of the values
 * and another of the read stories, each loaded when first needed. A write goes to the store first
 * and reaches a loaded cache only when that succeeds, so a failed write leaves the cache as it
 * was. The named properties all pass through GetValue and SetValue, which gives them the same
 * typing by default value and the same announcement of changes to the owner. The read list goes by
 * user number alone, without the program.
 */
#include "UserPreferences.h"

#include "DirectoryUser.h"
#include "store/DirectorySchema.h"
#include "store/PreferenceStore.h"

#include <QDateTime>

namespace directory {

namespace {

const QString kDefaultStoryCategory = QStringLiteral("DefaultStoryCategory");
const QString kStoriesListSortCategories = QStringLiteral("StoriesListSortCategories");
const QString kDisplayItemPreview = QStringLiteral("DisplayItemPreview");
const QString kStoriesListCategoryColours = QStringLiteral("StoriesListCategoryColours");
const QString kUseSoundEx = QStringLiteral("UseSoundEx");
const QString kDisplayLargeCategories = QStringLiteral("DisplayLargeCategories");
const QString kStoryTickerShowMinimised = QStringLiteral("StoryTickerShowMinimised");
const QString kStoriesListSortOrder = QStringLiteral("StoriesListSortOrder");
const QString kListUpdateInterval = QStringLiteral("ListUpdateInterval");
const QString kRecentUnreadItemsSeconds = QStringLiteral("RecentUnreadItemsSeconds");

// Both tables are indexed by range number less one and must stay in step: 168 hours are the seven
// days of "Last Week".
constexpr int32_t kDefaultRangeHours[UserPreferences::kDateRanges] = {24, 168, 0};
const char *const kDefaultRangeCaptions[UserPreferences::kDateRanges] = {"Last 24 Hours", "Last Week", "All Items"};

// The number in the name is the range number itself, counted from 1: range 2 is stored as
// "StoryIndexHours2".
QString hoursName(int index)
{
    return QStringLiteral("StoryIndexHours") + QString::number(index);
}

QString captionName(int index)
{
    return QStringLiteral("StoryIndexCaption") + QString::number(index);
}

// A variant of type QString that holds no value: isNull() is true for it, which keeps a null apart
// from an empty text.
QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// The text a value is stored as; a null value stays null.
QVariant storedText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return nullText();
    // Booleans are spelled out here because QVariant would write them in lower case, and sameText
    // compares with regard to case.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    return value.toString();
}

// A null equals only another null, so replacing a null by an empty text counts as a change.
bool sameText(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The stored text in the type of the default: a text that does not read as
// that type gives the default.
QVariant typedValue(const QVariant &text, const QVariant &defaultValue)
{
    // Without a default there is no type to convert to, so the text is given as stored.
    if (!defaultValue.isValid())
        return text.isNull() ? QVariant() : QVariant(text.toString());
    // A stored null is a value of its own: it gives a null of the default's type, not the default.
    if (text.isNull())
        return QVariant(defaultValue.metaType());
    const QString stored = text.toString().trimmed();
    const int type = defaultValue.metaType().id();
    // Texts are returned untrimmed; the trimmed copy serves the other types.
    if (type == QMetaType::QString)
        return text.toString();
    if (type == QMetaType::Bool) {
        if (stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (stored.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Numbers are accepted as booleans too: "1" gives true, "0" gives false, and "yes" gives
        // the default.
        bool ok = false;
        const double number = stored.toDouble(&ok);
        return ok ? QVariant(number != 0) : defaultValue;
    }
    if (type == QMetaType::QDateTime) {
        const QDateTime moment = QDateTime::fromString(stored, Qt::ISODateWithMs);
        return moment.isValid() ? QVariant(moment) : defaultValue;
    }
    QVariant converted(stored);
    // For an integer default of 30, " 45 " gives 45, while "abc" or an empty text gives 30.
    if (stored.isEmpty() || !converted.convert(defaultValue.metaType()))
        return defaultValue;
    return converted;
}

} // namespace

// The owner is held by reference and must outlive this object; its user number is asked for at
// each store call.
UserPreferences::UserPreferences(DirectoryUser &owner, std::shared_ptr<PreferenceStore> store, int32_t application)
    : m_owner(owner), m_store(std::move(store)), m_application(application)
{
}

// Fills the cache once. After a failed load it stays unset, so the next call tries again; a user
// without rows gets an empty cache that counts as loaded.
bool UserPreferences::ensureValues() const
{
    if (m_values)
        return true;
    QList<std::pair<QString, QVariant>> rows;
    if (!m_store->load(m_owner.UserNumber(), m_application, &rows)) {
        m_lastError = m_store->lastError();
        return false;
    }
    QHash<QString, Entry> values;
    // Keys are in lower case, so of two rows whose names differ only in case the later one wins.
    for (const auto &[name, text] : rows)
        values.insert(name.toLower(), Entry{name, text});
    m_values = std::move(values);
    return true;
}

bool UserPreferences::ensureReadList() const
{
    if (m_readStories)
        return true;
    QSet<int32_t> references;
    if (!m_store->loadReadStories(m_owner.UserNumber(), &references)) {
        m_lastError = m_store->lastError();
        return false;
    }
    m_readStories = std::move(references);
    return true;
}

// Gives the default both for a name never stored and when the values could not be loaded;
// LastError tells the two apart.
QVariant UserPreferences::GetValue(const QString &name, const QVariant &defaultValue) const
{
    m_lastError.clear();
    const QString key = name.trimmed().toLower();
    if (key.isEmpty() || !ensureValues())
        return defaultValue;
    const auto found = m_values->constFind(key);
    if (found == m_values->constEnd())
        return defaultValue;
    return typedValue(found->text, defaultValue);
}

bool UserPreferences::SetValue(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    Q_UNUSED(defaultValue) // every value is stored, so it reads back as written
    m_lastError.clear();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > schema::kPreferenceNameSize) {
        m_lastError =
            QStringLiteral("A preference needs a name of 1 to %1 characters.").arg(schema::kPreferenceNameSize);
        return false;
    }
    const QString key = trimmed.toLower();
    const QVariant text = storedText(value);
    // Stays true when the stored values cannot be compared, so the write is then announced. The
    // comparison is between texts: true written over a stored "1" counts as a change, over "True"
    // it does not.
    bool changed = true;
    if (ensureValues()) {
        const auto found = m_values->constFind(key);
        changed = found == m_values->constEnd() || !sameText(found->text, text);
    }
    // An unchanged value is written as well; only its announcement is left out.
    if (!m_store->write(m_owner.UserNumber(), m_application, trimmed, text)) {
        m_lastError = m_store->lastError();
        return false;
    }
    // An unloaded cache is left unset: with this one entry in it, it would pass for the full set
    // and hide the other stored values.
    if (m_values) {
        // The row keeps the case of its first writer.
        const auto found = m_values->constFind(key);
        const QString storedName = found == m_values->constEnd() ? trimmed : found->name;
        m_values->insert(key, Entry{storedName, text});
    }
    // Comes after the cache update, so that whoever reads the value in response gets the new one.
    if (changed)
        m_owner.preferenceWritten(m_application, trimmed);
    return true;
}

// A stored null gives false here, even where the default is true.
bool UserPreferences::boolValue(const QString &name, bool defaultValue) const
{
    return GetValue(name, defaultValue).toBool();
}

int32_t UserPreferences::intValue(const QString &name, int32_t defaultValue) const
{
    return GetValue(name, defaultValue).toInt();
}

int16_t UserPreferences::DefaultStoryCategory() const
{
    const int32_t category = intValue(kDefaultStoryCategory, -1);
    // A number outside 16 bits reads as none instead of wrapping: 40000 would otherwise become
    // -25536.
    return category < INT16_MIN || category > INT16_MAX ? int16_t(-1) : int16_t(category);
}

bool UserPreferences::setDefaultStoryCategory(int16_t category)
{
    return SetValue(kDefaultStoryCategory, int32_t(category));
}

bool UserPreferences::StoriesListSortCategories() const
{
    return boolValue(kStoriesListSortCategories, false);
}

bool UserPreferences::setStoriesListSortCategories(bool on)
{
    return SetValue(kStoriesListSortCategories, on);
}

bool UserPreferences::DisplayItemPreview() const
{
    return boolValue(kDisplayItemPreview, true);
}

bool UserPreferences::setDisplayItemPreview(bool on)
{
    return SetValue(kDisplayItemPreview, on);
}

bool UserPreferences::StoriesListCategoryColours() const
{
    return boolValue(kStoriesListCategoryColours, true);
}

bool UserPreferences::setStoriesListCategoryColours(bool on)
{
    return SetValue(kStoriesListCategoryColours, on);
}

bool UserPreferences::UseSoundEx() const
{
    return boolValue(kUseSoundEx, false);
}

bool UserPreferences::setUseSoundEx(bool on)
{
    return SetValue(kUseSoundEx, on);
}

bool UserPreferences::DisplayLargeCategories() const
{
    return boolValue(kDisplayLargeCategories, false);
}

bool UserPreferences::setDisplayLargeCategories(bool on)
{
    return SetValue(kDisplayLargeCategories, on);
}

bool UserPreferences::StoryTickerShowMinimised() const
{
    return boolValue(kStoryTickerShowMinimised, false);
}

bool UserPreferences::setStoryTickerShowMinimised(bool on)
{
    return SetValue(kStoryTickerShowMinimised, on);
}

int32_t UserPreferences::ItemListSortOrder() const
{
    return intValue(kStoriesListSortOrder, 0);
}

bool UserPreferences::setItemListSortOrder(int32_t order)
{
    return SetValue(kStoriesListSortOrder, order);
}

int32_t UserPreferences::ListUpdateInterval() const
{
    return intValue(kListUpdateInterval, 30);
}

bool UserPreferences::setListUpdateInterval(int32_t seconds)
{
    return SetValue(kListUpdateInterval, seconds);
}

int32_t UserPreferences::RecentUnreadItemsSeconds() const
{
    return intValue(kRecentUnreadItemsSeconds, 1800);
}

bool UserPreferences::setRecentUnreadItemsSeconds(int32_t seconds)
{
    return SetValue(kRecentUnreadItemsSeconds, seconds);
}

int32_t UserPreferences::StoryIndexHours(int index) const
{
    // The index is checked before it reaches the table. Range 2, if never stored, takes entry 1
    // and gives 168.
    return validIndex(index) ? intValue(hoursName(index), kDefaultRangeHours[index - 1]) : 0;
}

bool UserPreferences::setStoryIndexHours(int index, int32_t hours)
{
    // An index outside the ranges is refused before a name is built from it, so no stray row is
    // written.
    if (!validIndex(index)) {
        m_lastError = QStringLiteral("There is no date range %1.").arg(index);
        return false;
    }
    return SetValue(hoursName(index), hours);
}

QString UserPreferences::StoryIndexCaption(int index) const
{
    if (!validIndex(index))
        return {};
    return GetValue(captionName(index), QString::fromLatin1(kDefaultRangeCaptions[index - 1])).toString();
}

bool UserPreferences::setStoryIndexCaption(int index, const QString &caption)
{
    if (!validIndex(index)) {
        m_lastError = QStringLiteral("There is no date range %1.").arg(index);
        return false;
    }
    return SetValue(captionName(index), caption);
}

// Also false when the list could not be read; LastError is then set.
bool UserPreferences::StoryIsRead(int32_t reference) const
{
    m_lastError.clear();
    return ensureReadList() && m_readStories->contains(reference);
}

bool UserPreferences::MarkStoryRead(int32_t reference)
{
    m_lastError.clear();
    if (!m_store->markRead(m_owner.UserNumber(), reference)) {
        m_lastError = m_store->lastError();
        return false;
    }
    // A list not yet loaded stays unset, because a set holding just this story would pass for the
    // whole list. The next StoryIsRead loads it with the new mark.
    if (m_readStories)
        m_readStories->insert(reference);
    return true;
}

bool UserPreferences::MarkStoryUnread(int32_t reference)
{
    m_lastError.clear();
    if (!m_store->markUnread(m_owner.UserNumber(), reference)) {
        m_lastError = m_store->lastError();
        return false;
    }
    if (m_readStories)
        m_readStories->remove(reference);
    return true;
}

// Drops both caches without touching the store; no change is lost, since writes went there at
// once.
void UserPreferences::Reload()
{
    m_values.reset();
    m_readStories.reset();
}

} // namespace directory
