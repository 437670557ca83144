#pragma once
// The errors the item storage raises to its callers: a failed query with the
// engine's own number and words, and the run time's numbered errors with
// their usual texts.

#include "newscore/EngineError.h"

#include <cstdint>

namespace database {
class Connection;
class Query;
} // namespace database

namespace newscore {

EngineError QueryFailed(const database::Connection &connection, const database::Query &query);
EngineError RunTimeError(int32_t number);

} // namespace newscore
