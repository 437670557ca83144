// On a real X server (a drag runs its own event loop only there): a story
// row dragged out of the story list while the list's window is closed
// during the drag. The list is left alone once the drag is over; under the
// sanitizers any use of it after it has gone ends the program with a
// report. Exits 0 when the drag ran, the list went during it and nothing
// used it afterwards.
//   xvfb-run -a newscore_drag_closing_check <folder>

#include "ScreenshotNewsDatabase.h"
#include "TestEnvironment.h"

#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    QTemporaryDir place;
    newscore::cNewsDB newsDB;
    if (!testsupport::openScreenshotNewsDatabase(place.path(), newsDB))
        return 1;
    newsDB.UpdateCategoryTree();
    auto story = newsDB.GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    if (!newsDB.SaveStory(story)) {
        std::fprintf(stderr, "the story was not saved\n");
        return 1;
    }

    auto *list = new newscore::uStoryList;
    list->InitProperties();
    list->resize(720, 480);
    list->show();
    list->setNewsDatabase(&newsDB);
    list->comboDateRange->setCurrentIndex(list->comboDateRange->count() - 1); // all items
    list->SetCategory(newscore::nitStory, story->Category(), true);
    for (int i = 0; i < 50 && list->IsUpdating(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    if (list->model()->rowCount() < 1) {
        std::fprintf(stderr, "the list shows no story\n");
        return 1;
    }

    QTableView *grid = list->grdItems;
    QWidget *viewport = grid->viewport();
    const QPoint row = grid->visualRect(list->model()->index(0, 1)).center();
    const QPointer<newscore::uStoryList> alive(list);
    bool dragReturned = false;
    bool closedDuringDrag = false;
    // In the drag's own loop: the window goes as a program's window goes
    // (deleted when the events run again), then the drag is given up.
    QTimer::singleShot(300, [&] {
        closedDuringDrag = !dragReturned;
        if (alive)
            alive->deleteLater();
        // Escape, which every drag hears whatever it is sent to.
        QTimer::singleShot(100, [] {
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
    });
    const QPoint far = row + QPoint(60, 40);
    QMouseEvent press(QEvent::MouseButtonPress, row, viewport->mapToGlobal(row), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, far, viewport->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    dragReturned = true;
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (!closedDuringDrag) {
        std::fprintf(stderr, "the drag did not run its own loop\n");
        return 1;
    }
    if (alive) {
        std::fprintf(stderr, "the list was not closed during the drag\n");
        return 1;
    }
    std::fprintf(stderr, "the list closed during its drag was left alone\n");
    return 0;
}
