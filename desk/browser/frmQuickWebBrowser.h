#pragma once
// A small browser window for one page: a look-up page of the audio editor or
// an artist page. It can post form data and, for a caller that sets
// Editable, switch a local page into edit mode and save it back as HTML or
// text.
//
// A local page is an absolute path or a "file:" address. Editing is offered
// for the local page that Navigate opened, and saving writes only to that
// file (written beside it and renamed into place), never to another page a
// link led to. A missing or empty local page shows a one-line document of its
// own and the file is left as it was.
//
// Every caller: create, show without activating it, Navigate, set Editable.
// Closing with unsaved edits asks whether to save them.

#include <QWidget>
#include <optional>

#include "services/Interaction.h"

class QAction;
class QFrame;
class QLabel;
class QToolBar;
class QWebEngineView;

namespace desk {

class EditWatchPage;
class GlobalKeyForwarder;

class frmQuickWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmQuickWebBrowser(QWidget *owner = nullptr);
    ~frmQuickWebBrowser() override;

    // Shows the page at URL under the caption. Non-empty PostHeaders is form
    // data, posted as UTF-8 "application/x-www-form-urlencoded"; empty makes
    // a plain GET. Nothing happens while the window is not loaded.
    void Navigate(const QString &Caption, const QString &URL, const QString &PostHeaders);
    // Whether the edit and save commands are offered.
    bool Editable() const { return m_editable; }
    void setEditable(bool editable);

    // The address of the last page that finished loading.
    QString CurrentLocation() const { return m_currentLocation; }
    // The local file Navigate opened, "" for a web page.
    QString LocalFile() const { return m_localFile; }
    bool Loaded() const { return m_loaded; }

    // The toolbar's commands by key ("save", "edit", any case).
    void toolButtons_ButtonClick(const QString &key);

    QFrame *CoolBar1;
    QLabel *lblCaption;
    QToolBar *toolButtons;
    QAction *cmdSave;
    QAction *cmdEdit;
    QWebEngineView *wbBrowser;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Load();
    void Unload();
    void loadStarted();
    void loadFinished(bool ok);
    bool onOpenedFile() const;
    // Writes the page to the opened file; false when it could not be written.
    bool savePage();

    EditWatchPage *m_page;
    GlobalKeyForwarder *m_keys;
    QString m_currentLocation;
    QString m_localFile;
    bool m_editable = false;
    bool m_loaded = false;
    bool m_showingPlaceholder = false;
    std::optional<services::BusyPointer> m_busy;
};

} // namespace desk
