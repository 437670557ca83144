// The news item picker over the main window: the kind asked for is the only
// kind listed; OK, a double-click, Cancel, Esc and the close box; the layout
// at the smallest size.
#include "StoryWindowFixture.h"
#include "frmSelectNewsItem.h"

#include "forms/ModalShow.h"
#include "widgets/windows/WindowPlacement.h"

#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/StoryListRow.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <array>
#include <functional>

using namespace storytest;
using desk::frmSelectNewsItem;

namespace {

// Runs the picker without a blocking dialog loop. SetUp swaps in a modal shower that shows the
// window, lets the test's act work on it and hands back the dialog's result, so SelectNewsItem
// returns as if a person had answered. A test sets act before it calls SelectNewsItem and reads
// shownKinds and stillShown afterwards.
class frmSelectNewsItemPicker : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would carry on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The shower captures this fixture, so the previous one is kept and must be put back
        // before the fixture goes away.
        m_previous = desk::setModalShower([this](QDialog &dialog) {
            auto *picker = dynamic_cast<frmSelectNewsItem *>(&dialog);
            EXPECT_NE(picker, nullptr);
            if (!picker)
                return int(QDialog::Rejected);
            // Events are processed once so the window is laid out before act measures cells or
            // clicks in it.
            dialog.show();
            QCoreApplication::processEvents();
            // The order is stories, audio, bulletins. It is read before act runs, so it shows how
            // the picker was opened.
            shownKinds = {picker->ctlItems->DisplayStories(), picker->ctlItems->DisplayAudio(),
                          picker->ctlItems->DisplayBulletins()};
            if (act)
                act(*picker);
            // Must be read before hide(), otherwise it could not tell whether the picker closed
            // itself in answer to act.
            stillShown = picker->isVisible();
            dialog.hide();
            return dialog.result();
        });
        category = audioCategory();
        // Carts outside the person's own area get no audio item of their own.
        user().CartRights().setPersonalArea(9100, 9199);
    }
    void TearDown() override
    {
        // The shower goes back first, while the base fixture is still whole.
        desk::setModalShower(std::move(m_previous));
        StoryWindowTest::TearDown();
    }

    // The list row showing the item, -1 for none.
    static int rowOf(const frmSelectNewsItem &picker, int32_t reference)
    {
        const auto *model = picker.ctlItems->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, newscore::colReference).data(newscore::StoryListModel::ReferenceRole).toInt() ==
                reference)
                return row;
        return -1;
    }
    // A missing item is recorded as a failure but does not stop the test, so the row is raised
    // from -1 to 0 to keep the index request in range.
    static QModelIndex cellOf(const frmSelectNewsItem &picker, int32_t reference)
    {
        const int row = rowOf(picker, reference);
        EXPECT_GE(row, 0) << "item " << reference << " is not listed";
        return picker.ctlItems->model()->index(std::max(row, 0), newscore::colTitle);
    }

    std::function<void(frmSelectNewsItem &)> act;
    std::array<bool, 3> shownKinds{};
    bool stillShown = false;
    int16_t category = 0;

private:
    desk::ModalShower m_previous;
};

