// The bulletin control's title box: typing renames the held bulletin, the
// list is read afresh when it opens, and choosing a title switches bulletins
// after the save question.

#include "BulletinTestSupport.h"

#include "services/Interaction.h"

#include <QLineEdit>
#include <QTest>

using namespace bulletintest;

// Types into, opens and chooses from the title box of a control connected to a database, then
// compares the box, the held bulletin and the stored titles. Typed text reaches the held bulletin
// at once but the database only on a save, so a switch has unsaved changes to settle first; the
// answerer replies to that question in the user's place. choose() relies on openList(), because
// the titles are read when the list opens. Tests that make the database refuse work undo this
// before they end.
class uBulletinTitleTest : public BulletinFixture {
protected:
    // Opens and closes the title list, as the user's click on its arrow does.
    void openList()
    {
        control->comboTitle->showPopup();
        control->comboTitle->hidePopup();
    }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < control->comboTitle->count(); ++i)
            texts << control->comboTitle->itemText(i);
        return texts;
    }
    // Chooses the entry of that title, as a click in the open list does.
    void choose(const QString &title)
    {
        openList();
        const int index = control->comboTitle->findText(title, Qt::MatchExactly);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_GE(index, 0) << title.toStdString();
        control->comboTitle->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // it is sent by hand.
        emit control->comboTitle->activated(index);
    }
};

TEST_P(uBulletinTitleTest, TypingRenamesTheBulletinAndTheSameTitleChangesNothing)
{
    auto held = saveBulletin("Morning news");
    control->setBulletin(held);
    EventRecorder events(control.get());
    // End clears any selection and moves behind the title, so the next key adds to the text and
    // does not replace it.
    QTest::keyClick(control->comboTitle->lineEdit(), Qt::Key_End);
    QTest::keyClicks(control->comboTitle->lineEdit(), "!");
    EXPECT_EQ(held->Title(), "Morning news!");
    EXPECT_TRUE(held->IsEdited());
    EXPECT_TRUE(control->toolButton("save")->isEnabled());
    EXPECT_EQ(events.take(), QStringList({"BulletinEdited(true)"}));

    held->setEdited(false);
    events.take();
    // Sent by hand, since a real key would change the text and could not give the title already
    // held.
    emit control->comboTitle->lineEdit()->textEdited("Morning news!");
    EXPECT_FALSE(held->IsEdited());
    EXPECT_TRUE(events.take().isEmpty());
}

TEST_P(uBulletinTitleTest, OpeningTheListKeepsTheTypedTextAndListsTitlesInTextOrderWithNullEmpty)
{
    const int32_t charlie = saveBulletin("charlie")->Reference();
    saveBulletin("Bravo");
    auto nameless = saveBulletin("alpha");
    saveBulletin("delta");
    ASSERT_TRUE(db().exec(R"(UPDATE "Bulletins" SET "Title" = NULL WHERE "Reference" = ?)", {nameless->Reference()}));
    // A second Bravo: equal titles are both listed. It appears under this stored title, because
    // the one typed below is not saved.
    auto held = saveBulletin("Bravo");
    control->setBulletin(held);
    control->comboTitle->lineEdit()->selectAll();
    QTest::keyClicks(control->comboTitle->lineEdit(), "No such bulletin");
    openList();
    EXPECT_EQ(control->comboTitle->currentText(), "No such bulletin");
    EXPECT_EQ(held->Title(), "No such bulletin");
    QStringList titles = entries();
    ASSERT_EQ(titles.size(), 5);
    EXPECT_EQ(titles.count(QString()), 1) << "the nameless bulletin is listed with an empty text";
    // Database engines differ in whether NULL sorts first or last, so the empty entry is taken out
    // before the order is compared.
    titles.removeAll(QString());
    EXPECT_EQ(titles, QStringList({"Bravo", "Bravo", "charlie", "delta"}));
    // Each entry carries its bulletin's reference, which tells equal titles apart.
    EXPECT_EQ(control->comboTitle->itemData(control->comboTitle->findText("charlie")).toInt(), charlie);
    EXPECT_TRUE(messages().isEmpty());
}

// A title typed after the list was filled is not completed to the title of
// another bulletin that starts alike: the box and the held bulletin agree.
TEST_P(uBulletinTitleTest, ATypedTitleIsNotCompletedToAnotherBulletinsTitle)
{
    saveBulletin("Evening news");
    auto held = saveBulletin("Morning news");
    control->setBulletin(held);
    openList();
    // Without this entry there would be nothing to complete to, and the test would prove nothing.
    ASSERT_GE(control->comboTitle->findText("Evening news"), 0);
    // Completion works only in the focused box of an active window.
    control->show();
    control->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control.get()));
    control->comboTitle->lineEdit()->setFocus();
    control->comboTitle->lineEdit()->selectAll();
    QTest::keyClicks(control->comboTitle->lineEdit(), "Eve");
    EXPECT_EQ(control->comboTitle->currentText(), "Eve");
    EXPECT_EQ(held->Title(), "Eve");
}

