#pragma once
// The HTML viewing and editing control: one rich-text editor for the story
// bodies, web bodies and notes, and a read-only viewer for attachments and
// previews. It works synchronously on Qt's text document, so a host reads
// back at once what it wrote; what it writes is Qt's own HTML, which the
// story HTML cleaner turns into the stored form.
//
// The control never follows a link and never loads anything: a click on a
// link (in edit mode with Ctrl held, so a plain click still places the
// caret) raises BeforeNavigate with the address and the host decides what
// to open; the document is left as it was whatever the host answers. The
// document's resource loader answers every address empty, so pictures and
// style sheets named in the HTML stay unloaded, and scripts are never run.
//
// Text ranges count in the document's plain text in which every paragraph
// break (and every line break) is one character, as the spelling check and
// the summary picker count.

#include <QColor>
#include <QList>
#include <QString>
#include <QTextCursor>
#include <QWidget>
#include <array>
#include <optional>

class QMimeData;
class QTextDocument;
class QTextEdit;

namespace controls {

class uWebBrowserEditor;

class uWebBrowser : public QWidget {
    Q_OBJECT
public:
    // The standard command numbers the hosts use, and the status bits of
    // their query.
    enum StandardCommand : int {
        CmdCut = 11,
        CmdCopy = 12,
        CmdPaste = 13,
        CmdUndo = 15,
        CmdRedo = 16,
        CmdSelectAll = 17,
        CmdClearSelection = 18,
        CmdDelete = 33,
    };
    enum CommandStatus : int {
        StatusSupported = 1,
        StatusEnabled = 2,
    };

    // One paragraph of the document: its plain text, its HTML (a whole
    // small document holding that paragraph alone, with its formatting) and
    // whether it is an entry of a list.
    struct Paragraph {
        QString text;
        QString html;
        bool listItem = false;
    };

    explicit uWebBrowser(QWidget *parent = nullptr);
    ~uWebBrowser() override;

    // Editing of the selection (or, with none, of the text typed next).
    void Cut();
    void Copy();
    void Delete();
    void Paste();
    void SelectAll();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void ToggleStrikeThrough();

    // Commands by name, in any letter case: "undo", "redo",
    // "InsertOrderedList", "InsertUnOrderedList" (each adds the paragraphs
    // of the selection to a list of that kind, or takes them out of one)
    // and "CreateLink". With `showDialog` CreateLink asks the address
    // through the interaction service, offering the link under the caret;
    // without it `value` is the address. An empty address takes the link
    // away; a cancelled question changes nothing. False for an unknown
    // command or when nothing was done.
    bool SendBrowserCommand(const QString &command, bool showDialog, const QString &value = {});
    // Editing commands by name: "RemoveFormat" clears the character
    // formats of the selection (its links stay). False for another name.
    bool ExecCommand(const QString &command);

    // The size of the selection on the scale 1 to 7 (8, 10, 12, 14, 18, 24
    // and 36 points). Writing a size outside the scale changes nothing.
    int FontSize() const;
    void setFontSize(int size);
    // Asks for a font through the interaction service and gives it to the
    // selection; false when cancelled.
    bool FontDialog();

    // The font of the selection (without one, of the text typed next) read
    // or given as one: its name, its size on the scale 1 to 7, its colour
    // and four styles (not 0 meaning on). Giving it is a write of the
    // program's, so a viewer takes it too; a size outside the scale leaves
    // the size as it was.
    struct FontSettings {
        QString Name;
        int Size = 3;
        QColor Colour;
        int Bold = 0;
        int Italic = 0;
        int Underline = 0;
        int StrikeThru = 0;
    };
    FontSettings SelectionFont() const;
    void setSelectionFont(const FontSettings &font);
    // Makes the whole document the selection, so that the font read and
    // given next covers all of its text (a preview of sample text).
    void Update();
    // The margins around the document's body, in pixels; kept for every
    // document written afterwards.
    void setBodyMargins(int top, int bottom, int left, int right);

    // The selection's state: 1 all on, 0 all off, -1 mixed. Without a
    // selection, the state of the text typed next.
    int Bold() const;
    int Italic() const;
    int Underline() const;
    int StrikeThrough() const;

