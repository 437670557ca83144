#pragma once
// Named report definitions of the audio engine's report browser, kept on
// disk under the profile's data folder ("Settings" in it) for six report
// types. Type 2 keeps one XML file per definition in a folder of its own;
// the others keep one list file ("<type>s.ls3", a line "name|icon|settings"
// per definition) with a version file ("<type>s.inf") beside it. A type that
// has nothing stored gets its built-in defaults, written at once. The
// settings text is the report engine's own and is stored unchanged.
//
// Lists are 1-based: element 0 is always present and empty.

#include <QList>
#include <QString>
#include <cstdint>

namespace Report_FN {

using enReportType = int32_t;
enum : enReportType {
    rtAudioReport = 0,
    rtPlayLogReport = 1,
    rtCopyrightReport = 2,
    rtClientReport = 3,
    rtAdvertReport = 4,
    rtScheduledLogReport = 5,
};

struct ReportDefinition {
    QString Name;
    QString LegacySettings;
    // The "settings" element of an XML definition as raw XML, kept byte for
    // byte; "" when the definition has none.
    QString SettingsNode;
    QString IconRef;
};
using ReportDefinitions = QList<ReportDefinition>;

// "AudioReport" .. "ScheduledLogReport"; lower-first gives the XML root's
// name ("copyrightReport"). "" for any other value.
QString GetReportTypeName(enReportType type, bool LowerFirst);
bool UsesXMLDefinitions(enReportType type);

// The folder of the type's XML definitions, made to exist; "" for a value
// outside 0 to 5 or when the data folder is unknown.
QString GetReportSettingsFolder(enReportType type);
// The XML file of the name in the type's folder; "" when nothing but dots
// is left of the name once the characters a file name may not hold are gone.
QString GetReportDefinitionFile(enReportType type, const QString &name);
// The type's list file (no folder is made); "" for a value outside 0 to 5.
QString GetLegacyReportListFile(enReportType type);

// The definitions of the XML folder; an empty folder first takes the legacy
// list (or the defaults) and writes them as XML files. Only element 0 for a
// type that does not use XML.
ReportDefinitions ListReportDefinitions(enReportType type);
// The definitions of the list file. A list without a usable version (and for
// type 2 one written by 3.5.11 or older) is put aside as "<list>.old" and
// the defaults are written in its place.
ReportDefinitions LoadLegacyReportDefinitions(enReportType type, bool LegacyOnly);
// Writes the whole list; for list types the new file replaces the old only
// once it is written whole, and any failure answers False.
bool SaveReportDefinitions(enReportType type, const ReportDefinitions &list);
// Saves one definition, asking for its name and before overwriting unless
// Silent; the name saved under, "" when nothing was saved.
QString SaveReportDefinition(enReportType type, const QString &Name, const QString &IconRef,
                             const QString &LegacySettings, const QString &SettingsNode, bool Silent);

// The program's version as "major.minor.revision".
QString ProgramVersionText();

} // namespace Report_FN
