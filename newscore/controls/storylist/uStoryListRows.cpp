// The story list's rows and grid: the row formatter fed with what the list
// knows, the read marks, one row re-read after a save, column widths,
// scrolling, counting, and the grid's keys and mouse.

#include "uStoryList.h"

#include "StoryListImages.h"
#include "StoryListModel.h"
#include "StoryRowFormatter.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"

#include "database/Query.h"
#include "directory/DirectoryUser.h"

#include "widgets/ui/UserInterfaceUtility.h"
#include "utility/DateUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/Twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QTreeWidget>

namespace newscore {

namespace {

// The drag starts once the pointer has left this many pixels around the press.
constexpr float kDragDistancePixels = 5;

} // namespace

// Hands the formatter a snapshot of what the list knows now. A setting changed later reaches the
// rows only after another call, so this runs before rows are formatted or read marks are judged;
// only the title's width and font are also kept current elsewhere, by cutTitlesToColumn.
void uStoryList::refreshFormatterContext()
{
    StoryRowContext &c = m_formatter->context();
    c.storyCategories = mclsDatabase ? mclsDatabase->StoryCategories() : nullptr;
    c.storyPriorities = mclsDatabase ? mclsDatabase->StoryPriorities() : nullptr;
    c.audioCategories = mclsDatabase ? mclsDatabase->AudioCategories() : nullptr;
    c.listSortOrder = lListSortOrder;
    c.doubleHeight = m_doubleHeightRows;
    const std::shared_ptr<directory::DirectoryUser> user = mclsCurrentUser;
    c.categoryColours = user && user->Preferences().StoriesListCategoryColours();
    // The closure holds its own share of the user, so the read marks stay answerable even if the
    // list changes users. Without a user the function is empty, and calling an empty std::function
    // throws, so it must be tested first.
    c.storyIsRead = user ? std::function<bool(int32_t)>([user](int32_t reference) {
        return user->Preferences().StoryIsRead(reference);
    })
                         : std::function<bool(int32_t)>();
    c.readMarkAgeSeconds = lReadMarkAgeSeconds;
    // The raw db pointer goes stale when the database object is destroyed. The QPointer turns null
    // at that moment, and the && then keeps db from being touched.
    const QPointer<QObject> database = m_databaseObject;
    cNewsDB *const db = mclsDatabase;
    c.inCaptureRange = [database, db](const QString &cart) { return database && db->AudioInCaptureAudioRange(cart); };
    c.highlightColour = mclsDatabase && mclsDatabase->Settings() ? mclsDatabase->Settings()->StoryHighlightFont().Colour : 0;
    c.titleFont = font();
    c.titleWidthPixels = titleCutWidth();
    c.locale = locale();
    // Taken once here, so that all rows formatted from this context are measured against the same
    // moment.
    c.nowLocal = ql::localOleToDateTime(ql::dateUtility().CurrentDateTime());
    c.zone = services::localZone();
}

// The room for title text: the column less a margin of 120 twips, which is 8 pixels at 96 dpi, so
// a column of 300 pixels cuts at 292. A column narrower than the margin gives 0, not a negative
// width.
int uStoryList::titleCutWidth() const
{
    return std::max(0, grdItems->columnWidth(colTitle) - ql::twipsToPixels(120, logicalDpiX()));
}

void uStoryList::cutTitlesToColumn()
{
    // A layout pass may come before the formatter exists; there is nothing to cut then.
    if (!m_formatter)
        return;
    StoryRowContext &c = m_formatter->context();
    const int width = titleCutWidth();
    // Cutting goes through the rows, so it is skipped unless the width or the font differs from
    // the one the context holds.
    if (width == c.titleWidthPixels && c.titleFont == font())
        return;
    // The context takes the new values before the rows are cut, since CutTitle is run by the
    // formatter that owns it.
    c.titleWidthPixels = width;
    c.titleFont = font();
    m_model->cutTitles([this](StoryListRow &row) { return m_formatter->CutTitle(row); });
}

// Expects a context already brought up to date by refreshFormatterContext. The icon comes second
// because it is looked up by the key and picture that Format puts in the row.
StoryListRow uStoryList::formatRow(const StoryListRecord &record)
{
    StoryListRow row = m_formatter->Format(record);
    fillIcon(row);
    return row;
}

void uStoryList::fillIcon(StoryListRow &row)
{
    row.icon = m_images->cellPicture(row.iconKey, row.picture);
}

// Re-judges only the bold type of the rows already loaded, without reading the items again. With
// no user there are no read marks, and the rows keep the weight they have.
void uStoryList::UpdateStoriesReadDisplay()
{
    if (!mclsCurrentUser)
        return;
    refreshFormatterContext();
    // The earlier value is put back at the end, so a call made during a larger update does not end
    // that update's quiet period.
    const bool wasUpdating = bUpdatingList;
    bUpdatingList = true;
    grdItems->setUpdatesEnabled(false);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex at = m_model->index(row, colDateSerial);
        const QDateTime moment = at.data(StoryListModel::MomentRole).toDateTime();
        const int32_t reference = m_model->index(row, colReference).data(StoryListModel::ReferenceRole).toInt();
        // A row without a valid date cannot be aged against the read mark limit; it counts as read
        // and is not bold.
        const bool read = moment.isValid() ? m_formatter->ItemHasBeenRead(reference, moment) : true;
        m_model->setTitleBold(row, !read);
    }
    grdItems->setUpdatesEnabled(true);
    bUpdatingList = wasUpdating;
}

