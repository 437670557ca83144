// Saving from the bulletin editor on both engines: the right to save, the
// title within its category as the bulletin's identity, save as, the lock.
#include "../BulletinEditorRun.h"

#include "../../../common/widgets/WindowDriver.h"
#include "../../main/database/KelvaneDatabaseFixture.h"

#include "hoverbutton/uHoverButton.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/frmGoodInputBox.h"
#include "widgets/windows/frmSelectCategory.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "directory/DirectoryUser.h"
#include "run/ProgramObjects.h"
#include "services/Interaction.h"

#include <QLineEdit>

using namespace bulletintest;
using desk::frmBulletinEditor;
using newscore::cNewsBulletin;

namespace {

class frmBulletinEditorSaving : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        windows = std::make_unique<BulletinWindows>();
    }
    void TearDown() override
    {
        closeEditors();
        run.reset();
        windows.reset();
        KelvaneDatabaseFixture::TearDown();
    }

    newscore::cNewsDB &news() { return *desk::newsProgram().NewsDB; }
    services::ScriptedInteraction &answerer() { return run->answerer(); }
    QStringList prompts() const
    {
        QStringList shown;
        for (const auto &box : run->answerer().shown(QStringLiteral("msgbox")))
            shown << box.prompt;
        return shown;
    }
    // The stored bulletins as "Reference Title" in key order.
    QStringList stored()
    {
        QStringList rows;
        auto q = news().ADOConnection()->query(QStringLiteral(R"(SELECT "Reference", "Title" FROM "Bulletins" )"
                                                              R"(ORDER BY "Reference")"));
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return rows;
    }
    std::shared_ptr<cNewsBulletin> storedBulletin(const QString &title, int16_t category = 1)
    {
        auto bulletin = bulletinOf(title, {advert(30)});
        bulletin->setCategory(category);
        EXPECT_TRUE(news().SaveBulletin(bulletin));
        return news().GetBulletin(bulletin->Reference());
    }
    // Answers the save-as name box with `name` (cancelled when null).
    void answerName(const std::optional<QString> &name, QString *proposed = nullptr)
    {
        testwindows::whenShown<ql::frmGoodInputBox>([name, proposed](ql::frmGoodInputBox *box) {
            if (proposed)
                *proposed = box->Text1->text();
            if (!name) {
                box->cmdCancel_Click();
                return;
            }
            box->Text1->setText(*name);
            box->cmdOK_Click();
        });
    }
    void refuseNewRows()
    {
        auto connection = news().ADOConnection();
        if (isServer()) {
            ASSERT_TRUE(connection->exec("CREATE FUNCTION refuse_bulletin() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN RAISE EXCEPTION 'refused'; END $$"));
            ASSERT_TRUE(connection->exec(R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "Bulletins" )"
                                         "FOR EACH ROW EXECUTE FUNCTION refuse_bulletin()"));
        } else {
            ASSERT_TRUE(connection->exec(R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "Bulletins" )"
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
    }

    std::unique_ptr<BulletinWindows> windows;
};

TEST_P(frmBulletinEditorSaving, AUserWithoutTheRightStoresNothing)
{
    desk::programObjects().Directory->CurrentUser()->Rights().setEditStories(false);
    frmBulletinEditor *editor = open(bulletinOf(QStringLiteral("Refused"), {advert(30)}));
    ASSERT_TRUE(editor);
    for (const bool copy : {false, true}) {
        answerer().clear();
        EXPECT_FALSE(editor->SaveBulletin(copy));
        EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                                 "You have not been given the correct security permissions to edit/save Stories")});
    }
    EXPECT_TRUE(stored().isEmpty());
}

TEST_P(frmBulletinEditorSaving, AStoredBulletinIsChangedOnlyWithTheBulletinRight)
{
    auto first = storedBulletin(QStringLiteral("Nine o'clock"));
    const int32_t reference = first->Reference();
    auto &rights = desk::programObjects().Directory->CurrentUser()->Rights();
    rights.setEditStories(true);
    rights.setEditBulletins(false);
    frmBulletinEditor *editor = open(first);
    ASSERT_TRUE(editor);
    first->AppendItem(advert(60));
    // Save, and save as over its own title.
    for (const bool copy : {false, true}) {
        answerer().clear();
        if (copy) {
            answerer().answer(services::vbYes); // overwrite it
            answerName(QStringLiteral("Nine o'clock"));
        }
        EXPECT_FALSE(editor->SaveBulletin(copy));
        EXPECT_EQ(prompts().last(), "You have not been given the correct security permissions to edit/save Bulletins");
        EXPECT_EQ(news().GetBulletin(reference)->NumberItems(), 1);
    }
    rights.setEditBulletins(true);
    answerer().clear();
    EXPECT_TRUE(editor->SaveBulletin(false));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(news().GetBulletin(reference)->NumberItems(), 2);
}