TEST_P(uBulletinTitleTest, ATitleListThatCannotBeReadIsReportedOnceAndKeepsTheTypedText)
{
    control->setBulletin(saveBulletin("Morning news"));
    control->comboTitle->lineEdit()->selectAll();
    QTest::keyClicks(control->comboTitle->lineEdit(), "Typed");
    // With the table gone under this name, the query for the titles fails.
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Bulletins" RENAME TO "BulletinsGone")"));
    openList();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().value(0).contains("uBulletin:comboTitle_DropDown")) << messages().join("").toStdString();
    EXPECT_EQ(control->comboTitle->currentText(), "Typed");
    // The loading state must end after a failure too.
    EXPECT_FALSE(control->IsLoadingBulletin());
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "BulletinsGone" RENAME TO "Bulletins")"));
}

struct SwitchCase {
    const char *name;
    int answer;
    bool saveFails;
    bool loaded;        // the chosen bulletin is shown
    const char *stored; // the held bulletin's title in the database afterwards
};

TEST_P(uBulletinTitleTest, ChoosingATitleOfAnUneditedBulletinLoadsItWithoutAQuestion)
{
    auto chosen = saveBulletin("Evening news", {story("Lead"), advert(30)});
    control->setBulletin(saveBulletin("Morning news"));
    choose("Evening news");
    EXPECT_TRUE(m_answerer->shown("msgbox").isEmpty());
    // Compared by reference, since the control reads its own copy of the chosen bulletin.
    EXPECT_EQ(control->Bulletin()->Reference(), chosen->Reference());
    EXPECT_EQ(control->comboTitle->currentText(), "Evening news");
    EXPECT_EQ(control->lvwItems->topLevelItemCount(), 2);
}

TEST_P(uBulletinTitleTest, TheSaveQuestionOnASwitchEndsAsAnswered)
{
    // Cancel and a failed save both stay with the edited bulletin. No and Yes both switch, and
    // only Yes stores the added text.
    const SwitchCase cases[] = {
        {"Cancel", services::vbCancel, false, false, "Morning news"},
        {"No", services::vbNo, false, true, "Morning news"},
        {"YesButTheSaveFails", services::vbYes, true, false, "Morning news"},
        {"Yes", services::vbYes, false, true, "Morning news, late"},
    };
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one database, so the case name keeps each chosen title unique for
        // findText().
        auto chosen = saveBulletin(QStringLiteral("Evening news %1").arg(c.name));
        auto held = saveBulletin("Morning news");
        control->setBulletin(held);
        QTest::keyClick(control->comboTitle->lineEdit(), Qt::Key_End);
        QTest::keyClicks(control->comboTitle->lineEdit(), ", late");
        ASSERT_TRUE(held->IsEdited());
        // Only now, as the bulletins above had to be saved first.
        if (c.saveFails)
            refuseStatements("UPDATE", "Bulletins");
        m_answerer->clear();
        m_answerer->answer(c.answer);

        choose(chosen->Title());
        const auto shown = m_answerer->shown("msgbox");
        ASSERT_GE(shown.size(), 1);
        EXPECT_EQ(shown.first().prompt, "Do you want to save the current bulletin?");
        // The lowest three bits of a message box style hold its set of buttons; the mask drops the
        // icon and other flags.
        EXPECT_EQ(shown.first().style & 7, services::vbYesNoCancel);
        EXPECT_EQ(shown.size(), c.saveFails ? 2 : 1) << "a failed save shows the save's own report";

        if (c.loaded) {
            EXPECT_EQ(control->Bulletin()->Reference(), chosen->Reference());
            EXPECT_EQ(control->comboTitle->currentText(), chosen->Title());
        } else {
            EXPECT_EQ(control->Bulletin(), held);
            EXPECT_TRUE(held->IsEdited());
            // Choosing had already put the other title in the box, so staying means putting the
            // typed one back.
            EXPECT_EQ(control->comboTitle->currentText(), "Morning news, late");
        }
        EXPECT_EQ(held->Title(), "Morning news, late") << "never renamed to the chosen title";
        EXPECT_EQ(column(R"(SELECT "Title" FROM "Bulletins" WHERE "Reference" = ?)", {held->Reference()}),
                  QStringList({QString::fromUtf8(c.stored)}));
        // Lets the next round save again. The server engine wants the table named when a trigger
        // is dropped, the other does not.
        if (c.saveFails)
            ASSERT_TRUE(db().exec(isServer() ? R"(DROP TRIGGER "refuse_UPDATE_Bulletins" ON "Bulletins")"
                                             : R"(DROP TRIGGER "refuse_UPDATE_Bulletins")"));
    }
}

NEWSROOM_ON_BOTH_ENGINES(uBulletinTitleTest);