// Row counts from 1, as rowOfReference returns it, so Row 1 is model row 0. A Row of 0 or past the
// end replaces nothing, but the selection and the change stamps are still handled.
void uStoryList::RefreshItemRow(int32_t Reference, int32_t Row)
{
    if (!mclsDatabase || Reference <= 0)
        return;
    const QModelIndex current = grdItems->currentIndex();
    grdItems->setUpdatesEnabled(false);
    // Covers an exception while the item is read or formatted: without it the grid would stay
    // frozen with painting off. The normal path dismisses it and takes the same steps itself,
    // because the preview must follow them.
    auto restore = qScopeGuard([&] {
        bUpdatingList = false;
        if (current.isValid())
            grdItems->selectRow(current.row());
        grdItems->setUpdatesEnabled(true);
    });
    std::optional<database::Query> record;
    switch (m_selectedCategoryType) {
    case nitStory:
        record = mclsDatabase->GetStoryDisplayRS(Reference);
        break;
    case nitAudio:
        record = mclsDatabase->GetAudioDisplayRS(Reference);
        break;
    case nitBulletin:
        record = mclsDatabase->GetBulletinDisplayRS(Reference);
        break;
    default:
        break;
    }
    // The one-item readings stand on their row already.
    if (record && Row >= 1 && Row <= m_model->rowCount()) {
        refreshFormatterContext();
        m_model->setRow(Row - 1, formatRow(StoryListRecordReader(m_selectedCategoryType).read(*record)));
    }
    // Lets go of the query before the preview below, which may read from the database itself.
    record.reset();
    restore.dismiss();
    bUpdatingList = false;
    if (current.isValid())
        grdItems->selectRow(current.row());
    grdItems->setUpdatesEnabled(true);
    // Selecting the row that is already current moves no cell, so the preview would keep the old
    // text; it is asked for directly. This must come after bUpdatingList is cleared, because
    // grdItems_EnterCell returns at once while it is set.
    if (current.isValid())
        grdItems_EnterCell();

    // A save refreshed in place never moves its own kind's highest reference;
    // a kind whose highest reference moved meanwhile keeps its old stamp and
    // reference, so that the next poll refreshes the list and announces it.
    recordChangeStamps(nullptr);
}

// Fixes the icon, date and cart columns and gives the title what is left. With a viewport of 400
// pixels, a date column of 80 and a cart column of 60, the title gets 400 - 18 - 80 - 60 = 242.
// The hidden columns still carry data, such as the reference that other methods read by row.
void uStoryList::SetColumnWidths()
{
    const double dpi = logicalDpiX();
    grdItems->setColumnHidden(colReference, true);
    grdItems->setColumnHidden(colCut, true);
    grdItems->setColumnHidden(colDateSerial, true);
    grdItems->setColumnHidden(colDate, m_doubleHeightRows);
    grdItems->setColumnWidth(colIcon, 18);
    // The widths of the system font the list was drawn for, widened when
    // this font's dates or carts would not fit.
    if (!m_measuredColumns || m_measuredColumns->font != font() || m_measuredColumns->locale != locale()) {
        // Measured again only for a new font or locale, since this method runs at each resize of
        // the viewport.
        const QFontMetrics metrics(font());
        MeasuredColumns measured{font(), locale()};
        // A date cell may show digits or a weekday name; the wider of the two forms counts.
        measured.longestDate = std::max(
            metrics.horizontalAdvance(QStringLiteral("00/00 00:00")),
            metrics.horizontalAdvance(locale().toString(QDate(2024, 1, 3), QStringLiteral("ddd")) + QStringLiteral(" 00:00")));
        measured.carts = metrics.horizontalAdvance(QStringLiteral("00 carts"));
        m_measuredColumns = std::move(measured);
    }
    // Double-height rows hide the date column, so its width counts as 0 and goes to the title.
    const int dateWidth =
        m_doubleHeightRows ? 0 : std::max(ql::twipsToPixels(1000, dpi), m_measuredColumns->longestDate + 10);
    if (!m_doubleHeightRows)
        grdItems->setColumnWidth(colDate, dateWidth);
    const int cartWidth = std::max(ql::twipsToPixels(895, dpi), m_measuredColumns->carts + 10);
    grdItems->setColumnWidth(colCart, cartWidth);
    // The viewport already leaves out the grid's borders and scroll bar.
    const int rest = grdItems->viewport()->width() - 18 - dateWidth - cartWidth;
    // In a viewport narrower than the other columns the remainder is negative; the title then gets
    // 0.
    grdItems->setColumnWidth(colTitle, std::max(0, rest));
}

