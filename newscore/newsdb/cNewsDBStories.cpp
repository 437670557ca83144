// The story reading members of the news database object.

#include "cNewsDB.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StoryAttachments.h"
#include "newscore/storage/StoryReader.h"

namespace newscore {

// A new StoryReader is built from storageContext() for each call, here and in the reading members
// below, so no reader is kept from one call to the next.
std::shared_ptr<cNewsStory> cNewsDB::GetNewStory()
{
    return StoryReader(storageContext()).NewStory();
}

// A static call that needs no storage context: it works from m_destinations alone.
void cNewsDB::AddDefaultDestinationsToStory(cNewsStory *Story)
{
    StoryReader::AddDefaultDestinations(Story, m_destinations);
}

// No check is made here. Without a connection, get() yields null and that null is passed on to
// ReadNames.
bool cNewsDB::ReadStoryAttachments(cNewsStory *clsStory)
{
    return StoryAttachments::ReadNames(m_connection.get(), clsStory);
}

std::shared_ptr<cNewsStory> cNewsDB::GetStory(int32_t Reference)
{
    return StoryReader(storageContext()).Story(Reference);
}

QList<std::shared_ptr<cNewsStory>> cNewsDB::GetStories(const QString &sqlQuery, const QVariantList &values,
                                                       bool FullInfo)
{
    return StoryReader(storageContext()).Stories(sqlQuery, values, FullInfo);
}

// GetStoryDisplay() also comes through here with a row from the display query, so a change here
// affects both.
std::shared_ptr<cNewsStory> cNewsDB::ReadStoryRecord(const database::Query &row, bool FullInfo)
{
    return StoryReader(storageContext()).Record(row, FullInfo);
}

bool cNewsDB::ReadStoryDestinations(cNewsStory *story)
{
    return StoryReader(storageContext()).ReadDestinations(story);
}

} // namespace newscore
