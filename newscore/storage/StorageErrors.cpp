#include "StorageErrors.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"

namespace newscore {

EngineError QueryFailed(const database::Connection &connection, const database::Query &query)
{
    return EngineError(connection.lastErrorNumber(), query.error());
}

EngineError RunTimeError(int32_t number)
{
    return EngineError(number, qlGeneral::RunTimeErrorText(number));
}

} // namespace newscore
