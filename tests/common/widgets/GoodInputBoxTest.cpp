#include "widgets/windows/GoodInputBox.h"

#include "WindowDriver.h"
#include "services/Interaction.h"
#include "widgets/windows/frmGoodInputBox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ql::frmGoodInputBox;
using testwindows::whenShown;

class GoodInputBoxTest : public ::testing::TestWithParam<bool> {
protected:
    bool modal() const { return GetParam(); }
};

TEST_P(GoodInputBoxTest, TextModeKeepsALongDefaultWholeAndLimitsWhatIsTyped)
{
    struct Case {
        int32_t maxLength;
        const char *defaultText;
        const char *typed;
        int backspaces;
        const char *typedAfter;
        const char *answer;
    };
    const Case cases[] = {
        {0, "", "A title of forty characters, give or ta", 0, "", "A title of forty characters, give or ta"},
        {5, "", "Breaking", 0, "", "Break"},
        {5, "Longer default", "x", 1, "yz", "Longer defaul"},
    };
    for (const Case &c : cases) {
        bool sawWindow = false;
        whenShown<frmGoodInputBox>([&](frmGoodInputBox *box) {
            sawWindow = true;
            EXPECT_EQ(box->isModal(), modal());
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(box->Text1->isVisible());
            EXPECT_FALSE(box->listMultiNonSel->isVisible());
            EXPECT_EQ(box->Text1->text(), QString::fromLatin1(c.defaultText));
            box->Text1->setFocus();
            box->Text1->end(false);
            QTest::keyClicks(box->Text1, QString::fromLatin1(c.typed));
            for (int i = 0; i < c.backspaces; ++i)
                QTest::keyClick(box->Text1, Qt::Key_Backspace);
            QTest::keyClicks(box->Text1, QString::fromLatin1(c.typedAfter));
            QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        });
        QString text = QStringLiteral("unchanged");
        const bool cancelled = ql::GoodInputBox(QStringLiteral("Title:"), QStringLiteral("Story"),
                                                QString::fromLatin1(c.defaultText), c.maxLength, text, nullptr, {},
                                                modal());
        EXPECT_TRUE(sawWindow);
        EXPECT_FALSE(cancelled) << c.defaultText;
        EXPECT_EQ(text, QString::fromLatin1(c.answer)) << c.maxLength << " " << c.defaultText;
        EXPECT_EQ(testwindows::visibleWindow<frmGoodInputBox>(), nullptr);
    }
}

