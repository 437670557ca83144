// The story list kept current: the polling tick against the news database's
// change stamps, this workstation's save and delete notices, the user's
// preference changes, and the polling timer's properties.

#include "uStoryList.h"

#include "StoryListModel.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/ChangeNotices.h"

#include "database/Connection.h"

#include "directory/DirectoryUser.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/UtilityObjects.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTimer>

namespace newscore {

namespace {

constexpr auto &kKinds = ChangeNotices::kNoticeTypes;

int kindIndex(enNewsItemType kind)
{
    for (int i = 0; i < 3; ++i)
        if (kKinds[i] == kind)
            return i;
    return -1;
}

// Runs one step of the preference reload; a step that fails leaves its
// setting as it was and the next step runs.
void step(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
    }
}

} // namespace

void uStoryList::applyTimer()
{
    // A zero interval would fire without pause: the timer runs only with a
    // period.
    if (m_autoUpdate && timerUpdateList->interval() > 0)
        timerUpdateList->start();
    else
        timerUpdateList->stop();
}

void uStoryList::timerUpdateList_Timer()
{
    guarded("timerUpdateList_Timer", [this] { timerTick(); });
}

void uStoryList::timerTick()
{
    if (!mclsDatabase || !mclsDatabase->DatabaseInfo() || !mclsDatabase->ADOConnection())
        return;
    double filed[3];
    for (int i = 0; i < 3; ++i) {
        filed[i] = mclsDatabase->GetLastItemFiled(kKinds[i]);
        // A stamp that could not be read is no news: the rows stay as they
        // are, and the host hears once that the database is out of reach.
        if (mclsDatabase->ADOConnection()->connectionLost()) {
            if (!m_databaseUnreachable) {
                m_databaseUnreachable = true;
                emit DatabaseReachable(false);
            }
            return;
        }
        if (filed[i] <= 0)
            mclsDatabase->SetLastItemFiled(kKinds[i], ql::dateUtility().CurrentDateTime());
    }
    if (m_databaseUnreachable) {
        m_databaseUnreachable = false;
        emit DatabaseReachable(true);
    }
    const int32_t remembered[3] = {lLastStoryReference, lLastAudioReference, lLastBulletinReference};
    const double recordedFiled[3] = {dLastStoryFiled, dLastAudioFiled, dLastBulletinFiled};

    const int shown = kindIndex(m_selectedCategoryType);
    if (shown >= 0 && filed[shown] > 0 && filed[shown] == recordedFiled[shown]) {
        // Stamps keep whole seconds: an item filed in the same second as the
        // recorded stamp moves only the highest reference.
        if (mclsDatabase->GetLastItemReference(kKinds[shown]) == remembered[shown])
            return;
    }

    const QPointer<uStoryList> self(this);
    UpdateDisplay();
    if (!self)
        return;
    bool changed[3] = {lLastStoryReference != remembered[0], lLastAudioReference != remembered[1],
                       lLastBulletinReference != remembered[2]};
    if (changed[0] || changed[1] || changed[2])
        emit NewContentAvailable(changed[0], changed[1], changed[2]);
}

int32_t uStoryList::rowOfReference(int32_t reference) const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->index(row, colReference).data(StoryListModel::ReferenceRole).toInt() == reference)
            return row + 1;
    return 0;
}

void uStoryList::itemSaved(enNewsItemType kind, int32_t reference)
{
    if (m_selectedCategoryType != kind || !m_updateOnItemChange)
        return;
    if (m_fillRunning) {
        // The fill running now may already have passed the row: one more
        // fill once it ends, and no row rewritten under it.
        m_updateAfterFill = true;
        return;
    }
    const int32_t row = rowOfReference(reference);
    if (row > 0)
        RefreshItemRow(reference, row);
    else
        UpdateDisplay();
}

void uStoryList::mclsDatabase_StorySaved(int32_t Reference)
{
    guarded("mclsDatabase_StorySaved", [&] { itemSaved(nitStory, Reference); });
}

void uStoryList::mclsDatabase_AudioSaved(int32_t Reference)
{
    guarded("mclsDatabase_AudioSaved", [&] { itemSaved(nitAudio, Reference); });
}

void uStoryList::mclsDatabase_BulletinSaved(int32_t Reference)
{
    guarded("mclsDatabase_BulletinSaved", [&] { itemSaved(nitBulletin, Reference); });
}

void uStoryList::mclsDatabase_ItemDeleted(int32_t NewsItemType, int32_t Reference)
{
    guarded("mclsDatabase_ItemDeleted", [&] {
        if (NewsItemType != m_selectedCategoryType || !m_updateOnItemChange)
            return;
        if (m_fillRunning) {
            m_updateAfterFill = true;
            return;
        }
        if (rowOfReference(Reference) > 0)
            UpdateDisplay();
    });
}

void uStoryList::mclsCurrentUser_PreferencesChanged(int32_t ApplicationMask, const QString &Name)
{
    if (!(ApplicationMask & kNewsPreferences))
        return;
    guarded("mclsCurrentUser_PreferencesChanged", [&] {
        if (!Name.isEmpty()) {
            if (Name.toLower() == QLatin1String("storieslistsortorder"))
                UpdateDisplay();
            return;
        }
        reloadPreferences();
    });
}

void uStoryList::reloadPreferences()
{
    qlGeneral::TraceScope trace("uStoryList", "ReloadPreferences");
    const std::shared_ptr<directory::DirectoryUser> user = mclsCurrentUser;
    if (user) {
        const directory::UserPreferences &preferences = user->Preferences();
        static const QRegularExpression stories(QStringLiteral("stories"), QRegularExpression::CaseInsensitiveOption);
        step([&] {
            const bool wasUpdating = bUpdatingList;
            bUpdatingList = true; // filling the box asks for no refresh
            comboDateRange->clear();
            for (int index = 1; index <= 3; ++index)
                comboDateRange->addItem(QString(preferences.DateRangeName(index)).replace(stories, QStringLiteral("Items")),
                                        preferences.DateRangeHours(index));
            comboDateRange->setCurrentIndex(0);
            bUpdatingList = wasUpdating;
        });
        step([&] {
            if (preferences.RecentUnreadItemsDuration() != lReadMarkAgeSeconds)
                lReadMarkAgeSeconds = preferences.RecentUnreadItemsDuration();
        });
        step([&] {
            if (preferences.StoriesListSortCategories() != m_sortCategories)
                setSortCategories(preferences.StoriesListSortCategories());
        });
        step([&] {
            if (preferences.DisplayItemPreview() != m_displayPreview)
                setDisplayPreview(preferences.DisplayItemPreview());
        });
    }
    step([&] { SetPreviewHeight(0); });
    if (user)
        step([&] {
            if (user->Preferences().DisplayLargeCategories() != m_displayLargeCategories)
                setDisplayLargeCategories(user->Preferences().DisplayLargeCategories());
        });
    step([&] { UpdateCategories(); });
    step([&] { SetCategory(nitStory, 0, false); });
    UpdateDisplay();
}

} // namespace newscore
