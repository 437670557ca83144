// Report definitions on disk: the defaults of each type, the list files and
// their version files, the XML definitions, putting aside lists that cannot
// be trusted, and the questions and checks of saving one definition.

#include "WindowDriver.h"

#include "reports/Report_FN.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/IniFile.h"
#include "config/ProfileLocations.h"
#include "run/ProgramObjects.h"
#include "services/ScriptedInteraction.h"
#include "widgets/windows/frmGoodInputBox.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace Report_FN;

namespace {

// Each test works in its own temporary data folder. The report functions find it through the
// global program objects, so SetUp registers a DuzoRazGeneral pointing there before a test asks
// for any path, and TearDown removes it.
class ReportDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto general = std::make_shared<audiostore::DuzoRazGeneral>();
        general->SetLocation(config::plDataFolder, m_data.path());
        desk::programObjects().DuzoRazGeneral = general;
        // The answerer belongs to the test environment and outlives a single test, so it is
        // renewed to keep earlier messages out of the counts.
        testsupport::freshAnswerer();
    }
    void TearDown() override { desk::programObjects().DuzoRazGeneral.reset(); }

    services::ScriptedInteraction &answers() { return testsupport::TestEnvironment::instance().answerer(); }
    // With no name this is the Settings folder itself, which one test uses to delete everything
    // between its cases.
    QString settings(const QString &name = {}) const { return QDir(m_data.path()).filePath(QStringLiteral("Settings/") + name); }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        // QFile creates a file but not its folders, so the path is made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT leaves this helper only; the test itself goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing file reads as empty, so a test that must tell the two apart asks
        // QFile::exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes a list together with the version file beside it, for example AudioReports.ls3 and
    // AudioReports.inf. With nullopt there is no version file at all, which differs from one with
    // an unusable version.
    void writeList(const QString &file, const QByteArray &lines, const std::optional<QString> &version)
    {
        writeFile(settings(file + QStringLiteral(".ls3")), lines);
        if (version)
            config::IniFile(settings(file + QStringLiteral(".inf")))
                .write(QStringLiteral("General"), QStringLiteral("AppVersion"), *version);
    }
    QStringList names(const ReportDefinitions &list)
    {
        QStringList out;
        // Entry 0 of a loaded list is a blank one, so the names start at 1 and a list of six
        // definitions has size 7.
        for (qsizetype i = 1; i < list.size(); ++i)
            out << list.at(i).Name;
        return out;
    }
    QStringList messages()
    {
        QStringList out;
        for (const auto &shown : answers().shown(QStringLiteral("msgbox")))
            out << shown.prompt;
        return out;
    }
    // Types into the name box once it shows (nullopt cancels), keeping the
    // name it offered.
    void answerNameBox(std::optional<QString> typed)
    {
        // This must be called before the save that opens the box, because the save does not return
        // until the box is closed. The lambda runs later, so it takes the typed text by value.
        testwindows::whenShown<ql::frmGoodInputBox>([this, typed](ql::frmGoodInputBox *box) {
            m_offered = box->Text1->text();
            m_prompt = box->lblCaption->text();
            if (!typed) {
                box->close();
                return;
            }
            box->Text1->setText(*typed);
            box->cmdOK->click();
        });
    }

    // Removed with its contents when the test object is destroyed, so nothing is left for the next
    // test.
    QTemporaryDir m_data;
    QString m_offered;
    QString m_prompt;
};

// The list file a new installation gets: one definition on each line as name, icon and settings,
// separated by '|' and ended by CRLF.
const QByteArray kAudioDefaults = "Show carts with the wrong length|hditems|AudFmtMode=\"0\" LenErr=\"1\"\r\n"
                                  "Show carts that are not compressed|hditems|AudFmtMode=\"1\"\r\n"
                                  "Show carts with long Extros|hditems|AudFmtMode=\"0\" OvSizeExtro=20\r\n";

