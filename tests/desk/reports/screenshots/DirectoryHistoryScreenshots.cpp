// Shows the directory history window on a real X server (Xvfb) with a day of
// events of a directory in a temporary folder, one row clicked, and saves it
// as <folder>/frmDirectoryHistory.png, for a person to look at.
//   xvfb-run -a desk_reports_screenshots <folder>

#include "HistoryTestSupport.h"
#include "SystemDirectory.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "reports/frmDirectoryHistory.h"

#include "directory/DirectoryUser.h"
#include "services/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTreeWidget>
#include <cstdio>

// Builds a throwaway directory, fills it with users and eleven events, and runs the history
// window's own search over them to get a picture of it. The window reaches the directory through
// the installed host, so the host must be in place before the window is built and stay until it is
// destroyed. A directory that cannot be opened ends the run with 1 and the reason on stderr; a
// picture that cannot be saved also gives exit code 1.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    const QDate today = services::nowLocal().date();

    QTemporaryDir directoryFolder;
    QString error;
    // CreateIfMissing is needed because the temporary folder starts out empty.
    auto connection = database::Connection::open({directoryFolder.path(), QString(), "Directory"},
                                                 database::OpenMode::CreateIfMissing, &error);
    auto host = std::make_shared<HistoryTestHost>();
    // A failed connection leaves the host without a directory, so the one test below covers both
    // failures, and error holds the text for either.
    host->directory = connection ? testsupport::openDirectoryAsSystem(connection, &error) : nullptr;
    if (!host->directory) {
        std::fprintf(stderr, "no directory: %s\n", qPrintable(error));
        return 1;
    }
    for (const auto &[login, name] : {std::pair{"ann-marie", "Ann-Marie Jones"}, std::pair{"dpatel", "Dev Patel"},
                                      std::pair{"jsmith", "Jo Smith"}})
        host->directory->CreateUser(login, name);
    const QList<LoggedEvent> events = {
        {{}, 16, 1, "Program Started", "", "STUDIO-2", "newsroom", "Orvella News 4.2", 1, true},
        {{}, 16, 10, "Logged In", "ann-marie", "STUDIO-2", "annm", "", 1, false},
        {{}, 16, 5, "Story Saved", "ann-marie", "STUDIO-2", "annm", "Budget: council tax rises by 4.9%", 1, false},
        {{}, 2, 15, "Audio Settings Changed", "dpatel", "STUDIO-1", "dev", "Recording format 48 kHz stereo", 1, false},
        {{}, 16, 21, "Cart Recorded", "dpatel", "STUDIO-1", "dev", "Cart 4021 \"Council leader interview\"", 1, false},
        {{}, 1, 30, "Contact Saved", "jsmith", "NEWSDESK", "jo", "Harbour master (new number)", 1, false},
        {{}, 16, 22, "CD Lookup", "jsmith", "NEWSDESK", "jo", "No match on the CD database", 0, false},
        {{}, 8, 40, "Stream Error", "", "PLAYOUT-A", "playout", "Encoder connection lost for 12 s", 0, false},
        {{}, 16, 5, "Story Saved", "jsmith", "NEWSDESK", "jo", "Travel: A38 closed at Plympton", 1, false},
        {{}, 99, 3, "Sync", "", "ARCHIVE", "archive", "Nightly copy", 1, false},
        {{}, 4, 12, "Log Exported", "dpatel", "STUDIO-1", "dev", "Play log for yesterday", 1, false},
    };
    int minute = 0;
    for (LoggedEvent event : events) {
        // The step is added before use, so the first event falls at 06:17 and the eleventh, 187
        // minutes after six, at 09:07. Times are made in local time and stored as UTC.
        event.time = QDateTime(today, QTime(6, 0).addSecs(60 * (minute += 17)), services::localZone()).toUTC();
        addEvent(*connection, event);
    }
    ql::installMainWindowServices(host);

    int failures = 0;
    {
        desk::frmDirectoryHistory window;
        // The window lives on the stack, so Qt must not delete it when it closes.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.comboEventType->setCurrentIndex(0);
        window.SearchHistory();
        window.show();
        // Index 5 is the sixth row, so the search has to list at least six events.
        QTreeWidgetItem *row = window.lvwResults->topLevelItem(5);
        window.lvwResults->setCurrentItem(row);
        window.lvwResults_ItemClick(row);
        if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmDirectoryHistory")))
            ++failures;
    }
    // The window's scope has ended by now, so its destructor still ran with the host installed.
    ql::installMainWindowServices(nullptr);
    return failures == 0 ? 0 : 1;
}
