/*
 * Stores named report settings by report type in the Settings folder of the profile's data folder.
 * A type that UsesXMLDefinitions has a folder with one XML file per definition; the others keep a
 * single list file with a version file beside it. Lists in memory start with a blank entry at
 * index 0, so real definitions begin at 1. Loading replaces a missing, empty or unusable list file
 * by the type's defaults and saves them. SaveReportDefinition checks the name, then writes one XML
 * file or loads, changes and rewrites the whole list.
 */
#include "Report_FN.h"

#include "errors/ErrorReporting.h"
#include "files/FileOperations.h"
#include "text/TextRoutines.h"
#include "widgets/windows/GoodInputBox.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/IniFile.h"
#include "config/ProfileLocations.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"
#include "config/FileModes.h"
#include "startup/NewsProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <pugixml.hpp>
#include <sstream>

namespace Report_FN {

namespace {

// The name builds folder names, file names and XML root names, so changing one cuts the type off
// from what is already stored. The icon is given to the default definitions.
struct TypeInfo {
    const char *name;
    const char *icon;
};

// Indexed by the report type's number, so the order matters. A new entry also needs the upper
// bound in knownType raised.
constexpr TypeInfo kTypes[] = {
    {"AudioReport", "hditems"},   {"PlayLogReport", "logs"}, {"CopyrightReport", "clockpanel"},
    {"ClientReport", "heads"},    {"AdvertReport", "pound"}, {"ScheduledLogReport", "scheduledlog"},
};

// One built-in definition; type is the index into kTypes, and settings goes unchanged into
// LegacySettings.
struct DefaultDefinition {
    enReportType type;
    const char *name;
    const char *settings;
};

// The engine's settings texts of the defaults, stored exactly so.
constexpr DefaultDefinition kDefaults[] = {
    {0, "Show carts with the wrong length", R"(AudFmtMode="0" LenErr="1")"},
    {0, "Show carts that are not compressed", R"(AudFmtMode="1")"},
    {0, "Show carts with long Extros", R"(AudFmtMode="0" OvSizeExtro=20)"},
    {1, "Show carts played in the last 7 days", R"(PlayedRec="168")"},
    {1, "Show carts played in the last 30 days", R"(PlayedRec="720")"},
    {1, "Show the most played carts this week", R"(PlayedRec="168" Chart="1")"},
    {2, "General Copyright Report", ""},
    {2, "UK PPL Return",
     R"(CSVFormat="UKPPL" PlayedRec="24" ReportSpecific="CW0={22}795{22} CW1={22}1005{22} CW2={22}795{22} CW3={22}0{22} CW4={22}0{22} CW5={22}0{22} CW6={22}1695{22} CW7={22}0{22} CW8={22}1500{22} CW9={22}1500{22} CW10={22}0{22} CW11={22}1005{22} CW12={22}1200{22} CW14={22}795{22} CW15={22}0{22}")"},
    {2, "UK PRS Commercial Return",
     R"(CSVFormat="UKPRS" PlayedRec="24" Collate="1" Collate="1" ReportSpecific="CW0={22}795{22} CW1={22}1005{22} CW2={22}795{22} CW3={22}0{22} CW4={22}1695{22} CW5={22}600{22} CW6={22}1500{22} CW7={22}0{22} CW8={22}0{22} CW9={22}1500{22} CW10={22}1005{22} CW11={22}0{22} CW12={22}1005{22} CW14={22}795{22} CW15={22}795{22}")"},
    {2, "UK PRS Music Return",
     R"(CSVFormat="UKPRS" PlayedRec="24" ReportSpecific="CW0={22}795{22} CW1={22}1005{22} CW2={22}795{22} CW3={22}0{22} CW4={22}0{22} CW5={22}0{22} CW6={22}1695{22} CW7={22}345{22} CW8={22}1500{22} CW9={22}1500{22} CW10={22}1500{22} CW11={22}1005{22} CW12={22}1200{22} CW14={22}0{22} CW15={22}795{22}")"},
    {2, "IMRO Commercial+Ident Return",
     R"(CSVFormat="IMROComm" PlayedRec="24" ReportSpecific="CW0={22}795{22} CW1={22}1005{22} CW2={22}795{22} CW3={22}0{22} CW4={22}1695{22} CW5={22}0{22} CW6={22}1695{22} CW7={22}345{22} CW8={22}1500{22} CW9={22}1500{22} CW10={22}1500{22} CW11={22}1005{22} CW12={22}1200{22} CW13={22}0{22} CW14={22}795{22} CW15={22}795{22}")"},
    {2, "IMRO Music Return",
     R"(CSVFormat="IMROMus" PlayedRec="24" ReportSpecific="CW0={22}795{22} CW1={22}1005{22} CW2={22}795{22} CW3={22}0{22} CW4={22}0{22} CW5={22}0{22} CW6={22}1695{22} CW7={22}345{22} CW8={22}1500{22} CW9={22}1500{22} CW10={22}1500{22} CW11={22}1005{22} CW12={22}1200{22} CW13={22}0{22} CW14={22}795{22} CW15={22}795{22}")"},
    {3, "Show All Clients", ""},
    {4, "Show 'On-Air' Adverts", R"(AvailableFixed="1")"},
    {4, "Show Adverts due 'On-Air' soon", R"(AvailableFixed="2")"},
    {4, "Show old Adverts", R"(AvailableFixed="3")"},
    {4, "Show All Adverts", R"(AvailableFixed="-1")"},
    {5, "Underrunning Hours+Missing Items", ""},
};

const QString kOverwriteQuestion = QStringLiteral("There is already a set of Report Settings saved as '%1'\n\n"
                                                  "Do you want to overwrite them?");

// Guards the indexing of kTypes, which has entries 0 to 5.
bool knownType(enReportType type)
{
    return type >= 0 && type <= 5;
}

// One blank definition at index 0. Loops over a list therefore start at 1, and a size above 1
// means that there is something real in it.
ReportDefinitions emptyList()
{
    return ReportDefinitions{ReportDefinition{}};
}

// The profile's data folder, where the playout system keeps its settings.
QString baseFolder()
{
    // An empty result means that there is no place to store anything. It passes through
    // settingsFolder to the public functions, which then answer empty or false.
    const auto &general = desk::programObjects().DuzoRazGeneral;
    return general ? general->GetLocation(config::plDataFolder) : QString();
}

QString settingsFolder()
{
    const QString base = baseFolder();
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Settings"));
}

QString versionFileOf(const QString &listFile)
{
    // Only the last suffix is replaced: PlayLogReports.ls3 gives PlayLogReports.inf in the same
    // folder.
    const QFileInfo info(listFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".inf"));
}

// A version number read by its leading digits.
float leadingNumber(const QString &part)
{
    // The part 11b gives 11, and a part without a leading digit gives 0.
    qsizetype end = 0;
    while (end < part.size() && part.at(end).isDigit())
        ++end;
    return end ? part.left(end).toFloat() : 0.0f;
}

// Decides from the version that saved a list whether the list can be read. An empty version has no
// dot and is refused, and so is 3.5, which has only two parts.
bool listIsUsable(enReportType type, const QString &version)
{
    if (!version.contains(QLatin1Char('.')))
        return false;
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return false;
    if (type == rtCopyrightReport) {
        // The three parts are packed into one number, with the second counting thousandths and the
        // third millionths. Version 3.5.12 gives about 3.005012 and passes; 3.4.900 gives about
        // 3.0049 and is refused. The packing keeps its order only while the second and third parts
        // stay below 1000.
        const float number =
            leadingNumber(parts[0]) + leadingNumber(parts[1]) / 1000.0f + leadingNumber(parts[2]) / 1000000.0f;
        if (!(number > 3.005011f))
            return false;
    }
    return true;
}

// An unusable list is kept beside as "<list>.old" (replacing an earlier
// one) so a lost version file never costs the user's definitions.
void putAside(const QString &listFile)
{
    const QString old = listFile + QStringLiteral(".old");
    // QFile::rename does not overwrite an existing file, so an earlier .old has to go first.
    QFile::remove(old);
    QFile::rename(listFile, old);
}

// Reads one definition per line as name, icon and settings with bars between them. A file that
// cannot be opened gives the same result as one without usable lines: the blank entry alone.
ReportDefinitions readLegacyList(const QString &listFile)
{
    ReportDefinitions list = emptyList();
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    while (!file.atEnd()) {
        const QString line = qlGeneral::ReadFileLine(file);
        const qsizetype first = line.indexOf(QLatin1Char('|'));
        // A line needs at least two bars to count as a definition; others are passed over.
        if (first < 0)
            continue;
        const qsizetype second = line.indexOf(QLatin1Char('|'), first + 1);
        if (second < 0)
            continue;
        const qsizetype third = line.indexOf(QLatin1Char('|'), second + 1);
        ReportDefinition definition;
        definition.Name = line.left(first);
        definition.IconRef = line.mid(first + 1, second - first - 1);
        // The settings run to the third bar, or to the end of the line if there is none. In
        // Mine|logs|Chart="1"|x the settings are Chart="1" and the x is dropped.
        definition.LegacySettings = third < 0 ? line.mid(second + 1) : line.mid(second + 1, third - second - 1);
        list.append(definition);
    }
    return list;
}

ReportDefinitions defaultsOf(enReportType type)
{
    ReportDefinitions list = emptyList();
    for (const DefaultDefinition &d : kDefaults) {
        // An unknown type matches no entry, so kTypes below is indexed only with a type listed in
        // kDefaults.
        if (d.type != type)
            continue;
        ReportDefinition definition;
        definition.Name = QString::fromUtf8(d.name);
        definition.IconRef = QString::fromLatin1(kTypes[type].icon);
        definition.LegacySettings = QString::fromUtf8(d.settings);
        list.append(definition);
    }
    return list;
}

QString childText(const pugi::xml_node &node, const char *name)
{
    // A missing element reads as an empty string, which fits writeXmlDefinition leaving empty
    // values out.
    return QString::fromUtf8(node.child(name).text().get());
}

QString rawXml(const pugi::xml_node &node)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the node's text content is not altered on
    // its way through the string.
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// The default parse drops text made of white space alone; the extra flag keeps it, so a settings
// node survives being read and written again. The file and the node fragment are parsed with the
// same options.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// Writes one definition as an XML file. The root element is the type's name with a small first
// letter, the same name ListReportDefinitions looks for, and it carries the program version as an
// attribute.
bool writeXmlDefinition(enReportType type, const QString &file, const QString &name, const QString &icon,
                        const QString &settings, const QString &settingsNode)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(GetReportTypeName(type, true).toUtf8().constData());
    root.append_attribute("appVersion").set_value(ProgramVersionText().toUtf8().constData());
    auto addText = [&root](const char *element, const QString &text) {
        if (!text.isEmpty())
            root.append_child(element).text().set(text.toUtf8().constData());
    };
    addText("name", name);
    addText("iconRef", icon);
    addText("legacySettings", settings);
    if (!settingsNode.isEmpty()) {
        pugi::xml_document fragment;
        const QByteArray xml = settingsNode.toUtf8();
        // The node arrives as text and must be parsed before it can join the document. Text that
        // does not parse, or whose top element is not settings, is left out and the rest is still
        // written.
        if (fragment.load_buffer(xml.constData(), size_t(xml.size()), kParseOptions) &&
            fragment.child("settings"))
            root.append_copy(fragment.child("settings"));
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    const std::string bytes = text.str();
    out.write(bytes.data(), qint64(bytes.size()));
    // QSaveFile remembers a failed write, and commit then returns false and leaves the old file in
    // place, so the result of write need not be tested above.
    return out.commit();
}

void askMainWindowToReload()
{
    if (desk::frmMain *main = desk::MainWindow())
        main->LoadSettings();
}

} // namespace

