#pragma once
// Writes a bulletin's running order as its [BulletinItems] rows: the old rows
// go, and each item gets one row, positions 1 to n in running order, with its
// type, its Reference (0 for a placeholder) and its lock inside this
// bulletin. An advert break also stores its time and length; a story its
// amendment inside this bulletin; any other item an empty amendment. An empty
// place in the running order is closed up, so the positions have no gaps.
//
// Runs inside the caller's transaction; on a failure the connection's
// lastError says why and the caller rolls back.

#include <QList>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace newscore {

class iNewsItem;

namespace BulletinItemsWriter {

bool Write(database::Connection &connection, int32_t bulletinReference,
           const QList<std::shared_ptr<iNewsItem>> &runningOrder);

} // namespace BulletinItemsWriter

} // namespace newscore