TEST_P(GoodInputBoxTest, PasswordTitleAndPromptAndTheCloseBox)
{
    whenShown<frmGoodInputBox>([](frmGoodInputBox *box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Log in"));
        EXPECT_EQ(box->lblCaption->text(), QStringLiteral("Password:"));
        EXPECT_EQ(box->Text1->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->Text1->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box->Text1),
                  int(u'#'));
        QTest::keyClicks(box->Text1, QStringLiteral("secret"));
        box->close();
    });
    QString text = QStringLiteral("unchanged");
    EXPECT_TRUE(ql::GoodInputBox(QStringLiteral("  Password:  "), QStringLiteral("  Log in "), {}, 0, text, nullptr,
                                 QStringLiteral("#*"), modal()));
    EXPECT_EQ(text, QString());

    whenShown<frmGoodInputBox>([](frmGoodInputBox *box) {
        EXPECT_EQ(box->Text1->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(box->cmdCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(ql::GoodInputBox(QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Ann"), 0, text,
                                 nullptr, {}, modal()));
    EXPECT_EQ(text, QString());
}

TEST_P(GoodInputBoxTest, ListModeCountsLikeItsArrayAndPreselectsTheDefault)
{
    struct Case {
        int lowerBound;
        int16_t defaultIndex;
        int selectedRow; // -1: nothing selected
        int16_t answer;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {0, 2, 2, 2},  {0, -1, -1, -1}, {0, 3, -1, -1},
        {1, 3, 2, 3},   {1, 1, 0, 1},  {1, 0, -1, 0},   {1, 4, -1, 0},
    };
    const ql::StringArray items{{QStringLiteral("News"), QStringLiteral("Sport"), QStringLiteral("Weather")}, 0};
    for (const Case &c : cases) {
        ql::StringArray array = items;
        array.LowerBound = c.lowerBound;
        whenShown<frmGoodInputBox>([&](frmGoodInputBox *box) {
            EXPECT_TRUE(box->listMultiNonSel->isVisible());
            EXPECT_FALSE(box->Text1->isVisible());
            EXPECT_EQ(box->listMultiNonSel->count(), 3);
            const QList<QListWidgetItem *> selected = box->listMultiNonSel->selectedItems();
            EXPECT_EQ(selected.isEmpty() ? -1 : box->listMultiNonSel->row(selected.first()), c.selectedRow)
                << c.lowerBound << " " << c.defaultIndex;
            QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        });
        int16_t index = 77;
        EXPECT_FALSE(ql::GoodListInputBox(QStringLiteral("Pick a task"), array, index, QStringLiteral("Tasks"),
                                          nullptr, modal(), c.defaultIndex));
        EXPECT_EQ(index, c.answer) << c.lowerBound << " " << c.defaultIndex;
    }

    whenShown<frmGoodInputBox>([](frmGoodInputBox *box) {
        EXPECT_EQ(box->windowTitle(), services::applicationTitle());
        QListWidgetItem *weather = box->listMultiNonSel->item(2);
        const QPoint at = box->listMultiNonSel->visualItemRect(weather).center();
        // A double-click is a click followed by a second press, as a person makes it.
        QTest::mouseClick(box->listMultiNonSel->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(box->listMultiNonSel->viewport(), Qt::LeftButton, {}, at);
    });
    int16_t index = 77;
    EXPECT_FALSE(ql::GoodListInputBox(QStringLiteral("Pick"), items, index, QString(), nullptr, modal(), 0));
    EXPECT_EQ(index, 2);

    whenShown<frmGoodInputBox>([](frmGoodInputBox *box) { box->close(); });
    EXPECT_TRUE(ql::GoodListInputBox(QStringLiteral("Pick"), items, index, QString(), nullptr, modal(), 1));
    EXPECT_EQ(index, 0);
}

// The owner goes while the box waits (its window closed meanwhile), taking
// the box along: the answer is a Cancel and nothing of either is touched
// afterwards (which the sanitizers check).
TEST_P(GoodInputBoxTest, AnOwnerGoneWhileTheBoxWaitsGivesACancel)
{
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list" : "text");
        auto *owner = new QWidget;
        owner->show();
        const QPointer<QWidget> alive(owner);
        bool sawWindow = false;
        whenShown<frmGoodInputBox>([&](frmGoodInputBox *box) {
            sawWindow = true;
            QTest::keyClicks(box->Text1, QStringLiteral("typed"));
            delete owner;
        });
        bool cancelled = false;
        if (list) {
            int16_t index = 77;
            cancelled = ql::GoodListInputBox(QStringLiteral("Pick"),
                                             ql::StringArray{{QStringLiteral("News"), QStringLiteral("Sport")}, 0},
                                             index, QString(), owner, modal(), 1);
            EXPECT_EQ(index, 0);
        } else {
            QString text = QStringLiteral("unchanged");
            cancelled = ql::GoodInputBox(QStringLiteral("Title:"), QStringLiteral("Story"), QStringLiteral("Ann"), 0,
                                         text, owner, {}, modal());
            EXPECT_EQ(text, QString());
        }
        EXPECT_TRUE(sawWindow);
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(alive);
    }
}

INSTANTIATE_TEST_SUITE_P(ModalAndNot, GoodInputBoxTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Modal" : "NotModal"; });

} // namespace