QString ProgramVersionText()
{
    return ql::VersionText();
}

QString GetReportTypeName(enReportType type, bool LowerFirst)
{
    if (!knownType(type))
        return {};
    QString name = QString::fromLatin1(kTypes[type].name);
    if (LowerFirst)
        name[0] = name.at(0).toLower();
    return name;
}

bool UsesXMLDefinitions(enReportType type)
{
    return type == rtCopyrightReport;
}

QString GetReportSettingsFolder(enReportType type)
{
    const QString settings = settingsFolder();
    if (!knownType(type) || settings.isEmpty())
        return {};
    const QString folder = QDir(settings).filePath(GetReportTypeName(type, false) + QStringLiteral("s"));
    // Asking for the folder also creates it, so callers can list or write there straight away.
    config::MakeFolder(folder);
    return folder;
}

QString GetReportDefinitionFile(enReportType type, const QString &name)
{
    // Invalid characters are replaced by nothing, so a name can end up empty; that is refused
    // below. The name is checked before the folder is asked for, so a bad name does not create
    // one.
    const QString cleaned = qlGeneral::ReplaceInvalidCharacters(name, 2, QString());
    // A name of dots alone would name the folder itself or its parent.
    if (cleaned.isEmpty() || cleaned.count(QLatin1Char('.')) == cleaned.size())
        return {};
    const QString folder = GetReportSettingsFolder(type);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(cleaned + QStringLiteral(".xml"));
}