TEST_F(frmSelectNewsItemPicker, AskingForAudioItemsListsOnlyAudioItemsAndADoubleClickChoosesTheRow)
{
    cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    cartWithAudio(QStringLiteral("9302"), QStringLiteral("Ferry"));
    audioItem(QStringLiteral("Mayor interview"), QStringLiteral("9301"));
    const int32_t ferry = audioItem(QStringLiteral("Ferry skipper"), QStringLiteral("9302"));
    story(QStringLiteral("A story is never offered"));

    bool onlyAudioNodes = true;
    act = [&](frmSelectNewsItem &picker) {
        // The iterator visits nodes at every depth, so one story or bulletin node nested under
        // another is enough to clear the flag.
        for (QTreeWidgetItemIterator it(picker.ctlItems->treeCategories); *it; ++it) {
            const QString key = (*it)->data(0, newscore::uStoryList::kNodeKeyRole).toString();
            onlyAudioNodes = onlyAudioNodes && key.startsWith(QLatin1Char('a'), Qt::CaseInsensitive);
        }
        QTableView *grid = picker.ctlItems->grdItems;
        const QModelIndex cell = cellOf(picker, ferry);
        // The row may lie outside the visible part of the grid, where a click at its rectangle
        // would miss the viewport.
        grid->scrollTo(cell);
        // Item views take their mouse events on the viewport, and visualRect answers in viewport
        // coordinates, so the click goes there and not to the grid.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    };
    EXPECT_EQ(frmSelectNewsItem::SelectNewsItem(newscore::nitAudio, category), ferry);
    EXPECT_EQ(shownKinds, (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(onlyAudioNodes);
    // Nothing but the double-click was done in act, so a hidden window here means the double-click
    // closed it as OK would.
    EXPECT_FALSE(stillShown);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
}

TEST_F(frmSelectNewsItemPicker, OkWithoutASelectionWarnsAndStaysThenOkWithARowAnswersIt)
{
    cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    const int32_t mayor = audioItem(QStringLiteral("Mayor interview"), QStringLiteral("9301"));
    bool openAfterWarning = false;
    act = [&](frmSelectNewsItem &picker) {
        // Clears the current row, so the first OK meets an empty selection whatever the list had
        // picked for itself on opening.
        picker.ctlItems->grdItems->setCurrentIndex({});
        picker.cmdOK->click();
        openAfterWarning = picker.isVisible();
        picker.ctlItems->grdItems->setCurrentIndex(cellOf(picker, mayor));
        picker.cmdOK->click();
    };
    EXPECT_EQ(frmSelectNewsItem::SelectNewsItem(newscore::nitAudio, category), mayor);
    EXPECT_TRUE(openAfterWarning);
    // Exactly one box for two clicks on OK: the second, with a row chosen, must not warn again.
    ASSERT_EQ(prompts(), QStringList{QStringLiteral("You must select an Item!")});
    const auto box = run.answerer().shown(QStringLiteral("msgbox")).first();
    EXPECT_EQ(box.style, services::vbExclamation | services::vbOKOnly);
}

// One way of leaving the picker without an answer. The name becomes part of the test's name, so it
// must hold letters and digits only.
struct CancelCase {
    const char *name;
    std::function<void(frmSelectNewsItem &)> close;
};

// GoogleTest finds this by overload and prints the name where it would otherwise dump the bytes of
// the struct.
void PrintTo(const CancelCase &c, std::ostream *os) { *os << c.name; }

class PickerCancelled : public frmSelectNewsItemPicker, public ::testing::WithParamInterface<CancelCase> {};

const CancelCase kCancels[] = {
    {"CancelButton", [](frmSelectNewsItem &picker) { picker.cmdCancel->click(); }},
    {"EscKey", [](frmSelectNewsItem &picker) { QTest::keyClick(&picker, Qt::Key_Escape); }},
    {"CloseBox",
     [](frmSelectNewsItem &picker) {
         // QWidget::close() would hide the window itself once the event is accepted. Sending the
         // bare event leaves the hiding to the picker's own handling, which stillShown then
         // checks.
         QCloseEvent close;
         QCoreApplication::sendEvent(&picker, &close);
         // The close box hides the window and leaves its unloading to the caller.
         EXPECT_TRUE(picker.Loaded());
     }},
};

INSTANTIATE_TEST_SUITE_P(frmSelectNewsItemCancel, PickerCancelled, ::testing::ValuesIn(kCancels),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(PickerCancelled, AnswersNothingEvenWithARowSelected)
{
    cartWithAudio(QStringLiteral("9301"), QStringLiteral("Mayor"));
    const int32_t mayor = audioItem(QStringLiteral("Mayor interview"), QStringLiteral("9301"));
    // Becomes null if the picker is deleted, so the Loaded() call after SelectNewsItem has
    // returned is made only on a live object.
    QPointer<frmSelectNewsItem> shown;
    act = [&](frmSelectNewsItem &picker) {
        shown = &picker;
        // With a valid row selected, an answer of 0 can come only from the cancelling and not from
        // an empty selection.
        picker.ctlItems->grdItems->setCurrentIndex(cellOf(picker, mayor));
        GetParam().close(picker);
    };
    EXPECT_EQ(frmSelectNewsItem::SelectNewsItem(newscore::nitAudio, category), 0);
    EXPECT_FALSE(stillShown);
    // Unloaded before the answer came back.
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->Loaded());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST(frmSelectNewsItemLayout, ButtonsSitBottomRightAndTheListTakesTheRest)
{
    // At 5000 by 4500 the Cancel button starts at 5000 - 180 - 1215 = 3605 across and 4005 down,
    // and OK sits 60 to its left at 2330. The list starts at 120, 120 and gets 4760 by 3825, which
    // leaves a gap of 60 above the buttons.
    const frmSelectNewsItem::Layout at = frmSelectNewsItem::LayOut(frmSelectNewsItem::kMinimumWidth,
                                                                 frmSelectNewsItem::kMinimumHeight);
    EXPECT_EQ(at.cmdCancel, (frmSelectNewsItem::Rect{5000 - 180 - 1215, 4500 - 120 - 375, 1215, 375}));
    EXPECT_EQ(at.cmdOK, (frmSelectNewsItem::Rect{5000 - 180 - 1215 - 60 - 1215, 4500 - 120 - 375, 1215, 375}));
    EXPECT_EQ(at.ctlItems, (frmSelectNewsItem::Rect{120, 120, 5000 - 240, 4500 - 120 - 375 - 60 - 120}));
    EXPECT_GT(at.ctlItems.height, 0);
    // Too small for anything (a minimised window): nothing negative.
    const frmSelectNewsItem::Layout tiny = frmSelectNewsItem::LayOut(100, 200);
    EXPECT_EQ(tiny.ctlItems.width, 0);
    EXPECT_EQ(tiny.ctlItems.height, 0);
}

TEST_F(frmSelectNewsItemPicker, TheWindowKeepsItsSmallestSizeAndLaysTheListOutInIt)
{
    act = [&](frmSelectNewsItem &picker) {
        // Far below the minimum on purpose: the window has to refuse the size, and the list must
        // still end above the buttons.
        picker.resize(10, 10);
        QCoreApplication::processEvents();
        // The minimum is kept in twips while Qt measures in pixels, so it is converted for this
        // window before comparing.
        EXPECT_GE(picker.width(), ql::twips(&picker, frmSelectNewsItem::kMinimumWidth));
        EXPECT_GE(picker.height(), ql::twips(&picker, frmSelectNewsItem::kMinimumHeight));
        EXPECT_GT(picker.ctlItems->height(), 0);
        EXPECT_LT(picker.ctlItems->geometry().bottom(), picker.cmdOK->geometry().top());
        EXPECT_LT(picker.cmdOK->geometry().right(), picker.cmdCancel->geometry().left());
        picker.cmdCancel->click();
    };
    EXPECT_EQ(frmSelectNewsItem::SelectNewsItem(newscore::nitAudio, category), 0);
}

} // namespace
