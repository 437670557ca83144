#pragma once
// The bulletin control: the running order of one bulletin with its carts,
// durations and estimated total length, a title box that renames the bulletin
// or switches to another one by title, a popup menu of item commands and a
// toolbar whose commands the host carries out. It edits the cNewsBulletin it
// is given in memory and reads from the cNewsDB it is given; the only save it
// makes itself is the one the user asks for when switching bulletins.
//
//   uBulletin control(window);
//   control.ReadProperties(bag);            // or InitProperties() when new
//   control.setNewsDatabase(&newsDB);
//   control.setBulletin(newsDB.GetBulletin(reference));
//   connect(&control, &uBulletin::SaveBulletin, window, ...);
//
// Members let their errors (EngineError included) reach the calling host;
// the handlers of the control's own events report a fault once and leave the
// bulletin as it was. Stories, audio items, bulletins and carts are dragged
// into the running order and rows within it (uBulletinDragDrop.cpp).

#include "newscore/items/NewsItemTypes.h"

#include "icons/ImageList.h"

#include <QMap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QMimeData;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace newscore {

class BulletinTitleBox;
class cNewsBulletin;
class cNewsDB;
class iNewsItem;
class PropertyBag;
struct BulletinLayout;

class uBulletin : public QWidget {
    Q_OBJECT
public:
    explicit uBulletin(QWidget *parent = nullptr);
    ~uBulletin() override;

    // --- Properties kept in the host's bag ---
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // --- Binding ---
    cNewsDB *NewsDatabase() const { return mclsDatabase; }
    void setNewsDatabase(cNewsDB *database) { mclsDatabase = database; }
    // Never null: a control without one makes and holds a new empty bulletin.
    std::shared_ptr<cNewsBulletin> Bulletin();
    // Null shows a new empty bulletin. Raises no BulletinEdited.
    void setBulletin(const std::shared_ptr<cNewsBulletin> &bulletin);
    void UpdateBulletinType();

    // --- Rows and length ---
    void UpdateDisplay();
    void RefreshDisplay(int16_t Index = 0);
    void RefreshBulletin();
    void ScrollToTop();
    void ScrollToBottom();
    int32_t SelectedIndex() const { return m_selectedIndex; }
    void SelectItem(int16_t Index);
    std::shared_ptr<iNewsItem> SelectedItem() const;

    // --- Display properties ---
    bool ShowHeader() const { return m_showHeader; }
    void setShowHeader(bool on);
    bool ShowButtons() const { return m_showButtons; }
    void setShowButtons(bool on);
    bool EditorMode() const { return m_editorMode; }
    void setEditorMode(bool on);

    int32_t RandomBaseReference() const { return mlngRandomBaseReference; }
    bool IsLoadingBulletin() const { return bLoadingBulletin; }

    // --- Drag and drop of the running order (uBulletinDragDrop.cpp) ---
    // The list's drag events hand their data, modifiers and position (in the
    // list's viewport) to these; effects are DropEffect values. The drop and
    // the drag-over report a fault once and answer deNone.
    // Fills `data` with the selected row's news-item text; the allowed
    // effects, deNone when the row may not be dragged.
    int32_t lvwItems_OLEStartDrag(QMimeData &data);
    void lvwItems_OLECompleteDrag(int32_t effect);
    // `state`: 0 enter, 1 leave, 2 over.
    int32_t lvwItems_OLEDragOver(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position,
                                 int state);
    // Acts on the row highlighted when it happens, never on a new hit test.
    int32_t lvwItems_OLEDragDrop(const QMimeData *data, Qt::KeyboardModifiers shift, const QPoint &position);
    // The position of the row shown as the drop target, 0 for none.
    int16_t DropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(int16_t position);

