// The story list's layout applied: the rectangles StoryListLayout works out
// in twips, placed in pixels of the control's screen.

#include "uStoryList.h"

#include "PreviewSplitterBar.h"
#include "StoryListLayout.h"
#include "StoryListModel.h"
#include "StoryPreviewBrowser.h"

#include "vb/Twips.h"
#include "vb/VbMath.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace newscore {

namespace {

// Converts between the twips the layout rules work in and the pixels widgets use, at the logical
// DPI of the control. LayoutControl measures the control, asks LayOutControl for the rectangles,
// places the search bar, tree and item area, and then lets picItems_Resize divide up the item area
// at its new size. PlaceNewItemButtons repeats only the last step for the three buttons. The DPI
// is copied when a Placer is built, so each of these methods builds its own instead of keeping
// one.
class Placer {
public:
    explicit Placer(const QWidget *on)
        : m_dpiX(on->logicalDpiX())
        , m_dpiY(on->logicalDpiY())
    {
    }
    int32_t widthTwips(int pixels) const { return ql::vbRoundToInt(ql::pixelsToTwips(pixels, m_dpiX)); }
    int32_t heightTwips(int pixels) const { return ql::vbRoundToInt(ql::pixelsToTwips(pixels, m_dpiY)); }
    // A height as a widget holds it: in whole pixels, read back in twips.
    int32_t heightAsHeld(int32_t twips) const { return heightTwips(ql::twipsToPixels(twips, m_dpiY)); }
    void place(QWidget *widget, const TwipRect &r) const
    {
        // Edges are rounded rather than sizes, so neighbours 0 twips apart
        // stay touching in pixels.
        const int left = ql::twipsToPixels(r.left, m_dpiX);
        const int top = ql::twipsToPixels(r.top, m_dpiY);
        // The size is the difference of two converted edges: at 96 DPI, where a pixel is 15 twips,
        // a left edge of 150 and a width of 300 give edges at 10 and 30, so 20 pixels. Boxes of
        // equal twip width can therefore differ by a pixel.
        widget->setGeometry(left, top, ql::twipsToPixels(r.right(), m_dpiX) - left,
                            ql::twipsToPixels(r.bottom(), m_dpiY) - top);
    }

private:
    double m_dpiX;
    double m_dpiY;
};

} // namespace

void uStoryList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControl();
}

void uStoryList::LayoutControl()
{
    const Placer at(this);
    ControlLayoutInput in;
    in.width = at.widthTwips(width());
    in.height = at.heightTwips(height());
    in.wideMode = m_wideMode;
    in.largeCategories = m_displayLargeCategories;
    // The fixed width is a minimum: a caption whose size hint is wider, through its font or its
    // text, widens the label column instead of being cut off.
    in.labelWidth = std::max(storylistsize::kLabelWidth,
                             at.widthTwips(std::max(lblFindDesc->sizeHint().width(), lblWhenDesc->sizeHint().width())));
    in.scopeWidth = std::max(storylistsize::kScopeWidth, at.widthTwips(comboIn->sizeHint().width()));
    // The layout asks back what height a widget really gets once it is held in whole pixels. At 96
    // DPI the answer is a multiple of 15 twips.
    const ControlLayout layout =
        LayOutControl(in, [&at](int32_t asked) { return at.heightAsHeld(asked); });

    at.place(pnlSearch, layout.searchPanel);
    at.place(picFind, layout.findArea);
    at.place(lblFindDesc, layout.findLabel);
    at.place(txtBasicSearch, layout.searchText);
    at.place(cmdClearSearchFor, layout.clearButton);
    at.place(hovFind, layout.findButton);
    at.place(prgUpdate, layout.progress);
    at.place(lblWhenDesc, layout.whenLabel);
    at.place(comboDateRange, layout.dateRange);
    at.place(lblInDesc, layout.inLabel);
    at.place(comboIn, layout.scope);
    at.place(treeCategories, layout.tree);
    at.place(picItems, layout.items);
    // Must follow the placing of picItems, whose new width and height it reads.
    picItems_Resize();
}

void uStoryList::picItems_Resize()
{
    const Placer at(this);
    ItemAreaInput in;
    in.width = at.widthTwips(picItems->width());
    in.height = at.heightTwips(picItems->height());
    in.displayNewItemButton = m_displayNewItemButton;
    in.displayPreview = m_displayPreview;
    in.previewHeight = m_previewHeight;
    in.headerHeight = at.heightTwips(grdItems->horizontalHeader()->sizeHint().height());
    in.audioCategory = m_selectedCategoryType == nitAudio;
    const ItemAreaLayout layout = LayOutItemArea(in);

    at.place(fraNewItems, layout.frame);
    at.place(hovNewItem, layout.buttons.newItem);
    at.place(hovAddExisting, layout.buttons.addExisting);
    at.place(hovImportNew, layout.buttons.importNew);
    // Without a preview both widgets keep their old geometry; nothing here hides them.
    if (layout.previewPlaced) {
        at.place(wbPreview, layout.preview);
        at.place(imgPreviewSep, layout.splitter);
    }
    at.place(grdItems, layout.grid);
    // Both panels share one rectangle; the fill shows and raises the one that applies.
    at.place(picLoading, layout.panels);
    at.place(picNoItems, layout.panels);
    if (m_model->columnCount() > 0)
        SetColumnWidths();
}

void uStoryList::PlaceNewItemButtons()
{
    const Placer at(this);
    // The qualifier is needed: inside the class the bare name finds this method, which takes no
    // arguments.
    const NewItemButtons buttons =
        newscore::PlaceNewItemButtons(at.widthTwips(fraNewItems->width()), m_selectedCategoryType == nitAudio);
    at.place(hovNewItem, buttons.newItem);
    at.place(hovAddExisting, buttons.addExisting);
    at.place(hovImportNew, buttons.importNew);
}

} // namespace newscore