    // Standard commands by number (see StandardCommand) and their status
    // (StatusSupported | StatusEnabled, 0 for an unknown number).
    bool ExecWB(int command, int option = 0);
    int QueryStatusWB(int command) const;

    // The document as HTML; writing replaces the whole document (and its
    // undo history) and raises ContentChanged.
    QString DocumentHTML() const;
    void setDocumentHTML(const QString &html);
    // The document as plain text; writing replaces the whole document.
    QString DocumentText() const;
    void setDocumentText(const QString &text);
    // True: the user may edit. False: a viewer.
    bool EditMode() const;
    void setEditMode(bool editable);
    // The document itself (the story settings put their styles into it).
    QTextDocument *Document() const;
    // Empties the document, its styles and its undo history.
    void NewBlankDocument();
    // Puts the caret and the view at the start of the document; the hosts
    // call it after writing HTML.
    void ScrollToStart();
    // Shows the HTML of a local file (a path or a file address), read-only;
    // "about:blank" shows nothing. False (and an empty document) for any
    // other address or a file that cannot be read.
    bool Navigate(const QString &address);

    // Context menu switches. The control raises ContextMenu with `show`
    // set to displaycontextmenu; when it stays true the control shows its
    // standard edit menu (simplecontextmenu: the edit entries only).
    bool displaycontextmenu() const { return m_displayContextMenu; }
    void setDisplaycontextmenu(bool on) { m_displayContextMenu = on; }
    bool simplecontextmenu() const { return m_simpleContextMenu; }
    void setSimplecontextmenu(bool on) { m_simpleContextMenu = on; }

    // Text ranges. The plain text, paragraphs separated by one "\n".
    QString RangeText() const;
    // The first whole word equal to `word` (any letter case) at or after
    // `offset` characters of RangeText; a null cursor when there is none.
    QTextCursor FindWord(int offset, const QString &word) const;
    // Finds the word and selects it in the editor; false when not found.
    bool SelectWord(int offset, const QString &word);
    // Finds the word and puts `replacement` in its place (empty deletes
    // it) as one undoable edit; false (nothing changed) when not found.
    bool ReplaceWord(int offset, const QString &word, const QString &replacement);
    // The paragraphs of the document in order.
    QList<Paragraph> Paragraphs() const;

    // The editor inside (for the hosts' layouts and for tests).
    QTextEdit *editor() const;

    // Whether pasted or dropped data holds a picture: image data, or a
    // local file of a picture type.
    static bool HoldsPictures(const QMimeData *source);

signals:
    // After every change of the text, by the user or by a write.
    void ContentChanged();
    // The caret moved or the selection or its formats changed.
    void SelectionStateChanged();
    // A link was clicked. Cancel comes in false; the control never follows
    // the link whatever the host answers.
    void BeforeNavigate(const QString &URL, bool &Cancel);
    // Before a context menu; see displaycontextmenu.
    void ContextMenu(bool &show);
    void GotFocus();
    void LostFocus();
    // Pictures were pasted or dropped into the text, which never holds
    // them. A host that keeps them (or tells the person why not) sets
    // Taken; otherwise the control says that they were not added.
    void PicturesOffered(const QMimeData *source, bool &Taken);

private:
    friend class uWebBrowserEditor;

    int charState(bool (*has)(const QTextCharFormat &)) const;
    void toggle(bool (*has)(const QTextCharFormat &), void (*set)(QTextCharFormat &, bool));
    bool toggleList(bool ordered);
    bool createLink(bool showDialog, const QString &value);
    void removeFormat();
    int documentPosition(int offset) const;
    void showContextMenu(const QPoint &globalPos);
    void linkClicked(const QString &address);
    void offerPictures(const QMimeData *source);

    void applyBodyMargins();

    uWebBrowserEditor *m_editor;
    std::optional<std::array<int, 4>> m_bodyMargins; // top, bottom, left, right
    bool m_displayContextMenu = false;
    bool m_simpleContextMenu = false;
};

} // namespace controls
