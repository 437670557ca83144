// The bulletin chooser on both engines inside a main window run: the
// bulletins of a category with all its sub-categories, the order by date or
// by title, the result in the Tag, and deleting that stops at the first
// bulletin the database refuses.
#include "../../main/database/KelvaneDatabaseFixture.h"

#include "bulletins/frmSelectBulletin.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "directory/DirectoryTree.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "startup/NewsProgram.h"

#include <QPushButton>
#include <QTreeWidget>

using desk::frmSelectBulletin;

namespace {

class frmSelectBulletinTest : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        // 200 with 210 and 220 below it; 300 lists by title; 400 is empty.
        auto &root = *news().BulletinCategories();
        auto desk = directory::DirectoryTree::create(200, QStringLiteral("Morning Desk"));
        desk->AddChild(directory::DirectoryTree::create(210, QStringLiteral("Early")));
        desk->AddChild(directory::DirectoryTree::create(220, QStringLiteral("Breakfast")));
        root.AddChild(desk);
        auto byTitle = directory::DirectoryTree::create(300, QStringLiteral("Features"));
        byTitle->setUserLong(1);
        root.AddChild(byTitle);
        root.AddChild(directory::DirectoryTree::create(400, QStringLiteral("Weekend")));

        nine = stored(QStringLiteral("Nine"), 200, QTime(9, 0));
        seven = stored(QStringLiteral("Seven"), 210, QTime(7, 0));
        eight = stored(QStringLiteral("Eight"), 220, QTime(8, 0));
        zulu = stored(QStringLiteral("Zulu"), 300, QTime());
        stored(QStringLiteral("Alpha"), 300, QTime(6, 0));
        stored(QStringLiteral("Stray"), 999, QTime(5, 0));
    }
    void TearDown() override
    {
        if (chooser)
            chooser->Unload(desk::vbFormCode);
        run.reset();
        KelvaneDatabaseFixture::TearDown();
    }

    newscore::cNewsDB &news() { return *desk::newsProgram().NewsDB; }

    // A stored bulletin last modified on 1 December at `time` (UTC), or
    // never when `time` is null.
    int32_t stored(const QString &title, int16_t category, QTime time)
    {
        auto bulletin = news().GetNewBulletin();
        bulletin->setTitle(title);
        bulletin->setCategory(category);
        EXPECT_TRUE(news().SaveBulletin(bulletin)) << title.toStdString();
        const QVariant date = time.isValid() ? QVariant(QDateTime(QDate(2026, 12, 1), time, Qt::UTC)) : QVariant();
        EXPECT_TRUE(news().ADOConnection()->exec(
            QStringLiteral(R"(UPDATE "Bulletins" SET "LastModified" = ? WHERE "Reference" = ?)"),
            {date, bulletin->Reference()}));
        return bulletin->Reference();
    }

    frmSelectBulletin &open()
    {
        chooser = new frmSelectBulletin();
        return *chooser;
    }
    void selectCategory(int number)
    {
        const auto found = chooser->treeCategories->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem *node : found)
            if (node->data(0, Qt::UserRole).toString() == QStringLiteral("c") + QString::number(number))
                chooser->treeCategories->setCurrentItem(node);
        chooser->UpdateDisplay();
    }
    // The rows' titles, the selected ones marked with "*".
    QStringList rows() const
    {
        QStringList titles;
        for (int i = 0; i < chooser->lvwBulletins->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = chooser->lvwBulletins->topLevelItem(i);
            titles << row->text(0) + (row->isSelected() ? QStringLiteral("*") : QString());
        }
        return titles;
    }

    frmSelectBulletin *chooser = nullptr;
    int32_t nine = 0, seven = 0, eight = 0, zulu = 0;
};

