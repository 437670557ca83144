#pragma once
// The cart browser: the audio store's carts as a table (cart, title, length)
// around the current cart, with a box to jump to a cart and a small menu
// button of its own. It changes nothing itself: every request goes to the
// host as a signal with the cart it concerns.
//
//   open        a double click or Enter on a cart            CartChosen(cart)
//   delete      the Delete key                               Command("delete", Handled)
//   play        the space bar                                PlayCart(cart)
//   edit        F2                                           EditCart(cart)
//   select all  Ctrl+A selects every cart of the list as one run of rows
//               (the current cart stays current); Send to Pad then sends
//               every cart of the store that holds something
//   mouse       every button release over the table          CartMouseUp(Button, Shift, X, Y)
//               (Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
//               the button's press has made the cart under the pointer current)
//   drag        a cart dragged with the left button out of the table carries the text the
//               host's drag text maker makes of it (no maker: no drag, the press selects)
//   menu key    Shift+F10 or the Menu key                    CartMenuKey(global place under the
//                                                            current cart)
//   menu button "Import from CD..."                          ImportCD(cart)
//               "Import Files..."                            ImportFiles(cart)
//               "Send to Pad" (the selected carts that hold something, in cart order)
//                                                            ItemsToPad(items)
//               "Show Details" (display mode 1, else 2)      DisplayModeChanged(mode)
//
// Display modes: 1 the list with the current cart's details beside it, 2
// the list alone, 3 the report: a toolbar and the carts a report selects
// (CartReport) with what is wrong with each. Display options: 1 the length
// column, 2 the personal edit area in bold; both on until the host switches
// them off.
//
// In the report, every toolbar button and menu entry first goes to the host
// as ToolbarClick(key, Handled); when the host leaves it unhandled the
// browser does its own part: "new" (and its entry "choose") choose a report
// and run it, "rerun" runs it again, "stop" stops it, "pad" sends the
// selected rows to the pad, "importcd" and "importfiles" import into the
// current row's cart. "savesep" and "save" are hidden until the host shows
// them. A double click or Enter on a row is CartChosen, the space bar
// PlayCart, F2 EditCart.
//
// A line under the list tells what the keys do (Hint); the host may say it
// its own way where its requests do otherwise.
//
// The store is read a page at a time as rows come into view (CartTableModel),
// and the browser hears the store's events, so a cart saved, moved or deleted
// anywhere in this process shows its new state at once. The current user's
// personal edit area is shown in bold.

#include "audiostore/IAudioCallback.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QToolBar;
class QTreeWidget;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace audiostore {
class DuzoRazAudio;
class HDItemList;
} // namespace audiostore
namespace directory {
class DirectoryUser;
}

namespace controls {

class CartTableModel;

class uAudioBrowser : public QWidget, public audiostore::IAudioCallback {
    Q_OBJECT
public:
    explicit uAudioBrowser(QWidget *parent = nullptr);
    ~uAudioBrowser() override;

    // The audio store shown. Setting it registers the browser for the
    // store's events (and unregisters it from the one before); null empties
    // the table. The carts appear once Initialise runs.
    std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio() const { return m_store; }
    void setDuzoRazAudio(std::shared_ptr<audiostore::DuzoRazAudio> store);
    // The person using the browser; the carts of the personal edit area are
    // shown in bold. Null: nobody.
    std::shared_ptr<directory::DirectoryUser> CurrentUser() const { return m_user; }
    void setCurrentUser(std::shared_ptr<directory::DirectoryUser> user);
    // The cart shown first: setting it makes it the current cart when the
    // store knows it, and Initialise starts there while no cart is current.
    QString StartingCart() const { return m_startingCart; }
    void setStartingCart(const QString &cart);

    // Shows the store's carts, from the current cart, else the starting
    // cart, else cart 1.
    void Initialise();
    // Reads the carts again (after changes the store could not announce,
    // such as another workstation's), keeping the current cart.
    void UpdateDisplay();

    // The current cart in the store's one form; "" when none.
    QString HDReference() const;
    // Makes the cart current and scrolls it to the middle of the table;
    // false (nothing changes) for a cart that has no row.
    bool setHDReference(const QString &cart);

    // 1, 2 or 3 (see above); setting another value changes nothing. Every
    // change raises DisplayModeChanged.
    int DisplayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    bool DisplayOption(int option) const;
    void setDisplayOption(int option, bool on);

    // The browser's own settings (the last cart and the display options),
    // kept for the person in the user scope under the application and
    // section names.
    void LoadSettings(const QString &application, const QString &section);
    void SaveSettings(const QString &application, const QString &section) const;

