// The story list's search bar and fill: the filter made from what the person
// chose, the rows read as they arrive with yields to the event loop, the stop
// button, and the finish that every way out of a fill runs.

#include "uStoryList.h"

#include "StoryListModel.h"
#include "StoryListSearch.h"
#include "StoryPreviewBrowser.h"
#include "StoryRowFormatter.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/ChangeNotices.h"
#include "newscore/storage/ListQuery.h"

#include "config/RegistryUtility.h"
#include "database/Connection.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "services/Clock.h"

#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>

namespace newscore {

namespace {

const QString kStoriesListKey = QStringLiteral("Software\\Quenlow\\Orvella News v4\\Edit\\StoriesList");
constexpr int32_t kGrayText = static_cast<int32_t>(0x80000011);
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008);
// The view is painted at most this often while a fill runs, the first time
// once this long has passed since the fill began (a shorter fill is painted
// once, whole, as the event loop returns).
constexpr qint64 kPaintEveryMs = 250;
constexpr qint64 kFirstPaintAfterMs = 20;

void setBoxLook(QLineEdit *box, bool placeholder)
{
    QFont font = box->font();
    font.setItalic(placeholder);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, ql::oleColourToQColor(placeholder ? kGrayText : kWindowText));
    box->setPalette(palette);
}

} // namespace

int32_t uStoryList::PauseEveryItemCount()
{
    const int64_t value = ql::registryUtility().ReadNumber(config::RegistryRoot::LocalMachine, kStoriesListKey,
                                                           QStringLiteral("PauseEveryItemCount"), 250);
    if (value == 0)
        return 250;
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(value), 32767));
}

// --- Search bar ---

void uStoryList::txtBasicSearch_Change()
{
    const bool enabled = IsSearchText(txtBasicSearch->text());
    comboIn->setEnabled(enabled);
}

void uStoryList::txtBasicSearch_GotFocus()
{
    ql::userInterfaceUtility().SelectAllText(txtBasicSearch);
    if (txtBasicSearch->text() == QLatin1String(kAllItemsText)) {
        setBoxLook(txtBasicSearch, false);
        txtBasicSearch->clear();
    }
}

void uStoryList::txtBasicSearch_LostFocus()
{
    if (txtBasicSearch->text().trimmed().isEmpty()) {
        setBoxLook(txtBasicSearch, true);
        // A text of the box, not a placeholder: the search reads it.
        txtBasicSearch->setText(QLatin1String(kAllItemsText));
    }
}

bool uStoryList::txtBasicSearch_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    hovFind_Click();
    txtBasicSearch->selectAll();
    if (txtBasicSearch->isEnabled())
        txtBasicSearch->setFocus();
    return true;
}

void uStoryList::cmdClearSearchFor_Click()
{
    txtBasicSearch->clear();
    txtBasicSearch_LostFocus();
    hovFind_Click();
}

void uStoryList::hovFind_Click()
{
    guarded("hovFind_Click", [this] {
        if (bUpdatingList)
            bCancelLoad = true;
        else
            UpdateDisplay();
    });
}

void uStoryList::setSearchText(const QString &text)
{
    txtBasicSearch->setText(text);
    txtBasicSearch_LostFocus();
    if (txtBasicSearch->text() != QLatin1String(kAllItemsText))
        setBoxLook(txtBasicSearch, false);
    if (m_fillRunning) {
        // The running fill stops at its next row and the new search runs
        // once it has finished.
        bCancelLoad = true;
        m_updateAfterFill = true;
        return;
    }
    bUpdatingList = false;
    UpdateDisplay();
}

void uStoryList::ResetDisplay()
{
    if (m_fillRunning) {
        bCancelLoad = true;
        comboDateRange->setCurrentIndex(0);
        SetCategory(nitStory, 0, false);
        m_updateAfterFill = true;
        return;
    }
    bUpdatingList = true;
    comboDateRange->setCurrentIndex(0);
    bUpdatingList = false;
    SetCategory(nitStory, 0, true);
}

// --- The fill ---

