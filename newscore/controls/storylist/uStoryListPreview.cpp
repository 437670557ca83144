// The story list's preview pane: the current row's item shown under the
// grid (a story's body, an audio item's summary, a bulletin's title), and its
// height, dragged on the bar above it and kept per user and mode.

#include "uStoryList.h"

#include "PreviewSplitterBar.h"
#include "StoryListModel.h"
#include "StoryPreviewBrowser.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include "utility/DateUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/Twips.h"
#include "vb/VbMath.h"

#include <QTableView>

#include <algorithm>

namespace newscore {

namespace {

constexpr int32_t kLowestPreview = 1500;
constexpr int32_t kDefaultPreview = 1950;

// Two thirds of the item area, but never below the floor: in an item area
// too small for both the floor wins, so a pane never shrinks to nothing.
double highestPreview(double areaTwips)
{
    return std::max<double>(kLowestPreview, areaTwips * 2 / 3);
}

} // namespace

QString uStoryList::AudioSummary(const cNewsAudio &audio, const directory::DirectoryTree::Ptr &categories)
{
    QString text = audio.Title().toHtmlEscaped() + QLatin1Char(' ');
    const double seconds = audio.AudioDuration();
    if (seconds > 0)
        text += QLatin1Char('(') + ql::dateUtility().SecondsToText(seconds, seconds >= 3600 ? 2 : 3) + QLatin1Char(')');
    else
        text += QStringLiteral("<No Audio>").toHtmlEscaped();
    text += QStringLiteral("<BR>");
    if (!audio.Author().isEmpty())
        text += QStringLiteral("By: ") + audio.Author().toHtmlEscaped() + QStringLiteral("<BR>");
    if (audio.Category() > 0 && categories)
        if (const directory::DirectoryTree::Ptr category = categories->FindItem(audio.Category()))
            text += QStringLiteral("Category: ") + category->Description().toHtmlEscaped() + QStringLiteral("<BR>");
    return text;
}

void uStoryList::grdItems_EnterCell()
{
    if (bUpdatingList)
        return;
    const QModelIndex current = grdItems->currentIndex();
    if (!current.isValid()) {
        m_selectedReference = 0;
        return;
    }
    m_selectedReference = m_model->index(current.row(), colReference).data(StoryListModel::ReferenceRole).toInt();
    if (!mclsDatabase || !m_displayPreview)
        return;
    guarded("grdItems_EnterCell", [this] { showPreview(); });
}

void uStoryList::showPreview()
{
    switch (m_selectedCategoryType) {
    case nitStory: {
        const std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(m_selectedReference);
        wbPreview->showText(story ? story->Body() : QString());
        break;
    }
    case nitAudio: {
        const std::shared_ptr<cNewsAudio> audio = mclsDatabase->GetAudio(m_selectedReference);
        wbPreview->showText(audio ? AudioSummary(*audio, mclsDatabase->AudioCategories()) : QString());
        break;
    }
    case nitBulletin: {
        // The title cell as the row shows it, read as text and not as markup.
        const QString title = m_model->index(grdItems->currentIndex().row(), colTitle).data().toString();
        QString html = title.toHtmlEscaped();
        html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        wbPreview->showText(html);
        break;
    }
    default:
        wbPreview->showText(QString());
        break;
    }
}

void uStoryList::SetPreviewHeight(int32_t Height)
{
    const QString name = QStringLiteral("StoryPreviewPaneHeight") +
                         (m_browserMode ? QStringLiteral(".Browser") : QStringLiteral(".Full"));
    int32_t height = Height;
    if (height == 0) {
        height = kLowestPreview;
        if (mclsCurrentUser)
            height = mclsCurrentUser->Preferences().GetValue(name, kDefaultPreview).toInt();
    }
    if (mclsCurrentUser)
        mclsCurrentUser->Preferences().SetValue(name, height, kDefaultPreview);
    const double area = ql::pixelsToTwips(picItems->height(), logicalDpiY());
    m_previewHeight = ql::globalUtility().Clamp(height, kLowestPreview, static_cast<int32_t>(highestPreview(area)));
    picItems_Resize();
}

void uStoryList::imgPreviewSep_MouseDown(Qt::MouseButton button, int y)
{
    if (button != Qt::LeftButton)
        return;
    lPreviewSepPressY = ql::vbRoundToInt(ql::pixelsToTwips(y, logicalDpiY()));
    bDraggingPreviewSep = true;
}

void uStoryList::imgPreviewSep_MouseMove(Qt::MouseButtons buttons, int y)
{
    if (!(buttons & Qt::LeftButton) || !bDraggingPreviewSep)
        return;
    // The bar moves with the pane's top, so y stays relative to the bar and
    // dragging up enlarges the pane.
    const double area = ql::pixelsToTwips(picItems->height(), logicalDpiY());
    const int32_t yTwips = ql::vbRoundToInt(ql::pixelsToTwips(y, logicalDpiY()));
    const int32_t height = ql::vbRoundToInt(
        ql::globalUtility().ClampReal(m_previewHeight + (lPreviewSepPressY - yTwips), kLowestPreview, highestPreview(area)));
    if (height != m_previewHeight)
        SetPreviewHeight(height);
}

void uStoryList::imgPreviewSep_MouseUp()
{
    bDraggingPreviewSep = false;
}

} // namespace newscore
