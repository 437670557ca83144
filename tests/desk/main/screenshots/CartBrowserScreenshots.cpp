// Shows the main window on a real X server (Xvfb) on its carts pane, with
// carts of the personal edit area in the browser and the cart menu popped up
// over one of them, and saves it as <folder>/frmMain-carts-pane.png, for a
// person to look at.
//   xvfb-run -a desk_main_carts_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "audiobrowser/CartTableModel.h"
#include "audiobrowser/uAudioBrowser.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    auto &store = *desk::programObjects().DuzoRazAudio;
    const QList<QPair<const char *, float>> carts = {
        {"Harbour fire: chief fire officer on the grain store blaze", 102.5f},
        {"Council votes to keep the night buses - leader clip", 38.2f},
        {"", 0},
        {"Storm warning for the coast road tonight", 21.7f},
        {"Rovers late goal - commentary", 14.9f},
        {"Traffic: A38 closed after lorry crash", 9.4f},
        {"", 0},
        {"News jingle - top of the hour", 6.0f},
        {"Vox pops: shoppers on the new car park charges", 64.3f},
        {"Flood warning: river valley residents", 47.8f},
    };
    for (int i = 0; i < carts.size(); ++i) {
        if (!*carts[i].first)
            continue;
        const QString cart = QString::number(9001 + i);
        auto item = store.GetHDItem(cart);
        item->setTitle(QString::fromUtf8(carts[i].first));
        item->setLength(carts[i].second);
        store.SaveHDItem(cart, *item, audiostore::kSaveEverything);
    }
    run.window->showNormal();
    run.window->setGeometry(0, 0, 1200, 860);
    run.window->SetActivePane(2);
    auto &browser = *run.window->ctlCartBrowser;
    browser.UpdateDisplay();
    browser.setHDReference(QStringLiteral("9001"));
    QTest::qWait(300);

    // The cart menu over cart 9004, as a right click there pops it up.
    browser.setHDReference(QStringLiteral("9004"));
    QTableView *table = browser.cartTable();
    const auto &model = *browser.model();
    const QRect cell = table->visualRect(model.index(model.rowOfCart(QStringLiteral("09004")), 1));
    run.window->PopupCartMenu(table->viewport()->mapToGlobal(cell.center()));
    QTest::qWait(500);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1200, 860);
    const QString path = folder + QStringLiteral("/frmMain-carts-pane.png");
    run.window->Menus().menu(QStringLiteral("mnuPopupCart"))->hide();
    if (!screen.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return 1;
    }
    std::printf("saved %s\n", qPrintable(path));
    return 0;
}
