/*
 * Builds the starting categories and priorities as DirectoryTree items in memory and writes such
 * items to a category table. The functions that return lists do not touch the database; rows are
 * written only when items are passed to WriteDefaults, which the two single-item functions also go
 * through. Two helpers create every item, so settings common to all entries, such as end hours of
 * 0, belong there.
 */
#include "DefaultCategories.h"

#include "DirectoryFNShared.h"

namespace newscore {

namespace {

using directory::DirectoryTree;

// The lowest byte is red, the next green, the next blue: kOrange, 0x0080FF, is full red with half
// green.
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kOrange = 0x0080FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kRed = 0x0000FF;
// Values with the top bit set name a system colour instead of giving one. They exceed the maximum
// of int32_t, so the cast stores them as negative numbers.
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008);
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);

// The screen name of the Twitter account category 401 follows by default.
const QString kDefaultTwitterAccount = QStringLiteral("@Quenlow");

// A parent of 0 puts the entry at the top level. Both numbers are cut to int16_t, so they must not
// exceed 32767: 40000 would turn into -25536.
DirectoryTree::Ptr category(int32_t number, int32_t parent, const QString &description, int32_t killHours,
                            int32_t backColour, int32_t foreColour, int32_t userLong, const QString &iconReference)
{
    DirectoryTree::Ptr item = DirectoryTree::create(int16_t(number), description);
    item->setParentItemNumber(int16_t(parent));
    item->setForeColour(foreColour);
    item->setBackColour(backColour);
    item->setIconReference(iconReference);
    item->setEndHours(0);
    item->setKillHours(killHours);
    item->setUserLong(userLong);
    return item;
}

// Sets no parent, text colour, icon or user value; those stay as DirectoryTree::create leaves
// them.
DirectoryTree::Ptr priority(int32_t number, const QString &description, int32_t backColour)
{
    DirectoryTree::Ptr item = DirectoryTree::create(int16_t(number), description);
    item->setBackColour(backColour);
    item->setEndHours(0);
    item->setKillHours(0);
    return item;
}

} // namespace

QList<DirectoryTree::Ptr> DefaultStoryCategories()
{
    // Fixes the text colour and csmDefault, so the rows below give only what differs.
    const auto story = [](int32_t number, int32_t parent, const char *description, int32_t killHours,
                          int32_t backColour, const QString &icon = {}) {
        return category(number, parent, QString::fromUtf8(description), killHours, backColour, kWindowText,
                        csmDefault, icon);
    };
    // Parents stand before their children. Numbers 101 to 103 are also used for audio, so the two
    // lists need separate tables. The wire feed children get 240 kill hours, ten days, while their
    // parent gets 0. Category 401 calls category() directly because its description is already a
    // QString.
    return {
        story(dscLocal, 0, "Local Stories", 0, kGreen),
        story(101, dscLocal, "Local Stories 1", 0, kGreen),
        story(102, dscLocal, "Local Stories 2", 0, kGreen),
        story(103, dscLocal, "Local Stories 3", 0, kGreen),
        story(dscWirefeeds, 0, "WireFeeds", 0, kWhite),
        story(201, dscWirefeeds, "Bulletin", 240, kWhite),
        story(202, dscWirefeeds, "Packages", 240, kWhite),
        story(203, dscWirefeeds, "City", 240, kWhite),
        story(204, dscWirefeeds, "Sport", 240, kWhite),
        story(205, dscWirefeeds, "Entertainment", 240, kWhite),
        story(206, dscWirefeeds, "Parliament", 240, kWhite),
        story(207, dscWirefeeds, "Highlights", 240, kWhite),
        story(208, dscWirefeeds, "Advisory", 240, kWhite),
        story(209, dscWirefeeds, "Prospects", 240, kWhite),
        story(210, dscWirefeeds, "Headlines", 240, kWhite),
        story(dscTwitter, 0, "Twitter", 0, kBlue, QStringLiteral("Twitter")),
        category(401, dscTwitter, kDefaultTwitterAccount, 0, kBlue, kWindowText, csmDefault, QStringLiteral("Twitter")),
        story(dscRSS, 0, "RSS", 0, kOrange, QStringLiteral("RSS")),
        story(dscArchive, 0, "Story Archive", 0, kWhite, QStringLiteral("Filing")),
    };
}

QList<DirectoryTree::Ptr> DefaultAudioCategories()
{
    const QString waveform = QStringLiteral("Waveform");
    // userLong is a parameter here, unlike for stories: Local Audio and its children take
    // csmTitle, captured and archived audio csmDefault.
    const auto audio = [](int32_t number, int32_t parent, const char *description, int32_t userLong,
                          const QString &icon) {
        return category(number, parent, QString::fromUtf8(description), 0, kWhite, kWindowText, userLong, icon);
    };
    return {
        audio(dacLocal, 0, "Local Audio", csmTitle, waveform),
        audio(101, dacLocal, "Bulletin", csmTitle, waveform),
        audio(102, dacLocal, "Preparation", csmTitle, waveform),
        audio(103, dacLocal, "Interviews", csmTitle, waveform),
        audio(104, dacLocal, "Sport", csmTitle, waveform),
        audio(105, dacLocal, "Entertainment", csmTitle, waveform),
        audio(106, dacLocal, "Weekend", csmTitle, waveform),
        audio(dacCaptured, 0, "Captured Audio", csmDefault, waveform),
        audio(dacArchive, 0, "Audio Archive", csmDefault, QStringLiteral("Filing")),
    };
}

QList<DirectoryTree::Ptr> DefaultBulletinCategories()
{
    return {category(1, 0, QStringLiteral("Local Bulletins"), 0, kWhite, kWindowText, csmTitle,
                     QStringLiteral("ClipboardClock"))};
}

QList<DirectoryTree::Ptr> DefaultStoryPriorities()
{
    // Normal uses the system window background, so it is not tied to one fixed colour as the other
    // two are.
    return {
        priority(1, QStringLiteral("Normal"), kWindowBackground),
        priority(2, QStringLiteral("Important"), kYellow),
        priority(3, QStringLiteral("Flash"), kRed),
    };
}

// The connection and table go on as given, and the result is that of WriteDirectoryRows.
bool WriteDefaults(database::Connection *connection, const schema::CategoryTables::Names &table,
                   const QList<DirectoryTree::Ptr> &items)
{
    return DirectoryFNShared::WriteDirectoryRows(connection, table, items);
}

// Writes a list of one item. The parent number goes in without a check that such a row exists.
bool AddDefaultCategory(database::Connection *connection, const schema::CategoryTables::Names &table, int32_t number,
                        int32_t parent, const QString &description, int32_t killHours, int32_t backColour,
                        int32_t foreColour, int32_t userLong, const QString &iconReference)
{
    return WriteDefaults(connection, table,
                         {category(number, parent, description, killHours, backColour, foreColour, userLong,
                                   iconReference)});
}

// The table is fixed to StoryPriorities, so unlike AddDefaultCategory it takes no table name.
bool AddDefaultPriority(database::Connection *connection, int32_t number, const QString &description,
                        int32_t backColour)
{
    return WriteDefaults(connection, schema::CategoryTables::StoryPriorities,
                         {priority(number, description, backColour)});
}

} // namespace newscore