StoryListQuery uStoryList::buildQuery()
{
    StoryListSearch search;
    search.kind = m_selectedCategoryType;
    search.text = txtBasicSearch->text();
    search.scope = comboIn->currentIndex() >= 0 ? comboIn->currentData().toInt() : 0;
    search.hoursBack = comboDateRange->currentData().toInt();
    search.showAllItems = bShowAllItems;
    search.category = m_selectedCategory;
    if (m_selectedCategory > 0) {
        std::shared_ptr<directory::DirectoryTree> tree = m_selectedCategoryType == nitStory ? mclsDatabase->StoryCategories()
                                                         : m_selectedCategoryType == nitAudio
                                                             ? mclsDatabase->AudioCategories()
                                                             : mclsDatabase->BulletinCategories();
        if (tree)
            search.descendants = CategoryDescendants(tree->FindItem(static_cast<int16_t>(m_selectedCategory)).get());
    }
    if (mclsCurrentUser) {
        search.hasUser = true;
        search.sortPreference = mclsCurrentUser->Preferences().StoryListSortOrder();
        search.useSoundEx = mclsCurrentUser->Preferences().UseSoundEx();
    }
    if (cNewsDBSettings *settings = mclsDatabase->Settings()) {
        search.soundEx.title = settings->SoundExTitle();
        search.soundEx.body = settings->SoundExBody();
        search.soundEx.webTitle = settings->SoundExWebTitle();
        search.soundEx.webSubTitle = settings->SoundExWebSubTitle();
        search.soundEx.webBody = settings->SoundExWebBody();
        search.soundEx.webBodyShort = settings->SoundExWebBodyShort();
        search.soundEx.notes = settings->SoundExNotes();
    }
    search.nowUtc = services::nowUtc();
    return BuildStoryListQuery(search);
}

void uStoryList::beginBusy()
{
    bUpdatingList = true;
    // The Stop button is painted at once, before the grid and the tree are
    // disabled: they are painted with the new rows at the fill's first
    // yield, not once more here with the old ones.
    setBusyPicture(true);
    m_focusInGrid = m_focusInGrid || grdItems->hasFocus();
    grdItems->setEnabled(false);
    treeCategories->setEnabled(false);
    timerUpdateList->stop();
    // An empty preview stays as it is: clearing it lays it out again.
    if (!wbPreview->document()->isEmpty())
        wbPreview->clear();
    if (mclsDatabase && mclsDatabase->Settings())
        mclsDatabase->Settings()->SetupHTMLDoc(wbPreview->document());
    setCursor(Qt::WaitCursor);
}

void uStoryList::UpdateDisplay()
{
    // A direct call during a fill stays refused and leaves a pending search.
    if (bUpdatingList)
        return;
    const QPointer<uStoryList> self(this);
    do {
        m_updateAfterFill = false;
        fillOnce();
    } while (self && m_updateAfterFill);
}

