// The capture feed subscription members of the news database object.

#include "cNewsDB.h"

#include "newscore/storage/FeedSubscriptions.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

namespace newscore {

namespace Feeds = FeedSubscriptions;

namespace {

bool isOpen(const std::shared_ptr<database::Connection> &connection)
{
    return connection && connection->isOpen();
}

// A category lookup: 0 for a blank source or no database; a failure is
// traced with `traceText` and gives 0.
int16_t category(database::Connection *connection, enCaptureFeedType feedType, const QString &source,
                 const QString &traceText)
{
    if (!connection)
        return 0;
    QString error;
    const std::optional<int16_t> found = Feeds::Category(*connection, feedType, source, error);
    if (!found) {
        qlGeneral::WriteTrace(traceText + source + QStringLiteral("' : ") + error, qlGeneral::kTraceStepLevel);
        return 0;
    }
    return *found;
}

} // namespace

std::optional<cTwitterRSSFeed> cNewsDB::GetFeedSettings(int32_t Reference)
{
    if (!m_connection || Reference <= 0)
        return std::nullopt;
    return Feeds::Read(*m_connection, Reference);
}

int16_t cNewsDB::GetTwitterUserCategoryFromScreenName(const QString &ScreenName)
{
    if (Feeds::IsBlank(ScreenName))
        return 0;
    return category(m_connection.get(), enTwitter, Feeds::WithoutLeadingAt(ScreenName),
                    QStringLiteral("Error retrieving category for '"));
}

int16_t cNewsDB::GetRSSFeedCategoryFromURL(QString &URL)
{
    if (Feeds::IsBlank(URL))
        return 0;
    URL = Feeds::WithoutLeadingHttp(URL);
    return category(m_connection.get(), enRSS, URL, QStringLiteral("Error retrieving RSS category for '"));
}

int16_t cNewsDB::GetStoryPriorityFromTwitterUser(QString &ScreenName)
{
    if (!isOpen(m_connection))
        return 0;
    ScreenName = Feeds::WithoutLeadingAt(ScreenName);
    return Feeds::Priority(*m_connection, ScreenName).value_or(1);
}

int16_t cNewsDB::GetStoryPriorityFromRSSFeed(QString &URL)
{
    if (!isOpen(m_connection))
        return 0;
    URL = Feeds::LowerCaseAddress(URL);
    return Feeds::Priority(*m_connection, URL).value_or(1);
}

int32_t cNewsDB::GetTwitterSourceReference()
{
    if (!m_connection)
        return 0;
    return Feeds::TwitterSourceReference(*m_connection);
}

bool cNewsDB::SaveFeedSettings(cTwitterRSSFeed &clsFeed)
{
    if (!m_connection || clsFeed.Reference < 0 || !mayWrite(GuardedWrite::DatabaseSettings))
        return false;
    const std::optional<QString> failure = Feeds::Save(*m_connection, clsFeed);
    if (failure) {
        qlGeneral::ReportProblem(QStringLiteral("saving the Feed settings"), *failure, m_silentMode);
        return false;
    }
    return true;
}

bool cNewsDB::UpdateTwitterRSSFeedLastRetrieved(const QString &source, const QString &lastID, double lastDate,
                                                enCaptureFeedType FeedType)
{
    if (!isOpen(m_connection) || Feeds::IsBlank(source))
        return false;
    QString normal = source;
    if (FeedType == enTwitter)
        normal = Feeds::WithoutAtSigns(source);
    else if (FeedType == enRSS)
        normal = Feeds::LowerCaseAddress(source);
    if (!Feeds::Stamp(*m_connection, normal, lastID, lastDate)) {
        const int32_t number = m_connection->lastErrorNumber();
        qlGeneral::ErrorMessage(QStringLiteral("updating the Last Status information for ") + normal, number, false,
                                {number, m_connection->lastError()});
        return false;
    }
    return true;
}

bool cNewsDB::DeleteTwitterRSSFeedSettings(int32_t Reference)
{
    if (!m_connection || Reference < 1 || !mayWrite(GuardedWrite::DatabaseSettings))
        return false;
    if (!Feeds::Delete(*m_connection, Reference)) {
        qlGeneral::ReportProblem(QStringLiteral("deleting the Feed Settings"), m_connection->lastError(), m_silentMode);
        return false;
    }
    return true;
}

bool cNewsDB::TwitterUsernameSubscribedTo(int32_t Reference, QString &Username)
{
    if (!m_connection || Reference < 0 || Feeds::IsBlank(Username))
        return false;
    Username = Feeds::WithoutAtSigns(Username);
    return Feeds::CountOthers(*m_connection, enTwitter, Reference, Username) > 0;
}

bool cNewsDB::RSSFeedSubscribedTo(int32_t Reference, QString &URL)
{
    if (!m_connection || Reference < 0 || Feeds::IsBlank(URL))
        return false;
    URL = Feeds::LowerCaseAddress(URL);
    return Feeds::CountOthers(*m_connection, enRSS, Reference, URL) > 0;
}

} // namespace newscore
