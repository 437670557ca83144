// The line table from the machine's hardware configuration.
#include "Hardware3_FN.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "config/RegistryUtility.h"

#include <algorithm>

namespace Hardware3_FN {

namespace {

const QString kHardwareKey = config::kMakerKey + QStringLiteral("\\Hardware");

// Clamps before narrowing to 16 bits: 70000 becomes 100, where a bare cast would wrap to 4464, and
// -5 becomes 0. The loop over a card's lines relies on this bound to stay inside the Lines array.
// A missing value counts as 0.
int16_t count(const config::RegistryUtility &registry, const QString &section, const char *name)
{
    // Every count must stay inside the card's 100 lines.
    return int16_t(std::clamp(registry.ReadNumber(config::RegistryRoot::LocalMachine, section,
                                                  QString::fromLatin1(name), 0),
                              0, kLinesPerCard));
}

} // namespace

// Resets the table first, so lines beyond a card's new NumberLines keep nothing from an earlier
// load. Run-time fields such as State, Flash and PulseEnd are not read from the configuration and
// stay at their defaults. Settings are stored for a card of kind 0 as well; it just does not count
// towards the result.
bool LoadHardwareConfiguration()
{
    const config::RegistryUtility &registry = ql::registryUtility();
    const auto number = [&](const QString &section, const char *name) {
        return registry.ReadNumber(config::RegistryRoot::LocalMachine, section, QString::fromLatin1(name), 0);
    };
    ResetHardwareCards();
    bool inUse = false;
    for (int c = 1; c <= kCards; ++c) {
        const QString section = kHardwareKey + QStringLiteral("\\Card%1").arg(c);
        HardwareCard &card = HardwareCards()[size_t(c - 1)];
        card.CardType = number(section, "CardType");
        card.DeviceNumber = number(section, "DeviceNumber");
        card.BoardID = int16_t(number(section, "BoardID"));
        card.NumberLines = count(registry, section, "NumberLines");
        card.NumberInputs = count(registry, section, "NumberInputs");
        card.NumberPOVLines = count(registry, section, "NumberPOVLines");
        card.NumberOutputs = count(registry, section, "NumberOutputs");
        // Lines are numbered from 1 in the configuration but from 0 in the array: with NumberLines
        // 8, sections Line1 to Line8 fill [0] to [7], and the rest stay blank.
        for (int n = 1; n <= card.NumberLines; ++n) {
            const QString lineSection = section + QStringLiteral("\\Line%1").arg(n);
            HardwareLine &line = card.Lines[size_t(n - 1)];
            line.LineType = number(lineSection, "LineType");
            line.ActiveLow = number(lineSection, "ActiveLow") != 0;
            line.Description = registry.ReadString(config::RegistryRoot::LocalMachine, lineSection,
                                                   QStringLiteral("Description"));
            line.ItemKey = number(lineSection, "ItemKey");
            // The names run from Param1 to Param4 for indexes 0 to 3, in the order
            // SetHardwareItem() compares them.
            for (size_t p = 0; p < line.Params.size(); ++p)
                line.Params[p] = registry.ReadNumber(config::RegistryRoot::LocalMachine, lineSection,
                                                     QStringLiteral("Param%1").arg(p + 1), 0);
        }
        if (card.CardType != hctNotInUse) {
            inUse = true;
            qlGeneral::WriteTrace(QStringLiteral("Hardware card %1 of kind %2 with %3 lines")
                                      .arg(c)
                                      .arg(card.CardType)
                                      .arg(card.NumberLines),
                                  qlGeneral::kTraceEntryLevel);
        }
    }
    return inUse;
}

// The configured value wins; the default shifts by one because the system counts its serial
// devices from 0, so port 3 reads "SerialPort3" and falls back to "/dev/ttyS2". Port must
// therefore be at least 1.
QString SerialPortDevice(int32_t Port)
{
    return ql::registryUtility().ReadString(config::RegistryRoot::LocalMachine, kHardwareKey,
                                            QStringLiteral("SerialPort%1").arg(Port),
                                            QStringLiteral("/dev/ttyS%1").arg(Port - 1));
}

// The text is handed over unparsed, so the caller has to split and check its four fields.
QString SerialPortSettings(int32_t Port)
{
    return ql::registryUtility().ReadString(config::RegistryRoot::LocalMachine, kHardwareKey,
                                            QStringLiteral("SerialSettings%1").arg(Port),
                                            QStringLiteral("9600,n,8,1"));
}

} // namespace Hardware3_FN