void uStoryList::fillOnce()
{
    if (!bInitialised || bUpdatingList || !mclsDatabase || !mclsDatabase->ADOConnection() ||
        comboDateRange->currentIndex() < 0)
        return;
    qlGeneral::TraceScope trace("uStoryList", "UpdateDisplay");
    const QPointer<uStoryList> self(this);
    cNewsDB *const database = mclsDatabase;
    const qint64 fillStart = services::tickMs();

    beginBusy();
    const QModelIndex current = grdItems->currentIndex();
    int32_t selectRow = current.isValid() ? current.row() + 1 : 0;
    const int32_t previousReference = selectRow > 0 ? m_selectedReference : 0;

    const StoryListQuery query = buildQuery();
    lListSortOrder = query.listSortOrder;
    txtBasicSearch_Change();
    if (query.showLoading) {
        picLoading->show();
        picLoading->raise();
        picLoading->repaint();
    }

    // Nothing else of the control is painted before the grid either: the
    // disabled tree and the emptied preview are painted with the new rows.
    setUpdatesEnabled(false);
    grdItems->setUpdatesEnabled(false);
    m_model->clear();
    if (query.showProgress) {
        prgUpdate->setValue(0);
        prgUpdate->show();
    }
    timerUpdateList->stop();
    m_selectedReference = 0;
    int32_t n = 0;
    bCancelLoad = false;
    const int32_t pause = PauseEveryItemCount();
    refreshFormatterContext();
    m_fillRunning = true;

    // Whatever ends the fill (an error among them), the list goes back to idle.
    auto idle = qScopeGuard([&] {
        if (!self)
            return;
        m_fillRunning = false;
        finishFill(n, 0, query.showProgress);
        returnToIdle();
    });

    std::optional<ListReading> reading;
    switch (m_selectedCategoryType) {
    case nitStory:
        reading = database->GetStoriesDisplayRS(query.filter);
        break;
    case nitAudio:
        reading = database->GetAudiosDisplayRS(query.filter);
        break;
    case nitBulletin:
        reading = database->GetBulletinsDisplayRS(query.filter);
        break;
    default:
        break;
    }

    if (reading) {
        qint64 nextPaint = fillStart + kFirstPaintAfterMs;
        // Rows read since the last painting yield reach the model together
        // there: one insertion per painting instead of one per row (the view
        // shows nothing new in between).
        std::vector<StoryListRow> read;
        StoryListRecordReader records(m_selectedCategoryType);
        // The progress bar paints itself at once on every step: it steps at
        // every yield but is painted with the view.
        prgUpdate->setUpdatesEnabled(false);
        auto progressPainted = qScopeGuard([&] {
            if (self)
                prgUpdate->setUpdatesEnabled(true);
        });
        while (reading->next()) {
            if (n % pause == 1) {
                if (prgUpdate->isVisible())
                    prgUpdate->setValue(prgUpdate->value() + 10 > 100 ? 0 : prgUpdate->value() + 10);
                // Painting at every yield of a long fill costs more than the
                // fill.
                const bool paint = services::tickMs() >= nextPaint;
                if (paint) {
                    m_model->appendRows(read);
                    grdItems->setUpdatesEnabled(true);
                    prgUpdate->setUpdatesEnabled(true);
                    // Painted here and now: a painting the event loop
                    // schedules would often come at a yield where the grid
                    // has its updates off again. The rest of the control (the
                    // disabled tree, the emptied preview) follows as the
                    // event loop paints it.
                    setUpdatesEnabled(true);
                    grdItems->repaint();
                    prgUpdate->repaint();
                }
                QCoreApplication::processEvents();
                if (!self)
                    return;
                if (paint) {
                    nextPaint = services::tickMs() + kPaintEveryMs;
                    grdItems->setUpdatesEnabled(false);
                    prgUpdate->setUpdatesEnabled(false);
                }
            }
            if (bCancelLoad || mclsDatabase != database)
                break;
            ++n;
            const StoryListRecord record = records.read(reading->rows());
            read.push_back(formatRow(record));
            if (previousReference > 0 && record.reference == previousReference)
                selectRow = n;
        }
        reading.reset();
        // Rows not shown yet stay out of a list whose binding has changed
        // meanwhile.
        if (mclsDatabase == database)
            m_model->appendRows(read);
    }

    idle.dismiss();
    m_fillRunning = false;
    finishFill(n, selectRow, query.showProgress);

    // Change stamps, then the row's own handling and the news, in this order.
    bool changed[3] = {false, false, false};
    if (mclsDatabase)
        recordChangeStamps(changed);
    const int32_t rows = m_model->rowCount();
    if (selectRow <= 1)
        selectRow = 1;
    if (selectRow >= rows + 1)
        selectRow = rows;
    if (selectRow > 0) {
        grdItems->setCurrentIndex(m_model->index(selectRow - 1, 0));
        grdItems->selectRow(selectRow - 1);
    }
    setBusyPicture(false);
    unsetCursor();
    bUpdatingList = false;
    if (QTextDocument *doc = wbPreview->document())
        doc->setDocumentMargin(0);
    grdItems_EnterCell();
    if (changed[0] || changed[1] || changed[2])
        emit NewContentAvailable(changed[0], changed[1], changed[2]);
}

void uStoryList::finishFill(int32_t rowsRead, int32_t rowToSelect, bool showProgress)
{
    Q_UNUSED(rowToSelect);
    Q_UNUSED(showProgress);
    bCancelLoad = false;
    grdItems->setEnabled(true);
    treeCategories->setEnabled(true);
    restoreGridFocus();
    applyTimer();
    prgUpdate->hide();
    setUpdatesEnabled(true);
    grdItems->setUpdatesEnabled(true);
    picLoading->hide();
    grdItems->raise();
    if (rowsRead < 1) {
        picNoItems->show();
        picNoItems->raise();
    } else {
        picNoItems->hide();
    }
}

void uStoryList::recordChangeStamps(bool *changed)
{
    double *const filed[] = {&dLastStoryFiled, &dLastAudioFiled, &dLastBulletinFiled};
    int32_t *const reference[] = {&lLastStoryReference, &lLastAudioReference, &lLastBulletinReference};
    const std::shared_ptr<database::Connection> connection = mclsDatabase->ADOConnection();
    const std::array<ChangeNotices::ChangeStamp, 3> stamps =
        connection ? ChangeNotices::ReadStamps(*connection) : std::array<ChangeNotices::ChangeStamp, 3>{};
    for (int i = 0; i < 3; ++i) {
        if (!changed) {
            // Only the kinds whose highest reference has not moved.
            if (stamps[i].highest == *reference[i])
                *filed[i] = stamps[i].filed;
            continue;
        }
        *filed[i] = stamps[i].filed;
        changed[i] = stamps[i].highest != *reference[i];
        *reference[i] = stamps[i].highest;
    }
}

} // namespace newscore