TEST_F(ReportDefinitionsTest, TypeNamesAndPaths)
{
    const struct {
        enReportType type;
        const char *name;
        const char *lower;
    } cases[] = {{0, "AudioReport", "audioReport"},         {1, "PlayLogReport", "playLogReport"},
                 {2, "CopyrightReport", "copyrightReport"}, {3, "ClientReport", "clientReport"},
                 {4, "AdvertReport", "advertReport"},       {5, "ScheduledLogReport", "scheduledLogReport"},
                 {6, "", ""},                               {-1, "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetReportTypeName(c.type, false), QString::fromLatin1(c.name));
        EXPECT_EQ(GetReportTypeName(c.type, true), QString::fromLatin1(c.lower));
        EXPECT_EQ(UsesXMLDefinitions(c.type), c.type == 2);
        const QString list = GetLegacyReportListFile(c.type);
        // The file name is the type name with an "s", so type 0 gives Settings/AudioReports.ls3. A
        // type without a name has no list file.
        EXPECT_EQ(list, *c.name ? settings(QString::fromLatin1(c.name) + QStringLiteral("s.ls3")) : QString());
    }
    // Characters that cannot stand in a file name are dropped, so "A/B:C" becomes ABC.xml. Asking
    // for the path also creates the folder, as the next check shows.
    EXPECT_EQ(GetReportDefinitionFile(2, QStringLiteral("A/B:C")), settings(QStringLiteral("CopyrightReports/ABC.xml")));
    EXPECT_TRUE(QDir(settings(QStringLiteral("CopyrightReports"))).exists());
    // Each of these is empty or nothing but dots once the separators and signs are gone: "../.."
    // becomes "....". An empty path is returned, so no file outside the type's folder can be
    // named.
    for (const char *name : {"..", ".", "/", "../..", ":*?"})
        EXPECT_EQ(GetReportDefinitionFile(2, QString::fromLatin1(name)), QString()) << name;
    EXPECT_EQ(GetReportSettingsFolder(9), QString());
}

TEST_F(ReportDefinitionsTest, ASilentSaveWithNoListWritesTheDefaultsThenTheNewDefinition)
{
    // The name comes back trimmed, and that is also how it is stored.
    EXPECT_EQ(SaveReportDefinition(0, QStringLiteral("  Mine "), QStringLiteral("hditems"), QStringLiteral("AudFmtMode=\"1\""),
                                   {}, true),
              QStringLiteral("Mine"));
    // Without a list the three defaults are written first and the new definition goes after them,
    // so saving the first own report does not lose the defaults.
    EXPECT_EQ(readFile(settings(QStringLiteral("AudioReports.ls3"))),
              kAudioDefaults + "Mine|hditems|AudFmtMode=\"1\"\r\n");
    EXPECT_EQ(config::IniFile(settings(QStringLiteral("AudioReports.inf")))
                  .read(QStringLiteral("General"), QStringLiteral("AppVersion")),
              ProgramVersionText());
    // Three parts are needed: the program must be able to trust the version it writes itself, and
    // a list marked "4.1" is put aside.
    EXPECT_EQ(ProgramVersionText().count(QLatin1Char('.')), 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportDefinitionsTest, TheCopyrightDefaultsBecomeSixXmlFiles)
{
    const ReportDefinitions list = ListReportDefinitions(2);
    // Six defaults and the blank first entry.
    ASSERT_EQ(list.size(), 7);
    EXPECT_TRUE(list.first().Name.isEmpty());
    const QStringList files = QDir(settings(QStringLiteral("CopyrightReports"))).entryList({QStringLiteral("*.xml")});
    EXPECT_EQ(files.size(), 6);
    const QByteArray ppl = readFile(settings(QStringLiteral("CopyrightReports/UK PPL Return.xml")));
    // The elements follow each other without line breaks, so the whole beginning of the file can
    // be compared as one text.
    EXPECT_TRUE(ppl.startsWith("<copyrightReport appVersion=\"" + ProgramVersionText().toUtf8() + "\"><name>UK PPL Return</name>"
                               "<iconRef>clockpanel</iconRef><legacySettings>CSVFormat=\"UKPPL\" PlayedRec=\"24\" "))
        << ppl.constData();
    // The general report has no settings text, so no element for it.
    EXPECT_FALSE(readFile(settings(QStringLiteral("CopyrightReports/General Copyright Report.xml"))).contains("legacySettings"));
    // Listing again reads the files back with the exact texts.
    const ReportDefinitions again = ListReportDefinitions(2);
    ASSERT_EQ(again.size(), 7);
    for (const ReportDefinition &d : again) {
        // These texts must come back exactly as written, including the repeated Collate and the
        // {22} marks, which are not replaced on reading.
        if (d.Name == QStringLiteral("UK PRS Commercial Return"))
            EXPECT_TRUE(d.LegacySettings.startsWith(QStringLiteral(
                "CSVFormat=\"UKPRS\" PlayedRec=\"24\" Collate=\"1\" Collate=\"1\" ReportSpecific=\"CW0={22}795{22} ")));
        if (d.Name == QStringLiteral("IMRO Music Return"))
            EXPECT_TRUE(d.LegacySettings.endsWith(QStringLiteral("CW13={22}0{22} CW14={22}795{22} CW15={22}795{22}\"")));
    }
    EXPECT_EQ(QStringList(names(again)).size(), 6);
}

TEST_F(ReportDefinitionsTest, ListsThatCannotBeTrustedArePutAsideAndReplacedByTheDefaults)
{
    const QByteArray mine = "Mine|hditems|LenErr=\"1\"\r\n";
    const struct {
        enReportType type;
        std::optional<QString> version;
        // Tells whether the list on disk is used. If not, it is renamed to .ls3.old and the
        // defaults take its place.
        bool kept;
    } cases[] = {{0, std::nullopt, false}, {0, QStringLiteral("4"), false}, {0, QStringLiteral("4.1"), false},
                 {0, QStringLiteral("3.5.11"), true}, {1, QStringLiteral("1.0.0"), true},
                 {2, QStringLiteral("3.5.11"), false}, {2, QStringLiteral("3.5.12"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.type).arg(c.version.value_or(QStringLiteral("none"))).toStdString());
        // Each case starts with an empty folder; otherwise the .old file or the XML files of the
        // case before would answer for this one.
        QDir(settings()).removeRecursively();
        const QString file = GetReportTypeName(c.type, false) + QStringLiteral("s");
        writeList(file, mine, c.version);
        // For type 2 the old list is read on the way to the XML definitions, so the case goes
        // through the full listing.
        const ReportDefinitions list = c.type == 2 ? ListReportDefinitions(2) : LoadLegacyReportDefinitions(c.type, false);
        const QString old = settings(file + QStringLiteral(".ls3.old"));
        if (c.kept) {
            EXPECT_EQ(names(list), QStringList{QStringLiteral("Mine")});
            EXPECT_EQ(list.at(1).LegacySettings, QStringLiteral("LenErr=\"1\""));
            EXPECT_FALSE(QFile::exists(old));
        } else {
            EXPECT_EQ(list.size(), c.type == 2 ? 7 : 4);
            // The user's own list is not lost: the file put aside holds the same bytes.
            EXPECT_EQ(readFile(old), mine);
        }
        if (c.type == 2)
            EXPECT_EQ(QDir(settings(QStringLiteral("CopyrightReports"))).entryList({QStringLiteral("*.xml")}).size(),
                      c.kept ? 1 : 6);
    }
}

TEST_F(ReportDefinitionsTest, LegacyLinesNeedTwoSeparators)
{
    // The first two lines have fewer than two separators and are skipped. "Trailing" has two and
    // an empty settings text, which is enough, and what follows a third separator is dropped. A
    // line may end with a bare line feed, and the byte E9 is read as é, so the file is not taken
    // as UTF-8.
    writeList(QStringLiteral("AdvertReports"),
              "no separator\r\none|only\nTrailing|pound|\nFull|pound|A=\"1\"|extra\r\n\xe9t\xe9|pound|x\r\n",
              QStringLiteral("4.1.0"));
    const ReportDefinitions list = LoadLegacyReportDefinitions(4, true);
    ASSERT_EQ(names(list), (QStringList{QStringLiteral("Trailing"), QStringLiteral("Full"), QStringLiteral("\u00e9t\u00e9")}));
    EXPECT_EQ(list.at(1).LegacySettings, QString());
    EXPECT_EQ(list.at(2).LegacySettings, QStringLiteral("A=\"1\""));
    EXPECT_EQ(list.at(2).IconRef, QStringLiteral("pound"));
}

TEST_F(ReportDefinitionsTest, NameChecks)
{
    const struct {
        enReportType type;
        const char *name;
        const char *message; // "" when saved
    } cases[] = {
        {0, "   ", "You must enter a name for this report"},
        {0, "a|b", "You cannot include the '|' character in Report names"},
        {0, "(draft", "You cannot start a Report name with the '(' character"},
        {2, "(draft", "You cannot start a Report name with the '(' character"},
        {2, "..", "That is not a valid name for a Report"},
        {2, "/:*", "That is not a valid name for a Report"},
        {2, "../x", ""},
        {0, "..", ""},
        {0, "/:*", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers().clear();
        answerNameBox(QString::fromLatin1(c.name));
        // An empty name and a save that is not silent bring up the name box, which answerNameBox
        // has been set to fill in.
        const QString saved = SaveReportDefinition(c.type, {}, QStringLiteral("i"), QStringLiteral("s"), {}, false);
        // The returned name is the one typed, "../x" for instance, and not the shortened form used
        // for the file.
        EXPECT_EQ(saved, *c.message ? QString() : QString::fromLatin1(c.name));
        EXPECT_EQ(messages(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
    }
    // The separator goes; the file stays in the type's folder.
    EXPECT_TRUE(QFile::exists(settings(QStringLiteral("CopyrightReports/..x.xml"))));
    EXPECT_EQ(m_prompt, QStringLiteral("What name do you want to give these Report Settings?"));

    // Silent: an empty name stores nothing and says nothing; "|" still warns.
    answers().clear();
    EXPECT_EQ(SaveReportDefinition(0, QStringLiteral("  "), {}, {}, {}, true), QString());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(SaveReportDefinition(0, QStringLiteral("a|b"), {}, {}, {}, true), QString());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("You cannot include the '|' character in Report names")});
}

TEST_F(ReportDefinitionsTest, TheOverwriteQuestion)
{
    writeList(QStringLiteral("AudioReports"), "First|a|x\r\nMine|mine-icon|old\r\nLast|a|y\r\n", QStringLiteral("4.1.0"));
    const QString question = QStringLiteral("There is already a set of Report Settings saved as ' mine'\n\nDo you want to overwrite them?");
    const struct {
        int answer;
        const char *result;
        QByteArray list;
    } cases[] = {
        {services::vbCancel, "", "First|a|x\r\nMine|mine-icon|old\r\nLast|a|y\r\n"},
        {services::vbYes, " mine", "First|a|x\r\nMine|mine-icon|new\r\nLast|a|y\r\n"},
        {services::vbNo, " mine", "First|a|x\r\nMine|mine-icon|new\r\nLast|a|y\r\n mine|hditems|new\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        answers().clear();
        answers().answer(c.answer);
        answerNameBox(QStringLiteral(" mine"));
        EXPECT_EQ(SaveReportDefinition(0, QStringLiteral("Mine"), QStringLiteral("hditems"), QStringLiteral("new"), {}, false),
                  QString::fromLatin1(c.result));
        // The box opens with the name given to the call, so accepting it unchanged would save
        // under the same name.
        EXPECT_EQ(m_offered, QStringLiteral("Mine"));
        EXPECT_EQ(messages(), QStringList{question});
        EXPECT_EQ(readFile(settings(QStringLiteral("AudioReports.ls3"))), c.list);
    }
    // A cancelled name box saves nothing and asks nothing more.
    answers().clear();
    answerNameBox(std::nullopt);
    // The settings "z" must go nowhere: with the box cancelled the overwrite question is not
    // reached.
    EXPECT_EQ(SaveReportDefinition(0, QStringLiteral("Mine"), {}, QStringLiteral("z"), {}, false), QString());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportDefinitionsTest, TheSettingsElementComesBackByteForByte)
{
    // The line breaks, the &amp; and the short form <empty/> are there because parsing the element
    // and writing it out again could change them.
    const QString element = QStringLiteral("<settings mode=\"2\">\n  <col w=\"795\">A &amp; B</col>\n  <empty/>\n</settings>");
    ASSERT_EQ(SaveReportDefinition(2, QStringLiteral("Own"), QStringLiteral("clockpanel"), QStringLiteral("PlayedRec=\"24\""),
                                   element, true),
              QStringLiteral("Own"));
    const ReportDefinitions list = ListReportDefinitions(2);
    // The blank entry and "Own": a first save of the XML type does not add the defaults, unlike
    // the first save into a list file.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).SettingsNode, element);
    EXPECT_EQ(list.at(1).LegacySettings, QStringLiteral("PlayedRec=\"24\""));
    // Saved again, the file is the same.
    const QByteArray first = readFile(settings(QStringLiteral("CopyrightReports/Own.xml")));
    // Saving exactly what was read must give the same bytes, so repeated saving cannot slowly
    // change a definition.
    ASSERT_EQ(SaveReportDefinition(2, list.at(1).Name, list.at(1).IconRef, list.at(1).LegacySettings, list.at(1).SettingsNode,
                                   true),
              QStringLiteral("Own"));
    EXPECT_EQ(readFile(settings(QStringLiteral("CopyrightReports/Own.xml"))), first);
    EXPECT_TRUE(first.contains(element.toUtf8()));

    // An XML file without a name lists with an empty name; a broken one is skipped.
    writeFile(settings(QStringLiteral("CopyrightReports/nameless.xml")), "<copyrightReport><iconRef>i</iconRef></copyrightReport>");
    writeFile(settings(QStringLiteral("CopyrightReports/broken.xml")), "<copyrightReport><name>");
    QStringList listed = names(ListReportDefinitions(2));
    // Sorted so that the check does not depend on the order in which the files are found.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QString(), QStringLiteral("Own")}));
}

TEST_F(ReportDefinitionsTest, AListThatCannotBeReplacedSavesNothing)
{
    // A folder with the list's name stands where the file should go, so the list can be neither
    // read nor replaced. The version beside it is a good one, so the version is not the reason for
    // the failure.
    QDir().mkpath(settings(QStringLiteral("AudioReports.ls3")));
    config::IniFile(settings(QStringLiteral("AudioReports.inf"))).write(QStringLiteral("General"), QStringLiteral("AppVersion"), QStringLiteral("4.1.0"));
    // An empty result tells the caller that nothing was stored, even though the name itself is
    // valid.
    EXPECT_EQ(SaveReportDefinition(0, QStringLiteral("Mine"), QStringLiteral("hditems"), QStringLiteral("x"), {}, true), QString());
    EXPECT_FALSE(SaveReportDefinitions(0, ReportDefinitions{}));
    // Type 7 does not exist and has no file to write to, so saving fails whatever the list holds.
    EXPECT_FALSE(SaveReportDefinitions(7, ReportDefinitions{ReportDefinition{}}));
}

} // namespace
