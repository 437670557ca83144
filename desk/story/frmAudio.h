#pragma once
// The audio item window: one audio item of the news database (title, cart,
// out-cue, category, author) in an MDI child of the main window, with the
// stories whose carts hold the same cart on a second tab. The dispatcher
// makes a new one for every audio item it opens. An audio editor started
// from here calls the window back when it saved the cart; the window does
// not register with the audio store, so no other notice reaches it.
//
// The members are split over files by what they do:
//   frmAudio.cpp         the controls at their design places, loading, layout, keys
//   frmAudioItem.cpp     showing, saving, the toolbar, the fields and closing
//   frmAudioCarts.cpp    the cart buttons, putting a cart in, the editor's callback
//   frmAudioStories.cpp  the story list and opening a listed story

#include "forms/Form.h"
#include "interfaces/IfrmAudio.h"

#include "audiostore/IAudioCallback.h"
#include "icons/ImageList.h"

#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace audiostore {
class DuzoRazAudio;
class HDItem;
class Players;
} // namespace audiostore
namespace newscore {
class cNewsAudio;
class cNewsDB;
} // namespace newscore
namespace ql {
class uComboImageBox;
}

namespace desk {

class frmAudio : public QWidget, public Form, public IfrmAudio, public audiostore::IAudioCallback {
    Q_OBJECT
public:
    // Makes the window and runs its loading (Form_Load).
    explicit frmAudio(QWidget *parent = nullptr);
    ~frmAudio() override;

    // --- Public members ---
    std::shared_ptr<newscore::cNewsAudio> NewsAudio() const { return mclsAudio; }
    // Shows the item; no item starts a new one, which goes back to the
    // caller through the argument.
    void setNewsAudio(std::shared_ptr<newscore::cNewsAudio> &audio);
    void setNewsAudio(const std::shared_ptr<newscore::cNewsAudio> &audio) override;
    // True when the item was saved.
    bool SaveDetails();
    // Puts a cart into the window; an empty title takes the cart's.
    void SetHDReference(const QString &HDReference);

    // Only code 2 (a cart saved by an editor) for the window's cart counts.
    int32_t Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t OtherInformation1,
                     bool &Cancel) override;

    // The players the cart buttons play on (the program's, from loading on).
    void setPlayers(std::shared_ptr<audiostore::Players> players) { mclsPlayers = std::move(players); }

    // --- Handlers ---
    void mclsAudio_Edited(bool Edited);
    void txtItemTitle_Change();
    void txtHDRef_Change();
    void txtAudioOut_Change();
    void comboAuthor_Change();
    void comboCategory_Click();
    void FieldFocusChanged(QWidget *field, bool focused);
    void comboAuthor_DropDown();
    void toolbarMain_ButtonClick(QAction *Button);
    void cmdBrowseCart_Click();
    // Button 2 is the right button.
    void cmdBrowseCart_MouseDown(int Button);
    void cmdPlayCart_Click();
    void cmdPreviewOut_Click();
    void cmdEditCart_Click();
    void cmdRecord_Click();
    void lvwStories_MouseDown(const QPoint &position);
    void lvwStories_DblClick();
    // KeyCode a Windows key code, Shift 2 for Ctrl; KeyCode 0 afterwards
    // when the window used the key.
    void Form_KeyDown(int &KeyCode, int Shift);

    // The toolbar button of that key (any letter case), null for none.
    QAction *Button(const QString &key) const;

    // --- Controls ---
    QToolBar *toolbarMain;
    QTabWidget *tbsGeneral;
    QWidget *picGeneral;
    QLabel *lblItemTitle;
    QLineEdit *txtItemTitle;
    QLabel *lblHDRef;
    QLineEdit *txtHDRef;
    QPushButton *cmdBrowseCart;
    QToolButton *cmdPlayCart, *cmdPreviewOut, *cmdEditCart, *cmdRecord;
    QLabel *lblCategory;
    ql::uComboImageBox *comboCategory;
    QLabel *lblOutDesc;
    QLineEdit *txtAudioOut;
    QLabel *lblAuthorDesc;
    QComboBox *comboAuthor;
    QTabWidget *tbsInfo;
    QWidget *picInfo;
    QTreeWidget *lvwStories;
    ql::ImageList imgToolbar;
    ql::ImageList imgCats;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createToolbar();
    void Form_Load();
    void Form_Resize();
    void UpdateStoryList();
    void UpdateCaption();
    // "<Untitled>" for an empty title or one of blanks, for the questions.
    QString QuestionTitle() const;
    // When another audio item holds the item's cart: says so by its title,
    // offers to open it, and answers true (nothing is to be saved).
    bool offerTheCartsItem(newscore::cNewsDB &db);
    // A field change goes into the item: one is shown and not loading.
    bool TakesEdits() const;
    // The cart's item from the store, or null.
    std::shared_ptr<audiostore::HDItem> FetchCart(const QString &cart) const;
    bool IsValidCart(const QString &cart) const;
    // Runs a handler: an unexpected failure ends it and is reported once.
    void RunHandler(const char *action, const std::function<void()> &handler);
    void DeleteItem();
    void NewItem();

    std::shared_ptr<newscore::cNewsDB> newsDB() const;
    std::shared_ptr<audiostore::DuzoRazAudio> audioStore() const;

    std::shared_ptr<newscore::cNewsAudio> mclsAudio;
    std::shared_ptr<audiostore::Players> mclsPlayers;
    QMetaObject::Connection m_audioEdited;
    bool m_loading = false;
    bool m_openItemsBar = false;
    QMap<QString, QAction *> m_buttons;
};

} // namespace desk