QString GetLegacyReportListFile(enReportType type)
{
    const QString settings = settingsFolder();
    if (!knownType(type) || settings.isEmpty())
        return {};
    return QDir(settings).filePath(GetReportTypeName(type, false) + QStringLiteral("s.ls3"));
}

// Lists the definitions of an XML type; other types get just the blank entry. Files come in file
// name order, but the name shown is the one stored inside the file.
ReportDefinitions ListReportDefinitions(enReportType type)
{
    ReportDefinitions list = emptyList();
    if (!UsesXMLDefinitions(type) || GetReportTypeName(type, false).isEmpty())
        return list;
    const QString folder = GetReportSettingsFolder(type);
    if (folder.isEmpty())
        return list;
    const QStringList filter{QStringLiteral("*.xml")};
    if (QDir(folder).entryList(filter, QDir::Files).isEmpty()) {
        // With no XML file yet, the old list or the defaults are taken over. LegacyOnly must be
        // true here: with false the call would come straight back to this function and never end.
        ReportDefinitions legacy = LoadLegacyReportDefinitions(type, true);
        // Something beyond the blank entry was found. It is saved as XML files, so the next call
        // finds those and skips the takeover.
        if (legacy.size() > 1) {
            SaveReportDefinitions(type, legacy);
            return legacy;
        }
    }
    const QByteArray rootName = GetReportTypeName(type, true).toUtf8();
    for (const QFileInfo &file : QDir(folder).entryInfoList(filter, QDir::Files, QDir::Name)) {
        pugi::xml_document document;
        // A file that does not parse, has no content or has another root element is passed over,
        // so one bad file does not hide the others.
        if (!document.load_file(file.absoluteFilePath().toUtf8().constData(), kParseOptions) ||
            !document.first_child())
            continue;
        const pugi::xml_node root = document.child(rootName.constData());
        if (!root)
            continue;
        ReportDefinition definition;
        definition.IconRef = childText(root, "iconRef");
        definition.Name = childText(root, "name");
        definition.LegacySettings = childText(root, "legacySettings");
        if (const pugi::xml_node settings = root.child("settings"))
            definition.SettingsNode = rawXml(settings);
        list.append(definition);
    }
    return list;
}

