// Shows, on a real X server, the bulletin chooser in its large mode over the
// main window, with a desk of two sub-categories selected and its bulletins
// listed, and saves it as <folder>/frmSelectBulletin.png for a person to look
// at.
//   xvfb-run -a desk_bulletins_chooser_screenshots <folder>
#include "../main/KelvaneRun.h"
#include "WindowPicture.h"

#include "bulletins/frmSelectBulletin.h"

#include "directory/DirectoryTree.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

// Starts the desk, hangs new categories under the root of its live category tree and saves
// bulletins that point to them by number. The chooser is created only after that, so the data is
// there when UpdateDisplay fills it. The exit code is 0 only when the picture was saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.startedShown(1280, 960))
        return 1;
    desk::frmMain &main = *run.window;
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    auto &root = *db.BulletinCategories();
    auto morning = directory::DirectoryTree::create(200, QStringLiteral("Morning Desk"));
    morning->setBackColour(0x3C8CE6); // amber
    auto early = directory::DirectoryTree::create(210, QStringLiteral("Early Shift"));
    // Colours keep red in the lowest byte: the amber above is red 230, green 140, blue 60, and
    // this one is red 40, green 140, blue 200, a blue.
    early->setBackColour(0xC88C28);
    early->setForeColour(0x8B4513);
    morning->AddChild(early);
    auto breakfast = directory::DirectoryTree::create(220, QStringLiteral("Breakfast Show"));
    breakfast->setBackColour(0x50B450);
    morning->AddChild(breakfast);
    root.AddChild(morning);
    auto features = directory::DirectoryTree::create(300, QStringLiteral("Features"));
    features->setBackColour(0xA050C8);
    root.AddChild(features);

    // Seven of the eight belong to category 200 or its children 210 and 220; the last, in 300,
    // lies outside the selected branch.
    const struct {
        const char *title;
        int16_t category;
    } bulletins[] = {
        {"Six o'clock headlines", 210},   {"Half six summary", 210},       {"Seven o'clock news", 220},
        {"Half seven summary", 220},      {"Eight o'clock news", 200},     {"Travel and weather, 08:15", 220},
        {"Nine o'clock news", 200},       {"Harbour fire special", 300},
    };
    for (const auto &b : bulletins) {
        auto bulletin = db.GetNewBulletin();
        bulletin->setTitle(QString::fromUtf8(b.title));
        bulletin->setCategory(b.category);
        if (!db.SaveBulletin(bulletin))
            return 1;
        QTest::qWait(20);
    }

    auto *chooser = new desk::frmSelectBulletin(&main);
    chooser->setLargeMode(true);
    // The recursive wildcard matches nodes at all depths. The wanted one is known by its stored
    // key, "c" and the category number, not by its caption.
    for (QTreeWidgetItem *node :
         chooser->treeCategories->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        if (node->data(0, Qt::UserRole).toString() == QStringLiteral("c200"))
            chooser->treeCategories->setCurrentItem(node);
    chooser->UpdateDisplay();
    chooser->show();
    QTest::qWait(300);
    // The result is kept so that the chooser can be closed before the program returns.
    const bool saved = testsupport::saveWindowPicture(chooser, folder, QStringLiteral("frmSelectBulletin"));
    chooser->Unload(desk::vbFormCode);
    return saved ? 0 : 1;
}