void uStoryList::ScrollToTop()
{
    if (m_model->rowCount() >= 1)
        grdItems->scrollToTop();
}

void uStoryList::ScrollToBottom()
{
    if (m_model->rowCount() >= 1)
        grdItems->scrollToBottom();
}

int32_t uStoryList::NumberItems() const
{
    return m_model->rowCount();
}

// --- Grid input ---

void uStoryList::grdItems_DblClick()
{
    guarded("grdItems_DblClick", [this] { mnuOpen_Click(); });
}

// Returns true for a key it has used, which makes eventFilter keep it from the table.
bool uStoryList::grdItems_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys on the numeric pad carry an extra flag that would defeat the exact comparisons below,
    // such as Delete with no modifier.
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        guarded("grdItems_KeyDown", [this] { mnuOpen_Click(); });
        return true;
    }
    // The row menu by keyboard, as the desktop opens any context menu.
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        guarded("grdItems_KeyDown", [this] { ShowRowMenuAtCurrentRow(); });
        return true;
    }
    // Only the bare key deletes; with Shift or Ctrl held it goes on to the table.
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        guarded("grdItems_KeyDown", [this] { DeleteCurrentRow(); });
        return true;
    }
    return false;
}

// Selects the row under the pointer for whichever button was pressed. The left button only arms a
// drag, which grdItems_MouseMove starts later; the right button brings m_selectedReference and the
// preview in line with the row.
void uStoryList::grdItems_MouseDown(Qt::MouseButton button, const QPoint &position)
{
    ql::userInterfaceUtility().SelectGridRowAtY(grdItems, position.y(), true);
    if (button == Qt::LeftButton) {
        m_dragPress = position;
        m_dragPending = true;
    } else if (button == Qt::RightButton) {
        grdItems->setFocus();
        grdItems_EnterCell();
    }
}

void uStoryList::grdItems_MouseMove(Qt::MouseButtons buttons, const QPoint &position)
{
    if (!(buttons & Qt::LeftButton) || !m_dragPending)
        return;
    // Within the distance it is still a click: pressed at x = 100, a move to 103 waits and a move
    // to 106 starts the drag.
    if (ql::globalUtility().WithinDistance(position.x(), position.y(), m_dragPress.x(), m_dragPress.y(),
                                           kDragDistancePixels))
        return;
    // The pointer may have crossed into another row by now; the row that was pressed is the one
    // dragged.
    ql::userInterfaceUtility().SelectGridRowAtY(grdItems, m_dragPress.y(), true);
    // Disarmed before the drag begins, so further moves of the same press cannot start another.
    m_dragPending = false;
    m_dragPress = {};
    if (!m_dragInProgress && m_selectedReference > 0) {
        m_dragInProgress = true;
        // The list may be destroyed while the drag runs; the flag is reset only if it still
        // exists.
        const QPointer<uStoryList> alive(this);
        StartItemDrag();
        if (alive)
            m_dragInProgress = false;
    }
}


// Routes the events of the child widgets to the handlers. Returning true ends an event here, so
// the table does no mouse selection of its own; returning false lets the widget act on it as well.
bool uStoryList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtBasicSearch) {
        switch (event->type()) {
        case QEvent::FocusIn:
            txtBasicSearch_GotFocus();
            break;
        case QEvent::FocusOut:
            txtBasicSearch_LostFocus();
            break;
        case QEvent::KeyPress:
            if (txtBasicSearch_KeyPress(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == treeCategories) {
        // On release the tree has already handled the press, so the handler finds the new current
        // category.
        if (event->type() == QEvent::KeyRelease)
            guarded("treeCategories_KeyUp", [this] { treeCategories_KeyUp(); });
        return false;
    }
    if (watched == grdItems) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (grdItems_KeyDown(key->key(), key->modifiers()))
                return true;
        }
        return false;
    }
    // The table's mouse events arrive at its viewport, while its keys arrive at the table itself,
    // hence the two separate checks.
    if (watched == grdItems->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
            // The title column takes what the viewport leaves; the viewport
            // has its new size only now, after the grid's own resize.
            SetColumnWidths();
            break;
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            guarded("grdItems_MouseDown",
                    [&] { grdItems_MouseDown(mouse->button(), mouse->position().toPoint()); });
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            guarded("grdItems_MouseMove",
                    [&] { grdItems_MouseMove(mouse->buttons(), mouse->position().toPoint()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            guarded("grdItems_MouseUp", [&] { grdItems_MouseUp(mouse->button(), false); });
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // Qt sends this in place of the second press, so no drag is armed and the row selected
            // by the first press is the one opened.
            grdItems_DblClick();
            return true;
        default:
            break;
        }
    }
    if (watched == grdItems->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The column titles: the sort order's menu.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The flag tells grdItems_MouseUp that the release came from the column titles and not
        // from a row. Other buttons pass on to the header.
        if (mouse->button() == Qt::RightButton) {
            guarded("grdItems_MouseUp", [&] { grdItems_MouseUp(mouse->button(), true); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace newscore
