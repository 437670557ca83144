// On-air controller messages applied to the network split sets: whatever
// the controller sends, every group length stays a finite number of seconds
// (the "no length" marks -1 and 0 included) within a day, and no name or
// description keeps a control character.

#include "FuzzSupport.h"

#include "InstantCartsNetwork.h"

#include <QStringList>
#include <cmath>

using namespace InstantCartsFN;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One message a line, as the controller sends them one by one.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &message : text.split(u'\n'))
        ApplyOnAirMessage(message);
    for (int g = 1; g <= kNetworkGroups; ++g) {
        const NetworkCartGroup &group = NetworkCartGroups()[size_t(g)];
        FUZZ_CHECK(std::isfinite(group.Length) && group.Length >= -1.0f && group.Length <= 86400.0f,
                   QStringLiteral("group %1 has the length %2").arg(g).arg(group.Length));
        FUZZ_CHECK(!fuzzing::hasControlCharacter(group.Description), QStringLiteral("group %1 keeps a control character").arg(g));
    }
    for (int s = 1; s <= kNetworkSets; ++s)
        FUZZ_CHECK(!fuzzing::hasControlCharacter(NetworkGroupNames()[size_t(s)]), QStringLiteral("set %1 keeps a control character").arg(s));
    return 0;
}