TEST_P(frmSelectBulletinTest, ACategoryListsItsOwnAndItsSubCategoriesBulletins)
{
    frmSelectBulletin &window = open();
    // The root: every bulletin, one of a category the tree lacks included,
    // the one never modified first and the newest selected.
    EXPECT_EQ(rows(), (QStringList{"Zulu", "Stray", "Alpha", "Seven", "Eight", "Nine*"}));
    EXPECT_EQ(window.treeCategories->currentItem(), window.treeCategories->topLevelItem(0));

    selectCategory(200);
    EXPECT_EQ(rows(), (QStringList{"Seven", "Eight", "Nine*"}));
    EXPECT_TRUE(window.cmdOK->isEnabled());
    const QTreeWidgetItem *last = window.lvwBulletins->topLevelItem(2);
    EXPECT_EQ(last->text(frmSelectBulletin::colModified).right(5), "09:00"); // shown in local time, UTC here
    EXPECT_NE(last->text(frmSelectBulletin::colModifiedDate), "0");
    window.cmdOK->click();
    EXPECT_EQ(window.Tag, QString::number(nine));

    // Always by title; a bulletin never modified shows no date and "0".
    selectCategory(300);
    EXPECT_EQ(rows(), (QStringList{"Alpha", "Zulu*"}));
    const QTreeWidgetItem *never = window.lvwBulletins->topLevelItem(1);
    EXPECT_EQ(never->text(frmSelectBulletin::colModified), "");
    EXPECT_EQ(never->text(frmSelectBulletin::colModifiedDate), "0");
    window.lvwBulletins->itemDoubleClicked(window.lvwBulletins->topLevelItem(1), 0);
    EXPECT_EQ(window.Tag, QString::number(zulu));

    selectCategory(400);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(window.cmdOK->isEnabled());
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    window.cmdCancel->click();
    EXPECT_EQ(window.Tag, "0");
}

TEST_P(frmSelectBulletinTest, DeletingStopsAtTheFirstBulletinTheDatabaseRefuses)
{
    auto &db = *news().ADOConnection();
    const QString kept = QString::number(eight);
    if (isServer()) {
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE FUNCTION keep_bulletin() RETURNS trigger AS $$ BEGIN IF "
                                           "OLD.\"Reference\" = %1 THEN RAISE EXCEPTION 'kept'; END IF; RETURN OLD; "
                                           "END $$ LANGUAGE plpgsql")
                                .arg(kept)));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER keep_bulletin BEFORE DELETE ON \"Bulletins\" FOR EACH ROW "
                                           "EXECUTE FUNCTION keep_bulletin()")));
    } else {
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER keep_bulletin BEFORE DELETE ON \"Bulletins\" WHEN "
                                           "OLD.\"Reference\" = %1 BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                .arg(kept)));
    }
    frmSelectBulletin &window = open();
    selectCategory(200);
    window.lvwBulletins->selectAll();
    run->answerer().answer(int(services::vbNo));
    window.cmdDelete->click();
    EXPECT_EQ(rows().size(), 3);
    run->answerer().answer(int(services::vbYes));
    window.cmdDelete->click();
    EXPECT_EQ(rows(), (QStringList{"Eight", "Nine*"}));
    const auto questions = run->answerer().shown(QStringLiteral("msgbox"));
    ASSERT_GE(questions.size(), 2);
    EXPECT_EQ(questions[0].prompt, "Are you sure you want to delete the selected bulletin(s)?");
    EXPECT_EQ(questions[0].style, services::vbYesNo | services::vbQuestion);
    EXPECT_FALSE(news().GetBulletin(seven) && news().GetBulletin(seven)->Reference() == seven);
}

TEST_P(frmSelectBulletinTest, LargeModeShowsTheListInTwelvePointText)
{
    frmSelectBulletin &window = open();
    for (const bool large : {true, false}) {
        window.setLargeMode(large);
        EXPECT_EQ(window.lvwBulletins->font().pointSize(), large ? 12 : 8);
        EXPECT_EQ(rows().size(), 6) << large;
    }
}

NEWSROOM_ON_BOTH_ENGINES(frmSelectBulletinTest);

} // namespace
