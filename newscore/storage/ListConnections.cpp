#include "ListConnections.h"

#include "database/Connection.h"

#include "trace/Trace.h"

#include <algorithm>

namespace newscore {

ListSource ListConnections::For(const std::shared_ptr<database::Connection> &main)
{
    if (!main)
        return {};
    if (main->engine() != database::Engine::PostgreSQL)
        return {main, true};
    // A closed database is read nowhere else: its query fails as it would.
    if (!main->isOpen()) {
        Clear();
        return {main, false};
    }
    if (m_main.lock() != main) {
        Clear();
        m_main = main;
    }
    // A connection is idle when no reading holds it any more; one the server
    // has closed is dropped.
    std::erase_if(m_kept, [](const std::shared_ptr<database::Connection> &kept) {
        return kept.use_count() == 1 && kept->connectionLost();
    });
    for (const std::shared_ptr<database::Connection> &kept : m_kept)
        if (kept.use_count() == 1)
            return {kept, true};

    QString error;
    std::shared_ptr<database::Connection> own = main->openAnother(&error);
    // No parallel plans: a streamed story list's two parts come in the
    // order of its UNION ALL only from a plain Append (StoryLists).
    if (own && (!own->exec(QStringLiteral("SET jit = off")) ||
                !own->exec(QStringLiteral("SET max_parallel_workers_per_gather = 0")))) {
        error = own->lastError();
        own.reset();
    }
    if (!own) {
        qlGeneral::WriteTrace(QStringLiteral("No connection of its own for a list (") + error +
                                  QStringLiteral("): read whole on the shared one"),
                              5);
        return {main, false};
    }
    if (m_kept.size() < kKept)
        m_kept.push_back(own);
    return {own, true};
}

void ListConnections::Clear()
{
    m_kept.clear();
    m_main.reset();
}

} // namespace newscore