    // The host's life cycle: Start shows the carts (Initialise), Refresh
    // reads them again (UpdateDisplay), Stop ends an operation in progress
    // and Close lets the store and the user go.
    void Start() { Initialise(); }
    void Refresh() { UpdateDisplay(); }
    void Stop();
    void Close();
    // A reading of the store is under way.
    bool OperationInProgress() const { return m_busy; }

    // --- The report (display mode 3) ---
    // Where the report choice finds the named reports: (name, settings
    // text) pairs in the order offered. Without it there is nothing to choose.
    using ReportList = QList<QPair<QString, QString>>;
    void setReportSource(std::function<ReportList()> source) { m_reportSource = std::move(source); }
    // Offers the named reports; true when one was chosen (it becomes the
    // current settings).
    bool ReportChoice();
    // Lists the carts of the store (cart 1 and each GetNextCart after it)
    // that the current settings select. Events run between carts, so Stop
    // ends the run early; the rows found so far stay.
    void RunReport();
    // The report's settings text; setting it does not run the report.
    QString CurrentSettings() const { return m_settings; }
    void setCurrentSettings(const QString &settings) { m_settings = settings; }
    // The cart of the report's current row ("" when none); in the other
    // modes the current cart.
    QString SelectedCart() const;
    // Every cart of the report, in its order.
    QStringList CartList() const;
    // Stops a run and lets the store and the user go.
    void ShutDown() { Close(); }
    // A toolbar button or menu entry by key; null for a key it lacks.
    QAction *Button(const QString &key) const;
    // Adds an entry to a button's menu; the text "-" adds a separator.
    QAction *AddButtonMenu(const QString &buttonKey, const QString &key, const QString &text);
    QTreeWidget *reportTable() const { return m_reportTable; }
    QLabel *reportStatus() const { return m_reportStatus; }

    // The line under the list that tells what the keys do.
    static QString DefaultHint();
    QString Hint() const;
    void setHint(const QString &text);

    // The text a cart dragged out of the table carries; without one the
    // table starts no drag.
    using DragTextMaker = std::function<QString(const QString &cart)>;
    void setDragTextMaker(DragTextMaker maker) { m_dragTextMaker = std::move(maker); }

    QTableView *cartTable() const { return m_table; }
    QLabel *hintLine() const { return m_hint; }
    QLabel *detailsPane() const { return m_details; }
    QAction *detailsAction() const { return m_detailsAction; }
    QToolButton *menuButton() const { return m_menuButton; }
    QLineEdit *cartBox() const { return m_cartBox; }
    CartTableModel *model() const { return m_model; }

    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t OtherInformation1,
                     bool &Cancel) override;

signals:
    void CartChosen(const QString &cart);
    void Command(const QString &key, bool &Handled);
    void PlayCart(const QString &cart);
    void EditCart(const QString &cart);
    void CartMouseUp(int Button, int Shift, int X, int Y);
    void CartMenuKey(const QPoint &globalPos);
    void ImportCD(const QString &cart);
    void ImportFiles(const QString &cart);
    void ItemsToPad(std::shared_ptr<audiostore::HDItemList> items);
    // The current cart changed (a click, a key, setHDReference).
    void CartSelected(const QString &cart);
    void DisplayModeChanged(int mode);
    // A report toolbar button or menu entry; a handler that sets Handled
    // keeps the browser from doing its own part.
    void ToolbarClick(const QString &key, bool &Handled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendSelectionToPad();
    void selectEveryCart();
    void jumpToTypedCart();
    void applyPersonalArea();
    void unregister();
    void showDetails(const QString &cart);
    void buildReportView();
    void showReportView(bool on);
    QAction *addReportButton(const QString &key, const QString &text, const QString &tip);
    void reportClicked(const QString &key);
    bool reportKey(QKeyEvent *key);
    void reportRowsToPad();
    // A left press on a cart and a move past the drag distance drag it.
    bool dragMouse(QEvent *event);

    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    std::shared_ptr<directory::DirectoryUser> m_user;
    QString m_startingCart;
    CartTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    DragTextMaker m_dragTextMaker;
    QString m_dragCart;
    QPoint m_dragPress;
    QToolButton *m_menuButton = nullptr;
    QLineEdit *m_cartBox = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_hint = nullptr;
    QAction *m_detailsAction = nullptr;
    int m_displayMode = 2;
    bool m_showLengths = true;
    bool m_boldPersonalArea = true;
    bool m_busy = false;
    bool m_registered = false;

    QWidget *m_browseView = nullptr;
    QWidget *m_reportView = nullptr;
    QToolBar *m_reportBar = nullptr;
    QTreeWidget *m_reportTable = nullptr;
    QLabel *m_reportStatus = nullptr;
    QMap<QString, QAction *> m_buttons;
    std::function<ReportList()> m_reportSource;
    QString m_settings;
    QString m_reportName;
    bool m_stopRequested = false;
};

} // namespace controls
