// The directory history window over an event log the test fills, on both
// engines: the filters, the rows and their details, the print and export
// commands, and the node search of the category trees.

#include "HistoryTestSupport.h"
#include "SystemDirectory.h"
#include "RecordingSurface.h"

#include "DatabaseFixture.h"

#include "reports/HistoryCommands.h"
#include "reports/ReportWindows.h"
#include "reports/QtPrintSurface.h"
#include "reports/frmDirectoryHistory.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/HTMLPrinter.h"
#include "interfaces/WindowKinds.h"
#include "newscore/categories/DirectoryFNShared.h"

#include "directory/DirectoryUser.h"
#include "services/Clock.h"
#include "services/ScriptedInteraction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimeZone>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#ifndef REPORTS_TEST_DATA
#error "REPORTS_TEST_DATA names the folder of expected files"
#endif

using desk::frmDirectoryHistory;

namespace {

// The scripted answerer, also keeping the paths the save chooser offered.
class Answers : public services::ScriptedInteraction {
public:
    // Every call adds to this list and nothing here empties it, not even clear() between steps, so
    // a test checks last() once more than one chooser has been shown.
    QStringList offeredPaths;
    // The path is noted before the scripted answer is looked up, so a chooser the test cancels
    // still leaves the path it offered.
    QString chooseSaveFile(const QString &caption, const QString &path, const QString &filter) override
    {
        offeredPaths << path;
        return ScriptedInteraction::chooseSaveFile(caption, path, filter);
    }
};

// A moment in March 2026, in UTC so that the machine's own time zone cannot move an event into
// another day: at(5, 9, 30) is 5 March 2026, 09:30.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::utc());
}

} // namespace

