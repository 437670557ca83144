// The audio item members of the news database object: reading, lists and save.

#include "cNewsDB.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/storage/AudioReader.h"
#include "newscore/storage/AudioSaver.h"
#include "newscore/storage/StorageContext.h"

#include "trace/Trace.h"

namespace newscore {

std::shared_ptr<cNewsAudio> cNewsDB::GetNewAudio()
{
    return AudioReader(storageContext()).NewAudio();
}

std::shared_ptr<cNewsAudio> cNewsDB::GetAudio(int32_t Reference)
{
    return AudioReader(storageContext()).Audio(Reference);
}

int32_t cNewsDB::GetAudioReferenceByHDRef(const QString &HDReference)
{
    return AudioReader(storageContext()).ReferenceByCart(HDReference);
}

std::optional<database::Query> cNewsDB::GetAudiosDisplayRS(const QString &SQLWhere, const QString &SQLOrder,
                                                           const QVariantList &values)
{
    return AudioReader(storageContext()).DisplayRows(SQLWhere, SQLOrder, values);
}

std::optional<database::Query> cNewsDB::GetAudioDisplayRS(int32_t Reference)
{
    return AudioReader(storageContext()).DisplayRow(Reference);
}

bool cNewsDB::SaveAudio(const std::shared_ptr<cNewsAudio> &clsAudio, bool UpdateHDItem)
{
    qlGeneral::TraceScope scope(QStringLiteral("SaveAudio"),
                                clsAudio ? QStringLiteral("Started SaveAudio Reference:%1 Audio:%2")
                                               .arg(QString::number(clsAudio->Reference()), clsAudio->Title())
                                         : QStringLiteral("Started SaveAudio Reference: No Audio Object"),
                                qlGeneral::kTraceStepLevel);
    if (clsAudio && !mayWrite(clsAudio->Reference() <= 0 ? GuardedWrite::NewAudio : GuardedWrite::SaveAudio)) {
        scope.exit(QStringLiteral("No permission"));
        return false;
    }
    bool wasEdited = false;
    if (!AudioSaver(storageContext()).Save(clsAudio, UpdateHDItem, &wasEdited, scope))
        return false;
    qlGeneral::WriteTrace(QStringLiteral("Raising AudioSaved Event"));
    emit AudioSaved(clsAudio->Reference(), clsAudio, wasEdited);
    return true;
}

std::shared_ptr<cNewsAudio> cNewsDB::ReadAudioRecord(const database::Query &row)
{
    return AudioReader(storageContext()).Record(row);
}

} // namespace newscore
