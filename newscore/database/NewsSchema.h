#pragma once
// The names and sizes of the news database: every table, column and index
// that SQL text may name. Statements take names only from here (quoted by
// database::Dialect::quote), so no name typed elsewhere, in another letter
// case or from outside, ever reaches SQL. Index names are the table name, "$"
// and a suffix; the first index of a table with a key is its "$Main".
//
// Text columns hold at most kTextSize characters unless their table names
// another size; code cuts text to these sizes before it writes.

#include "database/Identifier.h"

#include <cstdint>

namespace newscore::schema {

using database::Identifier;

inline constexpr int32_t kTextSize = 254;

// One row per story.
namespace Stories {
inline constexpr Identifier Table{"Stories"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier GUID{"GUID"};
inline constexpr Identifier SourceReference{"SourceReference"};
inline constexpr Identifier Created{"Created"};
inline constexpr Identifier Category{"Category"};
inline constexpr Identifier Type{"Type"};
inline constexpr Identifier Priority{"Priority"};
inline constexpr Identifier HasHighlightWords{"HasHighlightWords"};
inline constexpr Identifier Flags{"Flags"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier TitleSoundEx{"TitleSoundEx"};
inline constexpr Identifier Author{"Author"};
inline constexpr Identifier Hyperlink{"Hyperlink"};
inline constexpr Identifier Body{"Body"};
inline constexpr Identifier BodySoundEx{"BodySoundEx"};
inline constexpr Identifier BodyShort{"BodyShort"};
inline constexpr Identifier BodyShortSoundEx{"BodyShortSoundEx"};
inline constexpr Identifier WebTitle{"WebTitle"};
inline constexpr Identifier WebTitleSoundEx{"WebTitleSoundEx"};
inline constexpr Identifier WebSubTitle{"WebSubTitle"};
inline constexpr Identifier WebSubTitleSoundEx{"WebSubTitleSoundEx"};
inline constexpr Identifier WebBody{"WebBody"};
inline constexpr Identifier WebBodySoundEx{"WebBodySoundEx"};
inline constexpr Identifier WebBodyShort{"WebBodyShort"};
inline constexpr Identifier WebBodyShortSoundEx{"WebBodyShortSoundEx"};
inline constexpr Identifier DABBody{"DABBody"};
inline constexpr Identifier OutCue{"OutCue"};
inline constexpr Identifier Cut{"Cut"};
inline constexpr Identifier OriginalAudioFile{"OriginalAudioFile"};
inline constexpr Identifier ExternalReference{"ExternalReference"};
inline constexpr Identifier Notes{"Notes"};
inline constexpr Identifier NotesSoundEx{"NotesSoundEx"};
inline constexpr Identifier LastModified{"LastModified"};
inline constexpr Identifier StartDate{"StartDate"};
inline constexpr Identifier EndDate{"EndDate"};
inline constexpr Identifier KillDate{"KillDate"};
inline constexpr Identifier MainIndex{"Stories$Main"};
inline constexpr Identifier ExternalReferenceIndex{"Stories$ExternalReference"};
inline constexpr Identifier GUIDIndex{"Stories$GUID"};
inline constexpr Identifier CreatedIndex{"Stories$Created"};
inline constexpr Identifier LastModifiedIndex{"Stories$LastModified"};
inline constexpr Identifier CategoryIndex{"Stories$CategoryStories"};
inline constexpr Identifier PriorityIndex{"Stories$PriorityStories"};
inline constexpr Identifier ListDisplayIndex{"Stories$StoryListDisplay"};
inline constexpr int32_t GUIDSize = 36;
} // namespace Stories

// The carts of a story, in order.
namespace StoriesAudio {
inline constexpr Identifier Table{"StoriesAudio"};
inline constexpr Identifier StoryReference{"StoryReference"};
inline constexpr Identifier Position{"Position"};
inline constexpr Identifier HDReference{"HDReference"};
inline constexpr Identifier MainIndex{"StoriesAudio$Main"};
inline constexpr Identifier HDStoriesIndex{"StoriesAudio$HDStories"};
} // namespace StoriesAudio

// One row per audio item, bound to a cart by its cart number.
namespace Audio {
inline constexpr Identifier Table{"Audio"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier HDReference{"HDReference"};
inline constexpr Identifier Created{"Created"};
inline constexpr Identifier LastModified{"LastModified"};
inline constexpr Identifier Category{"Category"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier TitleSoundEx{"TitleSoundEx"};
inline constexpr Identifier OutCue{"OutCue"};
inline constexpr Identifier Author{"Author"};
inline constexpr Identifier AudioDuration{"AudioDuration"};
inline constexpr Identifier MainIndex{"Audio$Main"};
inline constexpr Identifier HDReferenceIndex{"Audio$HDReference"};
inline constexpr Identifier ListDisplayIndex{"Audio$AudioListDisplay"};
} // namespace Audio

// The publishing destinations of a story and their send state.
namespace StoryDestinations {
inline constexpr Identifier Table{"StoryDestinations"};
inline constexpr Identifier StoryReference{"StoryReference"};
inline constexpr Identifier DestinationItemNumber{"DestinationItemNumber"};
inline constexpr Identifier DateSent{"DateSent"};
inline constexpr Identifier ConfirmationKey{"ConfirmationKey"};
inline constexpr Identifier Status{"Status"};
inline constexpr Identifier MainIndex{"StoryDestinations$Main"};
inline constexpr Identifier ConfirmKeyIndex{"StoryDestinations$ConfirmKey"};
inline constexpr int32_t ConfirmationKeySize = 64;
} // namespace StoryDestinations

// Files attached to a story, in order.
namespace StoryAttachments {
inline constexpr Identifier Table{"StoryAttachments"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier StoryReference{"StoryReference"};
inline constexpr Identifier Position{"Position"};
inline constexpr Identifier ImageFilename{"ImageFilename"};
inline constexpr Identifier MainIndex{"StoryAttachments$Main"};
inline constexpr Identifier StoryReferenceIndex{"StoryAttachments$StoryReference"};
inline constexpr Identifier StoryReferencePositionIndex{"StoryAttachments$StoryReferencePosition"};
inline constexpr Identifier StoryReferenceFilenameIndex{"StoryAttachments$StoryReferenceFilename"};
} // namespace StoryAttachments

// One row per bulletin.
namespace Bulletins {
inline constexpr Identifier Table{"Bulletins"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier Category{"Category"};
inline constexpr Identifier Title{"Title"};
inline constexpr Identifier BulletinType{"BulletinType"};
inline constexpr Identifier BulletinTime{"BulletinTime"};
inline constexpr Identifier RecordHDReference{"RecordHDReference"};
inline constexpr Identifier MaxRecordingLength{"MaxRecordingLength"};
inline constexpr Identifier PostRecordingTasks{"PostRecordingTasks"};
inline constexpr Identifier Created{"Created"};
inline constexpr Identifier LastModified{"LastModified"};
inline constexpr Identifier ImportAdverts{"ImportAdverts"};
inline constexpr Identifier StationDatabase{"StationDatabase"};
inline constexpr Identifier PadList{"PadList"};
inline constexpr Identifier PadPauses{"PadPauses"};
inline constexpr Identifier UsedCount{"UsedCount"};
inline constexpr Identifier UsedHistory{"UsedHistory"};
inline constexpr Identifier Locked{"Locked"};
inline constexpr Identifier MainIndex{"Bulletins$Main"};
inline constexpr Identifier TitleIndex{"Bulletins$Title"};
} // namespace Bulletins

// The items of a bulletin in running order.
namespace BulletinItems {
inline constexpr Identifier Table{"BulletinItems"};
inline constexpr Identifier BulletinReference{"BulletinReference"};
inline constexpr Identifier Position{"Position"};
inline constexpr Identifier ItemReference{"ItemReference"};
inline constexpr Identifier ItemType{"ItemType"};
inline constexpr Identifier Locked{"Locked"};
inline constexpr Identifier ReferenceTime{"ReferenceTime"};
inline constexpr Identifier AudioDuration{"AudioDuration"};
inline constexpr Identifier BulletinAmends{"BulletinAmends"};
inline constexpr Identifier MainIndex{"BulletinItems$Main"};
inline constexpr Identifier RefTypeIndex{"BulletinItems$RefType"};
} // namespace BulletinItems

// One row per recorded action on an item.
namespace EditHistory {
inline constexpr Identifier Table{"EditHistory"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier ItemType{"ItemType"};
inline constexpr Identifier ItemReference{"ItemReference"};
inline constexpr Identifier ActionDate{"ActionDate"};
inline constexpr Identifier LoginName{"LoginName"};
inline constexpr Identifier ComputerName{"ComputerName"};
inline constexpr Identifier Notes{"Notes"};
inline constexpr Identifier MainIndex{"EditHistory$Main"};
inline constexpr Identifier RefTypeIndex{"EditHistory$RefType"};
} // namespace EditHistory

// The send-to locations.
namespace SendTo {
inline constexpr Identifier Table{"SendTo"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier Description{"Description"};
inline constexpr Identifier ItemType{"ItemType"};
inline constexpr Identifier FileType{"FileType"};
inline constexpr Identifier FormatString{"FormatString"};
inline constexpr Identifier FilePath{"FilePath"};
inline constexpr Identifier FilenamePrefix{"FilenamePrefix"};
inline constexpr Identifier FilenameFormat{"FilenameFormat"};
inline constexpr Identifier FilenameSuffix{"FilenameSuffix"};
inline constexpr Identifier MainIndex{"SendTo$Main"};
} // namespace SendTo

// The capture sources.
namespace Sources {
inline constexpr Identifier Table{"Sources"};
inline constexpr Identifier ItemNumber{"ItemNumber"};
inline constexpr Identifier CaptureNetworkName{"CaptureNetworkName"};
inline constexpr Identifier ConfigurationFile{"ConfigurationFile"};
inline constexpr Identifier Name{"Name"};
inline constexpr Identifier LastUsed{"LastUsed"};
inline constexpr Identifier MainIndex{"Sources$Main"};
} // namespace Sources

// The capture feed subscriptions.
namespace TwitterRSSFeeds {
inline constexpr Identifier Table{"TwitterRSSFeeds"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier FeedType{"FeedType"};
inline constexpr Identifier Source{"Source"};
inline constexpr Identifier Category{"Category"};
inline constexpr Identifier Priority{"Priority"};
inline constexpr Identifier LastStatusID{"LastStatusID"};
inline constexpr Identifier LastRetrieval{"LastRetrieval"};
inline constexpr Identifier MainIndex{"TwitterRSSFeeds$Main"};
inline constexpr Identifier SourceIndex{"TwitterRSSFeeds$Source"};
inline constexpr int32_t SourceSize = 255;
inline constexpr int32_t LastStatusIDSize = 50;
} // namespace TwitterRSSFeeds

// The five category tables (trees of numbered entries) share their columns.
namespace CategoryTables {
inline constexpr Identifier ItemNumber{"ItemNumber"};
inline constexpr Identifier ParentItemNumber{"ParentItemNumber"};
inline constexpr Identifier SortKey{"SortKey"};
inline constexpr Identifier Description{"Description"};
inline constexpr Identifier BackColour{"BackColour"};
inline constexpr Identifier ForeColour{"ForeColour"};
inline constexpr Identifier EndHours{"EndHours"};
inline constexpr Identifier KillHours{"KillHours"};
inline constexpr Identifier UserLong{"UserLong"};
inline constexpr Identifier IconReference{"IconReference"};

struct Names {
    Identifier Table;
    Identifier MainIndex;
    Identifier ParentItemNumberIndex;
};
inline constexpr Names StoryCategories{"StoryCategories", "StoryCategories$Main", "StoryCategories$ParentItemNumber"};
inline constexpr Names StoryPriorities{"StoryPriorities", "StoryPriorities$Main", "StoryPriorities$ParentItemNumber"};
inline constexpr Names AudioCategories{"AudioCategories", "AudioCategories$Main", "AudioCategories$ParentItemNumber"};
inline constexpr Names BulletinCategories{"BulletinCategories", "BulletinCategories$Main",
                                          "BulletinCategories$ParentItemNumber"};
inline constexpr Names Destinations{"Destinations", "Destinations$Main", "Destinations$ParentItemNumber"};
} // namespace CategoryTables

// The database-wide settings and change stamps: one row per key. Its one
// index is unique but no primary key, named "Main" in the file-database role
// and "MainSettings" in the server role.
namespace Settings {
inline constexpr Identifier Table{"Settings"};
inline constexpr Identifier Item{"Item"};
inline constexpr Identifier Value{"Value"};
inline constexpr Identifier FileDatabaseIndex{"Main"};
inline constexpr Identifier ServerIndex{"MainSettings"};
inline constexpr int32_t ItemSize = 250;
} // namespace Settings

// The database's description record: one row per sub-type, the main row's SubType NULL or 0.
namespace Description {
inline constexpr Identifier Table{"Description"};
inline constexpr Identifier Reference{"Reference"};
inline constexpr Identifier SubType{"SubType"};
inline constexpr Identifier Version{"Version"};
inline constexpr Identifier StationName{"StationName"};
inline constexpr Identifier DatabaseLocation{"DatabaseLocation"};
inline constexpr Identifier DatabaseFileName{"DatabaseFileName"};
inline constexpr Identifier LastAccessed{"LastAccessed"};
inline constexpr Identifier LastAccessedSoftware{"LastAccessedSoftware"};
inline constexpr Identifier MainIndex{"Description$Main"};
inline constexpr Identifier SubTypeIndex{"Description$SubType"};
} // namespace Description

} // namespace newscore::schema