    // --- Child controls ---
    QFrame *picBulletinLength = nullptr;
    QLabel *lblBulletinLengthDesc = nullptr;
    QLabel *lblBulletinLength = nullptr;
    QToolBar *toolButtons = nullptr;
    ql::ImageList imgList16;
    QTreeWidget *lvwItems = nullptr;
    QToolBar *toolTitle = nullptr;
    QToolButton *titleCaption = nullptr; // the title bar's "titlecaption" placeholder
    QAction *titleCaptionAction = nullptr;
    QWidget *picTitle = nullptr;
    QLabel *lblTitleDesc = nullptr;
    BulletinTitleBox *comboTitle = nullptr;
    QMenu *popupBulletinBuilder = nullptr;
    QAction *mnuBBEdit = nullptr;
    QAction *mnuRefreshStory = nullptr;
    QAction *mnuBBRemoveSep = nullptr;
    QAction *mnuReset = nullptr;
    QAction *mnuRemove = nullptr;
    // The toolbar's commands by key: "new", "open", "save", "saveas", "bulletin".
    QAction *toolButton(const QString &key) const;

signals:
    void ItemSelected(int16_t ItemIndex);
    void ItemDoubleClicked(int16_t ItemIndex);
    void EditItem(std::shared_ptr<newscore::iNewsItem> &NewsItem);
    void BulletinEdited(bool Edited);
    void BulletinEditingStarted();
    void BulletinEditingFinished();
    void LoadBulletin();
    void SaveBulletin(bool SaveAs);
    void ViewBulletin();
    // A persisted property changed: the host writes its bag again.
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildChildren();
    void buildToolbar();
    void buildPopup();
    void loadImages();
    void LayoutControl();
    void placeTitleBox();
    void placeLengthLabel();
    // Holds `bulletin` (made new when null) and follows its edited reports.
    void holdBulletin(const std::shared_ptr<cNewsBulletin> &bulletin);

    // Rows and length (uBulletinRows.cpp).
    void FillBulletinRow(const std::shared_ptr<iNewsItem> &item, QTreeWidgetItem *row);
    void DisplayBulletinLength();
    void clsBulletin_BulletinEdited(bool Edited);
    bool checkBoxesShown() const { return m_checkBoxes; }

    // Title box (uBulletinTitle.cpp).
    void comboTitle_GotFocus();
    void comboTitle_Change(const QString &text);
    void comboTitle_DropDown();
    void comboTitle_Click(int index);

    // List, popup and toolbar (uBulletinCommands.cpp).
    void lvwItems_ItemClick(QTreeWidgetItem *row);
    void lvwItems_CurrentChanged(QTreeWidgetItem *current);
    void lvwItems_DblClick();
    void lvwItems_ItemCheck(QTreeWidgetItem *row, int column);
    void lvwItems_MouseUp(Qt::MouseButton button, const QPoint &position);
    void mnuBBEdit_Click();
    void mnuRefreshStory_Click();
    void mnuReset_Click();
    void mnuRemove_Click();
    void toolButtons_ButtonClick(const QString &key);
    // The selected row's index (its bulletin position), 0 for none.
    int16_t selectedRow() const;

    // Runs a handler of the control's own events: any error is reported once.
    void guarded(const char *routine, const std::function<void()> &handler);

    // Drag and drop (uBulletinDragDrop.cpp).
    bool lvwItems_DragEvent(QEvent *event);
    bool lvwItems_DragMouse(QEvent *event);
    void startRowDrag();
    int32_t dragOver(const QMimeData *data, const QPoint &position, int state);
    class DropScope;
    int32_t dropText(const QString &text, DropScope &scope);
    int32_t moveWithinBulletin(int16_t from, DropScope &scope);
    int32_t dropNewsItem(int32_t itemType, int32_t reference, DropScope &scope);
    int32_t dropBulletin(int32_t reference, DropScope &scope);
    int32_t dropCart(const QString &cart, DropScope &scope);
    // Puts a dropped story or audio item at the highlighted row or below the
    // rows; deNone when a template refuses it there.
    int32_t placeDroppedItem(const std::shared_ptr<iNewsItem> &item, bool fromCart, DropScope &scope);

    // --- State ---
    cNewsDB *mclsDatabase = nullptr;
    std::shared_ptr<cNewsBulletin> clsBulletin;
    QMetaObject::Connection m_bulletinConnection;
    bool bLoadingBulletin = false;
    int32_t m_selectedIndex = 0;
    bool m_showHeader = true;
    bool m_showButtons = false;
    bool m_editorMode = false;
    bool m_checkBoxes = false;
    bool m_selecting = false; // SelectItem moves the current row itself
    bool m_mouseDown = false; // a press in the list: its click handles the row
    int32_t mlngRandomBaseReference = 0;
    QMap<QString, QAction *> m_toolButtons;
    int16_t m_dropHighlight = 0; // the drop target row's position
    QPoint m_dragPress;          // where the left button went down in the list
    bool m_dragPending = false;
};

} // namespace newscore
