#pragma once
// What the database check and compaction found, in the recovery utility's
// own words: for the Repair Database command and for "tarnvik --check".

#include <QString>

namespace database {
struct CompactResult;
}

namespace tarnvik {

// `compacted`: the check was followed by the compaction (Repair Database);
// otherwise it was the check alone.
QString RepairReport(const QString &file, const database::CompactResult &result, bool compacted);

} // namespace tarnvik