TEST_P(frmBulletinEditorSaving, TheTitleInItsCategoryDecidesWhichRowIsWritten)
{
    // Unchanged: over itself, without a question.
    auto first = storedBulletin(QStringLiteral("Nine o'clock"));
    const int32_t reference = first->Reference();
    frmBulletinEditor *editor = open(first);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->SaveBulletin(false));
    EXPECT_EQ(stored(), QStringList{QString::number(reference) + QStringLiteral(" Nine o'clock")});

    // Renamed: a second row, the first kept.
    editor->txtItemTitle->setText(QStringLiteral("Ten o'clock"));
    EXPECT_TRUE(editor->SaveBulletin(false));
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored().first(), QString::number(reference) + QStringLiteral(" Nine o'clock"));
    EXPECT_NE(first->Reference(), reference);
    EXPECT_FALSE(editor->toolbarButton(QStringLiteral("save"))->isEnabled());
    EXPECT_TRUE(prompts().isEmpty());

    // A new bulletin under a title its category holds: No stores nothing,
    // Yes writes over that row. Another category's title is no clash.
    for (const int answer : {int(services::vbNo), int(services::vbYes)}) {
        answerer().clear();
        answerer().answer(answer);
        auto bulletin = bulletinOf(QStringLiteral("Nine o'clock"), {advert(60), advert(30)});
        bulletin->setCategory(1);
        editor->setNewsBulletin(bulletin);
        EXPECT_EQ(editor->SaveBulletin(false), answer == services::vbYes);
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("There is already a bulletin with the Title 'Nine o'clock'\n\n"
                                                        "Do you want to Overwrite it?")});
        EXPECT_EQ(stored().size(), 2);
        EXPECT_EQ(bulletin->Reference(), answer == services::vbYes ? reference : 0);
    }
    EXPECT_EQ(news().GetBulletin(reference)->NumberItems(), 2);
    answerer().clear();
    auto elsewhere = bulletinOf(QStringLiteral("Nine o'clock"), {advert(30)});
    elsewhere->setCategory(5);
    editor->setNewsBulletin(elsewhere);
    EXPECT_TRUE(editor->SaveBulletin(false));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(stored().size(), 3);
}

TEST_P(frmBulletinEditorSaving, SaveAsProposesACopyAndAsksBeforeOverwriting)
{
    const QString longTitle(248, QLatin1Char('x'));
    auto original = storedBulletin(longTitle);
    storedBulletin(QStringLiteral("Taken"));
    frmBulletinEditor *editor = open(original);
    ASSERT_TRUE(editor);

    // Cancelled, empty, and a taken name answered No: nothing changes.
    QString proposed;
    answerName(std::nullopt, &proposed);
    EXPECT_FALSE(editor->SaveBulletin(true));
    EXPECT_EQ(proposed, (QStringLiteral("Copy of ") + longTitle).left(250));
    EXPECT_EQ(proposed.size(), 250);
    answerName(QString());
    EXPECT_FALSE(editor->SaveBulletin(true));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You must enter a title for this Bulletin")});
    answerer().clear();
    answerer().answer(int(services::vbNo));
    answerName(QStringLiteral("Taken"));
    EXPECT_FALSE(editor->SaveBulletin(true));
    EXPECT_EQ(original->Title(), longTitle);
    EXPECT_EQ(stored().size(), 2);

    // A new name: a new row; the window now edits the copy and says so.
    answerer().clear();
    answerName(QStringLiteral("Late news"));
    EXPECT_TRUE(editor->SaveBulletin(true));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("A copy of this bulletin has been saved as\n\n'Late news'")});
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(editor->txtItemTitle->text(), QStringLiteral("Late news"));
    EXPECT_EQ(original->Title(), QStringLiteral("Late news"));
    EXPECT_FALSE(original->IsEdited());
    const int32_t index = int32_t(run->window->mfrmOpenWindows.indexOf(QPointer<QWidget>(editor)));
    ASSERT_GT(index, 0);
    EXPECT_EQ(run->window->cmdOpenItem.value(index)->toolTip(), QStringLiteral("Late news"));

    // Refused by the database: no confirmation, False.
    refuseNewRows();
    answerer().clear();
    answerName(QStringLiteral("Refused copy"));
    EXPECT_FALSE(editor->SaveBulletin(true));
    for (const QString &prompt : prompts())
        EXPECT_FALSE(prompt.startsWith(QStringLiteral("A copy of this bulletin"))) << prompt.toStdString();
    EXPECT_EQ(stored().size(), 3);
}

TEST_P(frmBulletinEditorSaving, ALockedBulletinIsSavedOnlyAsAConfirmedCopy)
{
    auto locked = storedBulletin(QStringLiteral("Morning Template"));
    ASSERT_TRUE(news().SetBulletinLock(locked->Reference(), true));
    locked = news().GetBulletin(locked->Reference());
    ASSERT_TRUE(locked->Locked());
    // The offer on loading declined.
    answerer().answer(int(services::vbNo));
    frmBulletinEditor *editor = open(locked);
    ASSERT_TRUE(editor);

    // Declined, then confirmed and cancelled in the chooser: nothing stored.
    answerer().clear();
    answerer().answer(int(services::vbNo));
    EXPECT_FALSE(editor->SaveBulletin(false));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("This Bulletin is Locked so cannot be overwritten - do you want "
                                                    "to save a copy of it instead?")});
    answerer().answer(int(services::vbYes));
    testwindows::whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *w) { w->cmdCancel_Click(); });
    EXPECT_FALSE(editor->SaveBulletin(false));
    EXPECT_TRUE(locked->Locked());
    EXPECT_EQ(stored().size(), 1);

    // Confirmed: saved as a new unlocked bulletin; the template stays.
    answerer().answer(int(services::vbYes));
    testwindows::whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *w) {
        w->txtItemTitle->setText(QStringLiteral("Morning news"));
        w->cmdOK_Click();
    });
    const int32_t templateReference = locked->Reference();
    EXPECT_TRUE(editor->SaveBulletin(false));
    EXPECT_FALSE(locked->Locked());
    EXPECT_NE(locked->Reference(), templateReference);
    EXPECT_EQ(stored(), (QStringList{QString::number(templateReference) + QStringLiteral(" Morning Template"),
                                     QString::number(locked->Reference()) + QStringLiteral(" Morning news")}));
    EXPECT_TRUE(news().IsNewsItemLocked(newscore::nitBulletin, templateReference));
}

NEWSROOM_ON_BOTH_ENGINES(frmBulletinEditorSaving);

} // namespace