// Loads a type's list file after checking its version, with the defaults as fallback. Without
// LegacyOnly, an XML type is sent on to ListReportDefinitions instead.
ReportDefinitions LoadLegacyReportDefinitions(enReportType type, bool LegacyOnly)
{
    if (!LegacyOnly && UsesXMLDefinitions(type))
        return ListReportDefinitions(type);
    const QString listFile = GetLegacyReportListFile(type);
    if (listFile.isEmpty())
        return emptyList();
    if (QFileInfo(listFile).isFile()) {
        const QString version =
            config::IniFile(versionFileOf(listFile)).read(QStringLiteral("General"), QStringLiteral("AppVersion"));
        if (!listIsUsable(type, version))
            putAside(listFile);
    }
    if (QFileInfo(listFile).isFile() && QFileInfo(listFile).size() > 0)
        return readLegacyList(listFile);
    ReportDefinitions defaults = defaultsOf(type);
    // For a list type this also writes the current version, which the check above needs on the
    // next load. For an XML type the defaults go into XML files instead.
    SaveReportDefinitions(type, defaults);
    return defaults;
}

// Saves a whole list, leaving out the blank entry at index 0. For an XML type each definition goes
// to its own file, and files of definitions not in the list stay where they are.
bool SaveReportDefinitions(enReportType type, const ReportDefinitions &list)
{
    if (qlGeneral::ArrayIsEmpty(list))
        return false;
    const QString settings = settingsFolder();
    if (settings.isEmpty() || !config::MakeFolder(settings))
        return false;
    if (UsesXMLDefinitions(type)) {
        bool saved = false;
        for (qsizetype i = 1; i < list.size(); ++i) {
            const ReportDefinition &d = list.at(i);
            // Silent is true, so files of the same name are replaced without a question. One
            // definition saved is enough for a true result.
            if (!SaveReportDefinition(type, d.Name, d.IconRef, d.LegacySettings, d.SettingsNode, true).isEmpty())
                saved = true;
        }
        return saved;
    }
    const QString listFile = GetLegacyReportListFile(type);
    if (listFile.isEmpty())
        return false;
    // The new list is written beside the old one and only then takes its
    // place, so a failed write leaves the old list as it was.
    QSaveFile out(listFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (qsizetype i = 1; i < list.size(); ++i) {
        const ReportDefinition &d = list.at(i);
        // The order name, icon, settings is the one readLegacyList expects.
        out.write((d.Name + QLatin1Char('|') + d.IconRef + QLatin1Char('|') + d.LegacySettings).toUtf8() + "\r\n");
    }
    if (!out.commit())
        return false;
    // The version goes in after the list is in place. Loading reads it back through listIsUsable
    // and puts the list aside if it does not pass.
    return config::IniFile(versionFileOf(listFile))
        .write(QStringLiteral("General"), QStringLiteral("AppVersion"), ProgramVersionText());
}

// Saves one definition and answers the name it was saved under; an empty answer means cancelled,
// refused or failed. Unless Silent, the user is asked for the name, with the given one offered,
// and before a definition of the same name is replaced.
QString SaveReportDefinition(enReportType type, const QString &Name, const QString &IconRef,
                             const QString &LegacySettings, const QString &SettingsNode, bool Silent)
{
    QString name = Name.trimmed();
    if (!Silent) {
        QString typed;
        // A true answer from the box ends the save with nothing written.
        if (ql::GoodInputBox(QStringLiteral("What name do you want to give these Report Settings?"),
                             QStringLiteral("Save Report Settings"), name, 0, typed, nullptr))
            return {};
        name = typed;
    } else if (name.isEmpty()) {
        return {};
    }
    // Shows the reason and gives the empty name to return, so that each check below fits on one
    // line.
    auto refuse = [](const char *message) {
        services::msgBox(QString::fromUtf8(message), services::vbExclamation);
        return QString();
    };
    if (name.trimmed().isEmpty())
        return refuse("You must enter a name for this report");
    // The bar separates the fields in a list file; in a name it would push the icon and settings
    // into the wrong fields when read back.
    if (name.contains(QLatin1Char('|')))
        return refuse("You cannot include the '|' character in Report names");
    if (name.startsWith(QLatin1Char('(')))
        return refuse("You cannot start a Report name with the '(' character");

    if (UsesXMLDefinitions(type)) {
        const QString file = GetReportDefinitionFile(type, name);
        if (file.isEmpty())
            return refuse("That is not a valid name for a Report");
        if (!Silent && QFileInfo::exists(file) &&
            services::msgBox(kOverwriteQuestion.arg(name), services::vbQuestion | services::vbYesNo) != services::vbYes)
            return {};
        if (!writeXmlDefinition(type, file, name, IconRef, LegacySettings, SettingsNode)) {
            qlGeneral::ErrorMessage(QStringLiteral("saving the Report settings to '%1'").arg(file), 75, false);
            return {};
        }
        return name;
    }

    if (!knownType(type))
        return {};
    // A list file is rewritten as a whole, so the other definitions have to be loaded first to be
    // kept.
    ReportDefinitions list = LoadLegacyReportDefinitions(type, false);
    // Names are compared without outer spaces and without regard to case, so My List finds an
    // existing my list. The first match counts.
    const QString wanted = name.trimmed().toLower();
    qsizetype found = -1;
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list.at(i).Name.trimmed().toLower() == wanted) {
            found = i;
            break;
        }
    }
    bool overwrite = false;
    // A match is at index 1 or above, as the loop skips the blank entry. Yes replaces the match,
    // No adds the new definition at the end beside it, and Cancel leaves the file untouched.
    if (found > 0) {
        const int answer = Silent ? int(services::vbYes)
                                  : services::msgBox(kOverwriteQuestion.arg(name),
                                                     services::vbQuestion | services::vbYesNoCancel);
        if (answer == services::vbCancel)
            return {};
        overwrite = answer == services::vbYes;
    }
    if (overwrite) {
        // Only the settings are replaced; the entry keeps its place, its icon and its name as
        // first written.
        list[found].LegacySettings = LegacySettings;
        list[found].SettingsNode = SettingsNode;
    } else {
        // The values follow the order of the structure's fields, where the icon comes last, unlike
        // the order of this function's parameters.
        list.append(ReportDefinition{name, LegacySettings, SettingsNode, IconRef});
    }
    const bool saved = SaveReportDefinitions(type, list);
    askMainWindowToReload();
    return saved ? name : QString();
}

} // namespace Report_FN
