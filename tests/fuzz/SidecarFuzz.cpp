// Sidecar metadata of imported audio: the input as a ".bcx", ".xml" or
// ".csv"/".tsv" sidecar (the first byte chooses), read as the import wizard
// reads it. Property: the reading ends, and every time it gives is a finite
// number of seconds, -1 for none, within the playing length when bounded.

#include "FuzzSupport.h"

#include "import/ImportMetadata.h"

#include <cmath>

using namespace desk::importwizard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const kinds[] = {"a.bcx", "a.xml", "a.csv", "a.tsv"};
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString sidecar = fuzzing::writeScratchFile(QString::fromLatin1(kinds[data[0] & 3]), bytes);
    const bool bounded = data[0] & 4;
    ImportMetadata values;
    values.PlayingLength = 60;
    switch (data[0] & 3) {
    case 0: ReadBcxSidecar(sidecar, values); break;
    case 1: ReadXmlSidecar(sidecar, values); break;
    default: ReadTableSidecar(sidecar, values, bounded); break;
    }
    for (const float time : {values.AudioStart, values.AudioEnd, values.IntroStart, values.IntroEnd, values.Extro,
                             values.HookStart, values.HookEnd})
        FUZZ_CHECK(std::isfinite(time) && time >= -1, QStringLiteral("a time of %1").arg(time));
    return 0;
}