// Gives each test a directory with three users, bob logged in, a clock standing at 5 March 2026
// 15:00 UTC and seven logged events. The window under test reaches all this through process-wide
// services, so SetUp keeps what was installed before and TearDown puts it back. Tests name events
// by their place in the list, counted from 1.
class DirectoryHistoryTest : public testdb::DatabaseFixture {
protected:
    void SetUp() override
    {
        testdb::DatabaseFixture::SetUp();
        // The base fixture may skip or fail a test, and a return there does not stop this method.
        // Leaving now keeps m_previousClock empty, which tells TearDown that nothing was replaced.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected texts write dates day first, as in 05/03/2026, so the tests must not depend
        // on the locale of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The fixed time makes 5 March "today": a new window opens with both date pickers on that
        // day, and the events below are placed around it.
        m_previousClock = services::installClock(std::make_shared<services::FakeClock>(at(5, 15)));
        m_previousInteraction = services::installInteraction(m_answers);
        QString error;
        m_host->directory = testsupport::openDirectoryAsSystem(connection(), &error);
        ASSERT_TRUE(m_host->directory) << error.toStdString();
        auto &dir = *m_host->directory;
        // The users are picked for the login filter: "ann" is the beginning of "ann-marie",
        // "ann-marie" has a hyphen like the one that joins login and name in the list, and the
        // name with a trailing space must be listed without it.
        for (const auto &[login, name] : {std::pair{"ann-marie", "Ann-Marie Jones "}, std::pair{"ann", "Ann Smith"},
                                          std::pair{"bob", "Bob Brown"}})
            ASSERT_TRUE(dir.CreateUser(login, name)) << dir.LastError().toStdString();
        auto bob = dir.FindUser("bob");
        ASSERT_TRUE(dir.SetPassword(*bob, "pw"));
        // Somebody has to be logged in because the export test reads the remembered folder from
        // the preferences of the current user.
        ASSERT_EQ(dir.LoginWithPassword("bob", "pw", 16, "Kelvane"), directory::LoginResult::LoggedIn);
        // The log holds the test's own events only, not those of setting
        // its users up.
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Events")"));
        // The host goes in once its directory is open and bob is logged in, so a window made by a
        // test finds both ready.
        m_previousHost = ql::installMainWindowServices(m_host);

        // The expected lists count these from 1. Events 1 to 5 fall on 5 March; event 3 is the one
        // system event, event 2 the one that failed, and event 5 has an application number the
        // window does not know. Event 6 is an hour before the day begins and event 7 falls exactly
        // on the midnight that ends it, so both edges of the date range are tried.
        const QList<LoggedEvent> events = {
            {at(5, 9), 16, 5, "Story Saved", "ann-marie", "STUDIO-2", "annm", "Saved the Budget story", 1, false},
            {at(5, 9, 30), 2, 15, "Audio Settings Changed", "ann", "studio-1", "ann", "Levels, \"Mic 2\"", 0, false},
            {at(5, 10), 16, 1, "Program Started", "", "STUDIO-2", "sys", "Kelvane", 1, true},
            {at(5, 11), 16, 6, "Story Deleted", "bob", "NEWSDESK", "bobw", "  budget  ", 1, false},
            {at(5, 11, 30), 99, 3, "Mystery", "ann", "NEWSDESK", "ann", "", 1, false},
            {at(4, 23), 16, 5, "Story Saved", "ann", "STUDIO-2", "ann", "yesterday", 1, false},
            {at(6, 0), 16, 5, "Story Saved", "ann", "STUDIO-2", "ann", "tomorrow", 1, false},
        };
        for (const LoggedEvent &event : events) {
            // The database gives out the event numbers, so they are kept in order of logging and
            // turned back into places by listed().
            const int32_t number = addEvent(db(), event);
            ASSERT_GT(number, 0);
            m_numbers << number;
        }
    }

    void TearDown() override
    {
        // The printer hooks are global and may hold lambdas with references into the finished
        // test, so they are dropped first.
        desk::resetPrinterSeams();
        desk::resetPrintSurfaceMaker();
        // A clock was kept only if SetUp got past the base fixture. Without this check a skipped
        // test would install empty services.
        if (m_previousClock) {
            ql::installMainWindowServices(m_previousHost);
            services::installInteraction(m_previousInteraction);
            services::installClock(m_previousClock);
        }
        QLocale::setDefault(QLocale::c());
        // The directory was opened on the fixture's connection, so it is released before the base
        // class takes the database down.
        m_host->directory.reset();
        testdb::DatabaseFixture::TearDown();
    }

    // The keys of the listed rows, as the indexes (from 1) of the events.
    QList<int> listed(const frmDirectoryHistory &window) const
    {
        QList<int> rows;
        for (int r = 0; r < window.lvwResults->topLevelItemCount(); ++r) {
            // A row's key is one leading character followed by the event number, so mid(1) leaves
            // the number. A row that is none of the test's events gives indexOf -1 and is listed
            // as 0, which no expected list contains.
            const QString key = window.lvwResults->topLevelItem(r)->data(0, Qt::UserRole).toString();
            rows << int(m_numbers.indexOf(key.mid(1).toInt())) + 1;
        }
        return rows;
    }

    // Picks an entry by its whole text, letter case included, as findText does by default. The
    // ASSERT leaves this helper but not the calling test, which goes on with the old choice after
    // the failure is noted.
    static void choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }

    std::shared_ptr<HistoryTestHost> m_host = std::make_shared<HistoryTestHost>();
    std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
    // Event numbers in the order of logging: the number at index 0 belongs to event 1.
    QList<int32_t> m_numbers;

private:
    // The services found by SetUp, held here so that they stay alive until TearDown installs them
    // again.
    std::shared_ptr<services::Clock> m_previousClock;
    std::shared_ptr<services::Interaction> m_previousInteraction;
    std::shared_ptr<ql::MainWindowServices> m_previousHost;
};

