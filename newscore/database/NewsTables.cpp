#include "NewsTables.h"

namespace newscore {

using database::AddCoveringIndex;
using database::AddTableField;
using database::AddTableIndex;
using database::AddTableIndexEx;
using database::FieldType;
using database::TableDefinition;
using schema::kTextSize;

namespace {

constexpr bool kNull = true;
constexpr bool kNotNull = false;

} // namespace

TableDefinition SettingsTableDefinition(bool isJet)
{
    namespace S = schema::Settings;
    TableDefinition table;
    table.TableName = S::Table;
    table.Unique = true;
    AddTableField(table, S::Item, FieldType::NVarChar, S::ItemSize, kNotNull);
    AddTableField(table, S::Value, FieldType::NText, 0, kNull);
    AddTableIndex(table, isJet ? S::FileDatabaseIndex : S::ServerIndex, {S::Item});
    return table;
}

TableDefinition CategoryTableDefinition(const schema::CategoryTables::Names &names, bool isJet)
{
    Q_UNUSED(isJet)
    namespace C = schema::CategoryTables;
    TableDefinition table = database::KeyedTable(names.Table, false);
    AddTableField(table, C::ItemNumber, FieldType::Integer, 0, kNotNull);
    AddTableField(table, C::ParentItemNumber, FieldType::Integer, 0, kNull);
    AddTableField(table, C::SortKey, FieldType::Integer, 0, kNull);
    AddTableField(table, C::Description, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, C::BackColour, FieldType::Integer, 0, kNull);
    AddTableField(table, C::ForeColour, FieldType::Integer, 0, kNull);
    AddTableField(table, C::EndHours, FieldType::Integer, 0, kNull);
    AddTableField(table, C::KillHours, FieldType::Integer, 0, kNull);
    AddTableField(table, C::UserLong, FieldType::Integer, 0, kNull);
    AddTableField(table, C::IconReference, FieldType::NVarChar, kTextSize, kNull);
    AddTableIndex(table, names.MainIndex, {C::ItemNumber});
    AddTableIndex(table, names.ParentItemNumberIndex, {C::ParentItemNumber, C::ItemNumber});
    return table;
}

TableDefinition StoriesTableDefinition(bool isJet)
{
    namespace S = schema::Stories;
    TableDefinition table = database::KeyedTable(S::Table, true);
    AddTableField(table, S::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::GUID, FieldType::NVarChar, S::GUIDSize, kNotNull);
    AddTableField(table, S::SourceReference, FieldType::Integer, 0, kNull);
    AddTableField(table, S::Created, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, S::Category, FieldType::SmallInt, 0, kNull);
    AddTableField(table, S::Type, FieldType::SmallInt, 0, kNull);
    AddTableField(table, S::Priority, FieldType::SmallInt, 0, kNull);
    AddTableField(table, S::HasHighlightWords, FieldType::SmallInt, 0, kNull);
    AddTableField(table, S::Flags, FieldType::SmallInt, 0, kNull);
    AddTableField(table, S::Title, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::TitleSoundEx, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::Author, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::Hyperlink, FieldType::NText, 0, kNull);
    AddTableField(table, S::Body, FieldType::NText, 0, kNull);
    AddTableField(table, S::BodySoundEx, FieldType::NText, 0, kNull);
    AddTableField(table, S::BodyShort, FieldType::NText, 0, kNull);
    AddTableField(table, S::BodyShortSoundEx, FieldType::NText, 0, kNull);
    AddTableField(table, S::WebTitle, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::WebTitleSoundEx, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::WebSubTitle, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::WebSubTitleSoundEx, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::WebBody, FieldType::NText, 0, kNull);
    AddTableField(table, S::WebBodySoundEx, FieldType::NText, 0, kNull);
    AddTableField(table, S::WebBodyShort, FieldType::NText, 0, kNull);
    AddTableField(table, S::WebBodyShortSoundEx, FieldType::NText, 0, kNull);
    AddTableField(table, S::DABBody, FieldType::NText, 0, kNull);
    AddTableField(table, S::OutCue, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::Cut, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::OriginalAudioFile, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::ExternalReference, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::Notes, FieldType::NText, 0, kNull);
    AddTableField(table, S::NotesSoundEx, FieldType::NText, 0, kNull);
    AddTableField(table, S::LastModified, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, S::StartDate, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, S::EndDate, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, S::KillDate, database::DateFieldType(isJet), 0, kNull);
    AddTableIndex(table, S::MainIndex, {S::Reference});
    AddTableIndex(table, S::ExternalReferenceIndex, {S::ExternalReference});
    AddTableIndex(table, S::GUIDIndex, {S::GUID});
    AddTableIndex(table, S::CreatedIndex, {S::Created});
    AddTableIndex(table, S::LastModifiedIndex, {S::LastModified});
    AddTableIndex(table, S::CategoryIndex, {S::Category});
    AddTableIndex(table, S::PriorityIndex, {S::Priority});
    // What the story list reads, carried in one index on the server.
    if (!isJet)
        AddCoveringIndex(table, S::ListDisplayIndex, {{S::Created}, {S::Reference}, {S::Category}},
                         {S::Priority, S::HasHighlightWords, S::Flags, S::Title, S::LastModified});
    return table;
}

TableDefinition AudioTableDefinition(bool isJet)
{
    namespace A = schema::Audio;
    TableDefinition table = database::KeyedTable(A::Table, true);
    AddTableField(table, A::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, A::HDReference, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, A::Created, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, A::LastModified, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, A::Category, FieldType::SmallInt, 0, kNull);
    AddTableField(table, A::Title, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, A::TitleSoundEx, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, A::OutCue, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, A::Author, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, A::AudioDuration, FieldType::Single, 0, kNull);
    AddTableIndex(table, A::MainIndex, {A::Reference});
    // One cart has at most one audio item.
    AddTableIndexEx(table, A::HDReferenceIndex, true, {A::HDReference});
    if (!isJet)
        AddCoveringIndex(table, A::ListDisplayIndex, {{A::Created, true}, {A::Category}},
                         {A::Reference, A::HDReference, A::LastModified, A::Title});
    return table;
}

TableDefinition StoriesAudioTableDefinition(bool isJet)
{
    Q_UNUSED(isJet)
    namespace S = schema::StoriesAudio;
    TableDefinition table = database::KeyedTable(S::Table, false);
    AddTableField(table, S::StoryReference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::Position, FieldType::SmallInt, 0, kNotNull);
    AddTableField(table, S::HDReference, FieldType::NVarChar, kTextSize, kNotNull);
    AddTableIndex(table, S::MainIndex, {S::StoryReference, S::Position});
    AddTableIndex(table, S::HDStoriesIndex, {S::HDReference, S::StoryReference});
    return table;
}

TableDefinition BulletinsTableDefinition(bool isJet)
{
    namespace B = schema::Bulletins;
    TableDefinition table = database::KeyedTable(B::Table, true);
    AddTableField(table, B::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, B::Category, FieldType::SmallInt, 0, kNull);
    AddTableField(table, B::Title, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, B::BulletinType, FieldType::Integer, 0, kNull);
    AddTableField(table, B::BulletinTime, FieldType::Single, 0, kNull);
    AddTableField(table, B::RecordHDReference, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, B::MaxRecordingLength, FieldType::Single, 0, kNull);
    AddTableField(table, B::PostRecordingTasks, FieldType::NText, 0, kNull);
    AddTableField(table, B::Created, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, B::LastModified, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, B::ImportAdverts, FieldType::Integer, 0, kNull);
    AddTableField(table, B::StationDatabase, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, B::PadList, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, B::PadPauses, FieldType::Integer, 0, kNull);
    AddTableField(table, B::UsedCount, FieldType::Integer, 0, kNull);
    AddTableField(table, B::UsedHistory, FieldType::NText, 0, kNull);
    AddTableField(table, B::Locked, FieldType::SmallInt, 0, kNull);
    AddTableIndex(table, B::MainIndex, {B::Reference});
    AddTableIndex(table, B::TitleIndex, {B::Title});
    return table;
}

TableDefinition BulletinItemsTableDefinition(bool isJet)
{
    Q_UNUSED(isJet)
    namespace B = schema::BulletinItems;
    TableDefinition table = database::KeyedTable(B::Table, false);
    AddTableField(table, B::BulletinReference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, B::Position, FieldType::Integer, 0, kNotNull);
    AddTableField(table, B::ItemReference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, B::ItemType, FieldType::Integer, 0, kNotNull);
    AddTableField(table, B::Locked, FieldType::SmallInt, 0, kNull);
    AddTableField(table, B::ReferenceTime, FieldType::Single, 0, kNull);
    AddTableField(table, B::AudioDuration, FieldType::Single, 0, kNull);
    AddTableField(table, B::BulletinAmends, FieldType::NText, 0, kNull);
    AddTableIndex(table, B::MainIndex, {B::BulletinReference, B::Position});
    AddTableIndex(table, B::RefTypeIndex, {B::ItemReference, B::ItemType});
    return table;
}

TableDefinition EditHistoryTableDefinition(bool isJet)
{
    namespace E = schema::EditHistory;
    TableDefinition table = database::KeyedTable(E::Table, true);
    AddTableField(table, E::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::ItemType, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::ItemReference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, E::ActionDate, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, E::LoginName, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, E::ComputerName, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, E::Notes, FieldType::NText, 0, kNull);
    AddTableIndex(table, E::MainIndex, {E::Reference});
    // Type first here, unlike the bulletin items' index of the same suffix.
    AddTableIndex(table, E::RefTypeIndex, {E::ItemType, E::ItemReference});
    return table;
}

TableDefinition SourcesTableDefinition(bool isJet)
{
    namespace S = schema::Sources;
    TableDefinition table = database::KeyedTable(S::Table, true);
    AddTableField(table, S::ItemNumber, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::CaptureNetworkName, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::ConfigurationFile, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::Name, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::LastUsed, database::DateFieldType(isJet), 0, kNull);
    AddTableIndex(table, S::MainIndex, {S::ItemNumber});
    return table;
}

TableDefinition StoryDestinationsTableDefinition(bool isJet)
{
    namespace S = schema::StoryDestinations;
    TableDefinition table = database::KeyedTable(S::Table, false);
    AddTableField(table, S::StoryReference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::DestinationItemNumber, FieldType::SmallInt, 0, kNotNull);
    AddTableField(table, S::DateSent, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, S::ConfirmationKey, FieldType::NVarChar, S::ConfirmationKeySize, kNull);
    AddTableField(table, S::Status, FieldType::Integer, 0, kNotNull);
    AddTableIndex(table, S::MainIndex, {S::StoryReference, S::DestinationItemNumber});
    AddTableIndex(table, S::ConfirmKeyIndex, {S::ConfirmationKey, S::Status});
    return table;
}

TableDefinition SendToTableDefinition(bool isJet)
{
    Q_UNUSED(isJet)
    namespace S = schema::SendTo;
    TableDefinition table = database::KeyedTable(S::Table, true);
    AddTableField(table, S::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::Description, FieldType::NVarChar, kTextSize, kNotNull);
    AddTableField(table, S::ItemType, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::FileType, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::FormatString, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::FilePath, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::FilenamePrefix, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::FilenameFormat, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, S::FilenameSuffix, FieldType::NVarChar, kTextSize, kNull);
    AddTableIndex(table, S::MainIndex, {S::Reference});
    return table;
}

TableDefinition TwitterRSSFeedsTableDefinition(bool isJet)
{
    namespace T = schema::TwitterRSSFeeds;
    TableDefinition table = database::KeyedTable(T::Table, true);
    AddTableField(table, T::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, T::FeedType, FieldType::Integer, 0, kNotNull);
    AddTableField(table, T::Source, FieldType::NVarChar, T::SourceSize, kNull);
    AddTableField(table, T::Category, FieldType::SmallInt, 0, kNull);
    AddTableField(table, T::Priority, FieldType::SmallInt, 0, kNull);
    AddTableField(table, T::LastStatusID, FieldType::NVarChar, T::LastStatusIDSize, kNull);
    AddTableField(table, T::LastRetrieval, database::DateFieldType(isJet), 0, kNull);
    AddTableIndex(table, T::MainIndex, {T::Reference});
    AddTableIndex(table, T::SourceIndex, {T::Source});
    return table;
}

TableDefinition StoryAttachmentsTableDefinition(bool isJet)
{
    namespace S = schema::StoryAttachments;
    TableDefinition table = database::KeyedTable(S::Table, true);
    AddTableField(table, S::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::StoryReference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::Position, FieldType::Integer, 0, kNotNull);
    AddTableField(table, S::ImageFilename, FieldType::NVarChar, kTextSize, kNull);
    AddTableIndex(table, S::MainIndex, {S::Reference});
    AddTableIndex(table, S::StoryReferenceIndex, {S::StoryReference});
    // A story has each file name once, however many workstations attach it.
    AddTableIndexEx(table, S::StoryReferenceFilenameIndex, true, {S::StoryReference, S::ImageFilename});
    if (!isJet)
        AddCoveringIndex(table, S::StoryReferencePositionIndex, {{S::StoryReference}, {S::Position}},
                         {S::ImageFilename});
    return table;
}

TableDefinition DescriptionTableDefinition(bool isJet)
{
    namespace D = schema::Description;
    TableDefinition table = database::KeyedTable(D::Table, true);
    AddTableField(table, D::Reference, FieldType::Integer, 0, kNotNull);
    AddTableField(table, D::SubType, FieldType::Integer, 0, kNull);
    AddTableField(table, D::Version, FieldType::Single, 0, kNull);
    AddTableField(table, D::StationName, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, D::DatabaseLocation, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, D::DatabaseFileName, FieldType::NVarChar, kTextSize, kNull);
    AddTableField(table, D::LastAccessed, database::DateFieldType(isJet), 0, kNull);
    AddTableField(table, D::LastAccessedSoftware, FieldType::NVarChar, kTextSize, kNull);
    AddTableIndex(table, D::MainIndex, {D::Reference});
    AddTableIndex(table, D::SubTypeIndex, {D::SubType});
    return table;
}

QList<TableDefinition> NewsTableDefinitions(bool isJet)
{
    namespace C = schema::CategoryTables;
    return {
        SettingsTableDefinition(isJet),
        CategoryTableDefinition(C::StoryCategories, isJet),
        CategoryTableDefinition(C::StoryPriorities, isJet),
        CategoryTableDefinition(C::AudioCategories, isJet),
        StoriesTableDefinition(isJet),
        AudioTableDefinition(isJet),
        StoriesAudioTableDefinition(isJet),
        CategoryTableDefinition(C::BulletinCategories, isJet),
        BulletinsTableDefinition(isJet),
        BulletinItemsTableDefinition(isJet),
        EditHistoryTableDefinition(isJet),
        CategoryTableDefinition(C::Destinations, isJet),
        SourcesTableDefinition(isJet),
        StoryDestinationsTableDefinition(isJet),
        SendToTableDefinition(isJet),
        TwitterRSSFeedsTableDefinition(isJet),
        StoryAttachmentsTableDefinition(isJet),
        DescriptionTableDefinition(isJet),
    };
}

} // namespace newscore
