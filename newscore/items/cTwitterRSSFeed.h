#pragma once
// One capture feed subscription: a Twitter account or an RSS feed that the
// news capture program follows, with the story category and priority its
// items are filed under and the last item it has already retrieved.

#include <QString>
#include <cstdint>

namespace newscore {

enum enCaptureFeedType : int32_t {
    enTwitter = 1,
    enRSS = 2,
};

class cTwitterRSSFeed {
public:
    // A LastRetrieval that stands for "never retrieved" (the stored date is
    // empty): 31 December 1899 at midnight. A save leaves the stored date as
    // it is for this value.
    static constexpr double kNeverRetrieved = 1.0;

    enCaptureFeedType FeedType = enCaptureFeedType(0);
    // The row's Reference; 0 for a subscription not stored yet.
    int32_t Reference = 0;
    // The Twitter screen name or the feed's address.
    QString source;
    int32_t Category = 0;
    int32_t Priority = 0;
    // The identifier of the last item retrieved.
    QString LastStatusID;
    // The moment of the last retrieval, a local OLE date.
    double LastRetrieval = 0;
};

} // namespace newscore