TEST_P(DirectoryHistoryTest, TheFiltersChooseTheEvents)
{
    // A null pointer leaves that filter as the window opened it. Only the start day is set and the
    // end stays on 5 March, so startDay 4 means the two days 4 and 5 March.
    struct Case {
        const char *what;
        const char *application;
        const char *action;
        const char *login;
        const char *computer;
        const char *eventType;
        const char *notes;
        int startDay;
        QList<int> expected;
    };
    // Some cases need a closer look. "studio-2" finds event 1 in any letter case while "STUDIO"
    // finds nothing, as the computer must match as a whole. "  budget" with its two spaces finds
    // event 4 and not event 1, which has one space before the word. Notes of spaces only count as
    // no filter, since event 5 is listed although its notes are empty. In "two days" event 6 is
    // the earliest but comes last, so rows follow the order of logging and not the time.
    const Case cases[] = {
        {"defaults: today's normal events", nullptr, nullptr, nullptr, nullptr, nullptr, "", 5, {1, 2, 4, 5}},
        {"all events", nullptr, nullptr, nullptr, nullptr, "All Events", "", 5, {1, 2, 3, 4, 5}},
        {"system events", nullptr, nullptr, nullptr, nullptr, "System Events", "", 5, {3}},
        {"one application", "Tarrow/Orvella News", nullptr, nullptr, nullptr, nullptr, "", 5, {1, 4}},
        {"one action", "Tarrow/Orvella News", "Story Saved", nullptr, nullptr, nullptr, "", 5, {1}},
        {"the separator", "Tarrow/Orvella News", "--------------------", nullptr, nullptr, nullptr, "", 5, {1, 4}},
        {"a login with a hyphen", nullptr, nullptr, "ann-marie - Ann-Marie Jones", nullptr, nullptr, "", 5, {1}},
        {"a login others begin with", nullptr, nullptr, "ann - Ann Smith", nullptr, nullptr, "", 5, {2, 5}},
        {"a computer in other letters", nullptr, nullptr, nullptr, "studio-2", nullptr, "", 5, {1}},
        {"part of a computer name", nullptr, nullptr, nullptr, "STUDIO", nullptr, "", 5, {}},
        {"all computers", nullptr, nullptr, nullptr, "<All Computers>", nullptr, "", 5, {1, 2, 4, 5}},
        {"notes anywhere", nullptr, nullptr, nullptr, nullptr, nullptr, "BUDGET", 5, {1, 4}},
        {"notes with their spaces", nullptr, nullptr, nullptr, nullptr, nullptr, "  budget", 5, {4}},
        {"notes of spaces only", nullptr, nullptr, nullptr, nullptr, nullptr, "   ", 5, {1, 2, 4, 5}},
        {"two days", nullptr, nullptr, nullptr, nullptr, nullptr, "", 4, {1, 2, 4, 5, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so that no filter is carried over from the case before.
        frmDirectoryHistory window;
        // The application comes before the action because comboApplication_Click fills the action
        // list that the next choose() searches.
        if (c.application) {
            choose(window.comboApplication, c.application);
            window.comboApplication_Click();
        }
        if (c.action)
            choose(window.comboAction, c.action);
        if (c.login)
            choose(window.comboLoginName, c.login);
        if (c.computer)
            window.txtComputer->setText(c.computer);
        if (c.eventType)
            choose(window.comboEventType, c.eventType);
        window.txtNotes->setText(c.notes);
        window.dtStart->setDate(QDate(2026, 3, c.startDay));
        window.SearchHistory();
        EXPECT_EQ(listed(window), c.expected);
        // Print and export are offered exactly when the search found rows; the case "part of a
        // computer name" checks the disabled side.
        EXPECT_EQ(window.cmdPrint->isEnabled(), !c.expected.isEmpty());
        EXPECT_EQ(window.cmdSave->isEnabled(), !c.expected.isEmpty());
    }
}

TEST_P(DirectoryHistoryTest, TheWindowOpensWithItsFiltersAndRowsShowTheirDetails)
{
    frmDirectoryHistory window;
    EXPECT_EQ(window.windowTitle(), "Directory History");
    EXPECT_EQ(window.comboApplication->count(), 7);
    EXPECT_EQ(window.comboApplication->currentText(), "All Applications");
    // All applications together have no action list.
    EXPECT_FALSE(window.comboAction->isEnabled());
    EXPECT_FALSE(window.lblActionDesc->isEnabled());
    EXPECT_EQ(window.comboLoginName->itemText(0), "<All Login Names>");
    // Entry 0 stands for all logins and "ann" sorts before "ann-marie", which puts this user at 2.
    // The bare login is kept as the entry's data, because the shown text has more than one hyphen
    // and could not be split reliably.
    EXPECT_EQ(window.comboLoginName->itemText(2), "ann-marie - Ann-Marie Jones");
    EXPECT_EQ(window.comboLoginName->itemData(2).toString(), "ann-marie");
    EXPECT_EQ(window.comboEventType->currentText(), "Normal Events");
    EXPECT_EQ(window.txtComputer->text(), "<All Computers>");
    EXPECT_EQ(window.dtStart->date(), QDate(2026, 3, 5));
    EXPECT_EQ(window.dtEnd->date(), QDate(2026, 3, 5));
    EXPECT_EQ(window.lvwResults->topLevelItemCount(), 0) << "no search at load";
    EXPECT_FALSE(window.cmdPrint->isEnabled());

    choose(window.comboApplication, "Tarrow/Orvella News");
    // The tests call the handler themselves after changing the choice; it is what refills and
    // enables the action list.
    window.comboApplication_Click();
    EXPECT_TRUE(window.comboAction->isEnabled());
    QStringList actions;
    for (int i = 0; i < window.comboAction->count(); ++i)
        actions << window.comboAction->itemText(i);
    // The actions are sorted by name and not by number: Story Deleted is action 6 and stands
    // before Story Saved, action 5. Entry 4 therefore carries the number 5.
    EXPECT_EQ(actions, (QStringList{"<All Actions>", "--------------------", "Program Started", "Story Deleted",
                                    "Story Saved"}));
    EXPECT_EQ(window.comboAction->itemData(4).toInt(), 5);

    // Back to all applications, so that the search below lists events 1, 2, 4 and 5 as rows 0 to
    // 3; the system event is left out by the default event type.
    choose(window.comboApplication, "All Applications");
    window.comboApplication_Click();
    window.SearchHistory();
    ASSERT_EQ(window.lvwResults->topLevelItemCount(), 4);
    QTreeWidgetItem *saved = window.lvwResults->topLevelItem(0);
    EXPECT_EQ(saved->text(0), "05/03/2026 09:00:00");
    EXPECT_EQ(saved->text(1), "Tarrow/Orvella News");
    EXPECT_FALSE(saved->icon(0).isNull());
    EXPECT_EQ(saved->text(7), "OK");
    // Row 1 is event 2, logged with outcome 0: its last column says so in bold red, where row 0
    // with outcome 1 reads OK.
    QTreeWidgetItem *failed = window.lvwResults->topLevelItem(1);
    EXPECT_EQ(failed->text(1), "Vedovidav");
    EXPECT_EQ(failed->text(7), "FAIL!");
    EXPECT_EQ(failed->foreground(7).color(), QColor(255, 0, 0));
    EXPECT_TRUE(failed->font(7).bold());
    // Row 3 is event 5. Its application number 99 has no name, so the row shows a general text and
    // no icon.
    QTreeWidgetItem *other = window.lvwResults->topLevelItem(3);
    EXPECT_EQ(other->text(1), "<Other>");
    EXPECT_TRUE(other->icon(0).isNull());

    // The handler is given the row directly, without a mouse click. Each filled detail label
    // starts with one space, which the expected texts include.
    window.lvwResults_ItemClick(failed);
    EXPECT_EQ(window.lblItemDateTime->text(), " 05/03/2026 09:30:00");
    EXPECT_EQ(window.lblItemApplication->text(), " Vedovidav");
    EXPECT_EQ(window.lblItemAction->text(), " Audio Settings Changed");
    EXPECT_EQ(window.lblItemLoginName->text(), " ann");
    EXPECT_EQ(window.lblItemComputer->text(), " studio-1");
    EXPECT_EQ(window.lblItemWindowsLogin->text(), " ann");
    EXPECT_EQ(window.lblItemNotes->text(), " Levels, \"Mic 2\"");
    // A new search empties the details.
    window.SearchHistory();
    EXPECT_EQ(window.lblItemAction->text(), "");

    // A blank computer box shows every computer again.
    window.txtComputer->setText("   ");
    window.txtComputer_LostFocus();
    EXPECT_EQ(window.txtComputer->text(), "<All Computers>");
    // The pickers keep the start no later than the end.
    window.dtStart->setDate(QDate(2026, 3, 8));
    EXPECT_EQ(window.dtEnd->date(), QDate(2026, 3, 8));
    window.dtEnd->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(window.dtStart->date(), QDate(2026, 3, 1));
}

TEST_P(DirectoryHistoryTest, PrintingPrintsEveryCopyOrTheSelectionAndTellsOnce)
{
    frmDirectoryHistory window;
    // The first entry lists normal and system events together, which gives the five rows of 5
    // March.
    window.comboEventType->setCurrentIndex(0);
    window.SearchHistory();
    ASSERT_EQ(window.lvwResults->topLevelItemCount(), 5);

    // The selected rows count from 0. keepSelection tells whether the user leaves the dialog on
    // the selection, and documents is the number of print surfaces expected, one for each copy.
    struct Case {
        const char *what;
        QList<int> selected;
        int copies;
        bool keepSelection;
        int failAtPage; // the surface's
        QStringList printedRows;
        int documents;
        QString message;
    };
    const QString printed = "Your Directory History has been printed on Newsroom Laser";
    // The logins of events 1 to 5 in row order. The system event has none, so its place is an
    // empty text and not a missing entry.
    const QStringList all{"ann-marie", "ann", "", "bob", "ann"};
    // A selection counts from two rows on: with one selected row everything is printed, and with
    // two the dialog can still be set to all. Rows 1 and 3 are events 2 and 4, hence "ann" and
    // "bob". Three copies of five rows make fifteen logins in three documents.
    const Case cases[] = {
        {"three copies", {}, 3, false, 0, all + all + all, 3, printed},
        {"one selected row prints all", {1}, 1, true, 0, all, 1, printed},
        {"two selected rows", {1, 3}, 1, true, 0, {"ann", "bob"}, 1, printed},
        {"two selected, all chosen", {1, 3}, 1, false, 0, all, 1, printed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window, so the selection of the case before has to go first.
        window.lvwResults->clearSelection();
        for (int row : c.selected)
            window.lvwResults->topLevelItem(row)->setSelected(true);
        // The maker holds its own share of this list, since a surface is destroyed inside the
        // window's code and writes its record at that moment.
        auto pages = std::make_shared<QList<QList<SurfaceOp>>>();
        desk::printSurfaceMaker() = [pages](QPrinter &) -> std::unique_ptr<desk::PrintSurface> {
            // Each document's record outlives its surface.
            struct Keeping : RecordingSurface {
                std::shared_ptr<QList<QList<SurfaceOp>>> into;
                // Appending in the destructor puts a document into the list when printing has let
                // go of its surface, with its closing "end" operation included.
                ~Keeping() override { into->append(ops); }
            };
            auto surface = std::make_unique<Keeping>();
            surface->width = 30000; // wide enough for every text whole
            surface->into = pages;
            return surface;
        };
        QAbstractPrintDialog::PrintRange offered = QAbstractPrintDialog::AllPages;
        QString title;
        desk::printerSeams().printDialog = [&](QPrintDialog &dialog) {
            // The range and the title are read before anything is changed, so they show what the
            // window itself put into the dialog. The lines after them play the user's choices.
            offered = dialog.printRange();
            title = dialog.windowTitle();
            dialog.printer()->setCopyCount(c.copies);
            // The user can keep the selection only where the dialog offers it, which takes at
            // least two selected rows.
            dialog.printer()->setPrintRange(c.keepSelection && c.selected.size() >= 2 ? QPrinter::Selection
                                                                                      : QPrinter::AllPages);
            return int(QDialog::Accepted);
        };
        m_answers->clear();
        window.cmdPrint_Click();
        EXPECT_EQ(title, "Print Directory History");
        EXPECT_EQ(offered, c.selected.size() >= 2 ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
        // Each copy must have its own surface. The ASSERT also protects the loop below, where
        // last() needs a recorded operation in the document.
        ASSERT_EQ(pages->size(), c.documents);
        QStringList rows;
        for (const QList<SurfaceOp> &document : *pages) {
            int headings = 0;
            for (const SurfaceOp &op : document)
                headings += op.text == "Quenlow Directory - History";
            EXPECT_EQ(headings, 1);
            EXPECT_EQ(document.last().kind, "end");
            // The login column's texts, in order, one row each.
            double loginX = -1;
            for (const SurfaceOp &op : document)
                if (op.text == "Login Name")
                    loginX = op.x;
            // Each printed row is recognised by its date text, and its height on the page then
            // identifies the other texts of that row.
            QList<double> rowTops;
            for (const SurfaceOp &op : document)
                if (op.kind == "text" && op.text.startsWith("05/03/2026"))
                    rowTops << op.y;
            for (double top : rowTops) {
                QString login;
                // A text belongs to the login column if it has the row's height and starts less
                // than one unit from the rounded heading position. If there is none, login stays
                // empty, which is what the system event expects.
                for (const SurfaceOp &op : document)
                    if (op.kind == "text" && op.y == top && std::abs(op.x - std::round(loginX)) < 1)
                        login = op.text;
                rows << login;
            }
        }
        EXPECT_EQ(rows, c.printedRows);
        const auto boxes = m_answers->shown("msgbox");
        // One message for the whole command, even where three copies were printed.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].prompt, c.message);
        desk::resetPrintSurfaceMaker();
    }

    // A failing printer: the reason after the printer's name, and no more copies.
    int made = 0;
    // The low page brings the print to a second page, where this surface is told to fail. Three
    // copies are asked for, so made staying at 1 shows that the failure also ends the remaining
    // copies.
    desk::printSurfaceMaker() = [&](QPrinter &) -> std::unique_ptr<desk::PrintSurface> {
        ++made;
        auto surface = std::make_unique<RecordingSurface>();
        surface->height = 1800;
        surface->failAtPage = 2;
        return surface;
    };
    desk::printerSeams().printDialog = [](QPrintDialog &dialog) {
        dialog.printer()->setCopyCount(3);
        return int(QDialog::Accepted);
    };
    m_answers->clear();
    window.cmdPrint_Click();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(m_answers->shown("msgbox").size(), 1);
    EXPECT_EQ(m_answers->shown("msgbox")[0].prompt,
              "There was a problem printing your Directory History on Newsroom LaserThe printer ran out of paper");

    // A cancelled dialog prints nothing and says nothing.
    made = 0;
    desk::printerSeams().printDialog = [](QPrintDialog &) { return int(QDialog::Rejected); };
    m_answers->clear();
    window.cmdPrint_Click();
    // The surface is made only after the dialog is accepted, so a cancelled print never reaches
    // the maker.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(m_answers->shown("msgbox").isEmpty());
}

TEST_P(DirectoryHistoryTest, ExportWritesTheRowsAsCsvAndRemembersTheFolder)
{
    frmDirectoryHistory window;
    window.comboEventType->setCurrentIndex(0);
    window.SearchHistory();
    ASSERT_EQ(window.lvwResults->topLevelItemCount(), 5);

    // The bytes are read without translating line ends, so CRLF is compared too. A file that
    // cannot be opened gives a text no export would contain, which tells it apart from an empty
    // file.
    auto readFile = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
    };
    const QString expected = readFile(QStringLiteral(REPORTS_TEST_DATA) + "/DirectoryHistory.csv");
    // Without this check a missing expected file and a missing export would compare as equal.
    ASSERT_NE(expected, "<missing>");

    // All rows, into a file named without its extension.
    const QString exports = QDir(folder()).filePath("exports");
    ASSERT_TRUE(QDir().mkpath(exports));
    // The answer has no extension and the window adds ".CSV" in capitals; the letter case matters
    // on file systems that tell the two apart.
    m_answers->answer(exports + "/history");
    window.cmdSave_Click();
    EXPECT_EQ(readFile(exports + "/history.CSV"), expected);
    auto saves = m_answers->shown("save");
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].prompt, "Export Results to CSV File...");
    // The documents folder the first time.
    ASSERT_EQ(m_answers->offeredPaths.size(), 1);
    EXPECT_EQ(m_answers->offeredPaths[0],
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("*.CSV"));
    ASSERT_EQ(m_answers->shown("msgbox").size(), 1);
    EXPECT_EQ(m_answers->shown("msgbox")[0].prompt, "Your History Report has been saved into " + exports + "/history.CSV");
    auto user = m_host->directory->CurrentUser();
    // The folder alone is remembered, without the file name, and in the user's preferences, so
    // that it outlives this window.
    EXPECT_EQ(user->Preferences().GetValue(desk::kExportPathSetting, QString()).toString(), exports);

    // Two selected rows: only those; the last file is offered again.
    window.lvwResults->topLevelItem(1)->setSelected(true);
    window.lvwResults->topLevelItem(3)->setSelected(true);
    // Forgets the dialogs shown so far so that the counts below start again. The offered paths are
    // kept, hence last().
    m_answers->clear();
    // This name already has an extension and keeps it as typed, in small letters.
    m_answers->answer(exports + "/two.csv");
    window.cmdSave_Click();
    ASSERT_EQ(m_answers->shown("save").size(), 1);
    EXPECT_EQ(m_answers->offeredPaths.last(), exports + "/history.CSV");
    const QStringList lines = expected.split("\r\n");
    EXPECT_EQ(readFile(exports + "/two.csv"), lines[0] + "\r\n" + lines[2] + "\r\n" + lines[4] + "\r\n");

    // A cancelled dialog does nothing; a new window starts in the user's
    // last export folder.
    frmDirectoryHistory another;
    another.SearchHistory();
    m_answers->clear();
    // An empty QVariant plays the cancelled chooser.
    m_answers->answer(QVariant());
    another.cmdSave_Click();
    EXPECT_TRUE(m_answers->shown("msgbox").isEmpty());
    // This window has saved nothing itself, so it has no last file to offer and falls back on the
    // folder from the preferences with the pattern as the name.
    EXPECT_EQ(m_answers->offeredPaths.last(), exports + "/*.CSV");

    // A file that cannot be written warns, naming it; nothing is claimed.
    const QString nowhere = QDir(folder()).filePath("missing-folder/history.csv");
    m_answers->clear();
    m_answers->answer(nowhere);
    window.cmdSave_Click();
    ASSERT_EQ(m_answers->shown("msgbox").size(), 1);
    // Only the beginning is compared, because what follows the path may depend on the system.
    EXPECT_TRUE(m_answers->shown("msgbox")[0].prompt.startsWith("Your History Report could not be saved into " + nowhere));
    // The mask 0x30 keeps the icon bits of the style, so the check does not depend on the buttons.
    EXPECT_EQ(m_answers->shown("msgbox")[0].style & 0x30, services::vbExclamation);


}

// GoogleTest runs a TEST_P body only for parameters it is given, and they are given here.
NEWSROOM_ON_BOTH_ENGINES(DirectoryHistoryTest);

TEST(ReportWindows, TheCatalogueMakesADirectoryHistoryWindow)
{
    // The catalogue is filled explicitly, so this test does not lean on another one having done
    // it.
    desk::RegisterReportWindows();
    ASSERT_TRUE(desk::windowCatalogue().Has(desk::WindowKinds::frmDirectoryHistory));
    // No parent is passed, so the unique_ptr is the one owner of the window.
    std::unique_ptr<desk::Form> first(desk::windowCatalogue().Create(desk::WindowKinds::frmDirectoryHistory, nullptr));
    std::unique_ptr<desk::Form> second(desk::windowCatalogue().Create(desk::WindowKinds::frmDirectoryHistory, nullptr));
    ASSERT_TRUE(dynamic_cast<frmDirectoryHistory *>(first.get()));
    EXPECT_NE(first, second) << "a new window for every command";
    // The catalogue is shared by the whole process, so it is emptied again for the tests that
    // follow.
    desk::windowCatalogue().Clear();
}

TEST(FindDirectoryNode, TheFirstNodeDepthFirstWhateverTheLetterCase)
{
    using directory::DirectoryTree;
    auto node = [](int16_t number, const QString &description) { return DirectoryTree::create(number, description); };
    // The tree is News with the children Local, Sport and Weather, and "sport" below Local. Local
    // is added before Sport although its number is higher, so child order and number order lead to
    // different answers.
    auto root = node(0, "News");
    auto sport = node(1, "Sport");
    auto local = node(2, "Local");
    auto localSport = node(3, "sport");
    auto weather = node(4, "Weather");
    local->AddChild(localSport);
    root->AddChild(local);
    root->AddChild(sport);
    root->AddChild(weather);
    using newscore::DirectoryFNShared::FindDirectoryNode;
    EXPECT_EQ(FindDirectoryNode(root, "NEWS"), root);
    // The search goes News, Local, sport, and stops there before it reaches the Sport directly
    // below News. A search level by level would return the other node.
    EXPECT_EQ(FindDirectoryNode(root, "SPORT"), localSport) << "depth first, in child order";
    // The search starts with the given node itself, so a node without children can still be found.
    EXPECT_EQ(FindDirectoryNode(sport, "sport"), sport);
    EXPECT_EQ(FindDirectoryNode(root, "weather"), weather);
    EXPECT_EQ(FindDirectoryNode(root, "Travel"), nullptr);
    // An empty text, like an unknown name or a null root, gives null, so callers have to check the
    // result.
    EXPECT_EQ(FindDirectoryNode(root, ""), nullptr);
    EXPECT_EQ(FindDirectoryNode(nullptr, "News"), nullptr);
}
