#include "uWebBrowser.h"

#include "InertDocument.h"

#include "services/Interaction.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace controls {

namespace {

// The point sizes of the font-size scale 1 to 7.
constexpr std::array<int, 7> kScalePoints{8, 10, 12, 14, 18, 24, 36};

bool isOrdered(QTextListFormat::Style style)
{
    return style <= QTextListFormat::ListDecimal;
}

bool hasBold(const QTextCharFormat &f)
{
    return f.fontWeight() > QFont::Medium;
}
void setBold(QTextCharFormat &f, bool on)
{
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
}
bool hasItalic(const QTextCharFormat &f)
{
    return f.fontItalic();
}
void setItalic(QTextCharFormat &f, bool on)
{
    f.setFontItalic(on);
}
bool hasUnderline(const QTextCharFormat &f)
{
    return f.fontUnderline();
}
void setUnderline(QTextCharFormat &f, bool on)
{
    f.setFontUnderline(on);
}
bool hasStrikeThrough(const QTextCharFormat &f)
{
    return f.fontStrikeOut();
}
void setStrikeThrough(QTextCharFormat &f, bool on)
{
    f.setFontStrikeOut(on);
}

// Calls `each` with a cursor over every run of one format within the
// cursor's selection, from the end backwards (so that changing one run
// leaves the positions of the others as they were).
template<typename Each>
void forEachRun(QTextDocument *document, int start, int end, Each each)
{
    QList<QPair<int, int>> runs;
    for (QTextBlock b = document->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int from = std::max(start, f.position());
            const int to = std::min(end, f.position() + f.length());
            if (from < to)
                runs.append({from, to});
        }
    }
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        QTextCursor run(document);
        run.setPosition(runs[i].first);
        run.setPosition(runs[i].second, QTextCursor::KeepAnchor);
        each(run);
    }
}

} // namespace

// The editor inside the control: hands its focus, context menu, link
// clicks and drops to the control.
class uWebBrowserEditor : public QTextEdit {
public:
    explicit uWebBrowserEditor(uWebBrowser *owner) : QTextEdit(owner), m_owner(owner)
    {
        setDocument(new InertDocument(this));
        viewport()->setMouseTracking(true);
        // Tab and Shift+Tab move between the window's controls, as in every
        // other box; Ctrl+Tab types a tab (see eventFilter).
        setTabChangesFocus(true);
    }

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }

    // While the editor has the focus it sees the application's key presses
    // first: the main window's client area would take Ctrl+Tab to go to
    // the next window before the editor saw it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == this && event->type() == QEvent::KeyPress && !isReadOnly()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Tab && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
                insertPlainText(QStringLiteral("\t"));
                return true;
            }
        }
        return QTextEdit::eventFilter(watched, event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // Installed last, so asked first.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        QTextEdit::focusInEvent(event);
        if (m_owner && event->reason() != Qt::PopupFocusReason)
            emit m_owner->GotFocus();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        qApp->removeEventFilter(this);
        QTextEdit::focusOutEvent(event);
        // The control's own menu takes the focus only for a moment.
        if (m_owner && event->reason() != Qt::PopupFocusReason)
            emit m_owner->LostFocus();
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        event->accept();
        if (m_owner)
            m_owner->showContextMenu(event->globalPos());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressedLink = event->button() == Qt::LeftButton && followsLinks(event) ? anchorAt(event->position().toPoint())
                                                                                 : QString();
        QTextEdit::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QString link = m_pressedLink;
        m_pressedLink.clear();
        QTextEdit::mouseReleaseEvent(event);
        if (m_owner && !link.isEmpty() && event->button() == Qt::LeftButton && anchorAt(event->position().toPoint()) == link)
            m_owner->linkClicked(link);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        QTextEdit::mouseMoveEvent(event);
        const bool overLink = followsLinks(event) && !anchorAt(event->position().toPoint()).isEmpty();
        viewport()->setCursor(overLink ? Qt::PointingHandCursor : isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
    }

    void dropEvent(QDropEvent *event) override
    {
        m_dropping = true;
        QTextEdit::dropEvent(event);
        m_dropping = false;
    }

    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        return uWebBrowser::HoldsPictures(source) || QTextEdit::canInsertFromMimeData(source);
    }

    void insertFromMimeData(const QMimeData *source) override
    {
        // A picture is never part of the text: the host keeps it where
        // pictures go, or the person hears why it was not taken.
        if (uWebBrowser::HoldsPictures(source)) {
            if (m_owner)
                m_owner->offerPictures(source);
            return;
        }
        // A drop brings words, not the formatting of wherever it came from.
        if (m_dropping) {
            if (source->hasText())
                insertPlainText(source->text());
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }

public:
    // The control is going: nothing more is handed to it.
    void detach() { m_owner = nullptr; }

private:
    // In a viewer a click follows a link; in an editor a click places the
    // caret and Ctrl with a click follows the link.
    bool followsLinks(const QMouseEvent *event) const
    {
        return isReadOnly() || event->modifiers().testFlag(Qt::ControlModifier);
    }

    uWebBrowser *m_owner;
    QString m_pressedLink;
    bool m_dropping = false;
};

bool uWebBrowser::HoldsPictures(const QMimeData *source)
{
    if (!source)
        return false;
    if (source->hasImage())
        return true;
    for (const QUrl &url : source->urls())
        if (url.isLocalFile() && !QImageReader::imageFormat(url.toLocalFile()).isEmpty())
            return true;
    return false;
}

void uWebBrowser::offerPictures(const QMimeData *source)
{
    bool taken = false;
    emit PicturesOffered(source, taken);
    if (!taken)
        services::msgBox(QStringLiteral("Pictures cannot be put into this text, so the picture was not added. "
                                        "Add it to the story's pictures instead."),
                         services::vbOKOnly | services::vbExclamation);
}

uWebBrowser::uWebBrowser(QWidget *parent) : QWidget(parent), m_editor(new uWebBrowserEditor(this))
{
    setObjectName(QStringLiteral("uWebBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    connect(m_editor, &QTextEdit::textChanged, this, &uWebBrowser::ContentChanged);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &uWebBrowser::SelectionStateChanged);
    connect(m_editor, &QTextEdit::selectionChanged, this, &uWebBrowser::SelectionStateChanged);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &uWebBrowser::SelectionStateChanged);
}

uWebBrowser::~uWebBrowser()
{
    // The editor still sees its focus leave while the widgets go.
    m_editor->detach();
}

QTextEdit *uWebBrowser::editor() const
{
    return m_editor;
}

QTextDocument *uWebBrowser::Document() const
{
    return m_editor->document();
}

void uWebBrowser::Cut()
{
    m_editor->cut();
}

void uWebBrowser::Copy()
{
    m_editor->copy();
}

void uWebBrowser::Delete()
{
    if (m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    cursor.removeSelectedText();
    m_editor->setTextCursor(cursor);
}

void uWebBrowser::Paste()
{
    m_editor->paste();
}

void uWebBrowser::SelectAll()
{
    m_editor->selectAll();
}

void uWebBrowser::ToggleBold()
{
    toggle(hasBold, setBold);
}

void uWebBrowser::ToggleItalic()
{
    toggle(hasItalic, setItalic);
}

void uWebBrowser::ToggleUnderline()
{
    toggle(hasUnderline, setUnderline);
}

void uWebBrowser::ToggleStrikeThrough()
{
    toggle(hasStrikeThrough, setStrikeThrough);
}

int uWebBrowser::Bold() const
{
    return charState(hasBold);
}

int uWebBrowser::Italic() const
{
    return charState(hasItalic);
}

int uWebBrowser::Underline() const
{
    return charState(hasUnderline);
}

int uWebBrowser::StrikeThrough() const
{
    return charState(hasStrikeThrough);
}

int uWebBrowser::charState(bool (*has)(const QTextCharFormat &)) const
{
    const QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection())
        return has(m_editor->currentCharFormat()) ? 1 : 0;
    bool on = false;
    bool off = false;
    forEachRun(Document(), cursor.selectionStart(), cursor.selectionEnd(), [&](const QTextCursor &run) {
        // The format of a run is the one of its last character.
        QTextCursor last(run);
        last.setPosition(run.selectionEnd());
        (has(last.charFormat()) ? on : off) = true;
    });
    return on && off ? -1 : on ? 1 : 0;
}

void uWebBrowser::toggle(bool (*has)(const QTextCharFormat &), void (*set)(QTextCharFormat &, bool))
{
    if (m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    set(format, charState(has) != 1);
    m_editor->mergeCurrentCharFormat(format);
}

bool uWebBrowser::SendBrowserCommand(const QString &command, bool showDialog, const QString &value)
{
    const auto is = [&](const char *name) { return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("undo"))
        return ExecWB(CmdUndo);
    if (is("redo"))
        return ExecWB(CmdRedo);
    if (m_editor->isReadOnly())
        return false;
    if (is("InsertOrderedList"))
        return toggleList(true);
    if (is("InsertUnOrderedList"))
        return toggleList(false);
    if (is("CreateLink"))
        return createLink(showDialog, value);
    return false;
}

bool uWebBrowser::toggleList(bool ordered)
{
    QTextCursor cursor = m_editor->textCursor();
    QTextList *list = cursor.currentList();
    cursor.beginEditBlock();
    if (list && isOrdered(list->format().style()) == ordered) {
        // Out of the list: the paragraphs of the selection become plain ones.
        const int end = cursor.selectionEnd();
        for (QTextBlock b = Document()->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= end;
             b = b.next()) {
            if (QTextList *in = b.textList())
                in->remove(b);
            QTextCursor blockCursor(b);
            QTextBlockFormat format = b.blockFormat();
            format.setIndent(0);
            blockCursor.setBlockFormat(format);
        }
    } else if (list) {
        QTextListFormat format = list->format();
        format.setStyle(ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        list->setFormat(format);
    } else {
        cursor.createList(ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    }
    cursor.endEditBlock();
    return true;
}

bool uWebBrowser::createLink(bool showDialog, const QString &value)
{
    QTextCursor cursor = m_editor->textCursor();
    // Where the link goes: the selection, else the link under the caret.
    if (!cursor.hasSelection()) {
        const QString href = cursor.charFormat().anchorHref();
        if (!href.isEmpty()) {
            const QTextBlock block = cursor.block();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().anchorHref() != href || f.position() > cursor.position() ||
                    f.position() + f.length() < cursor.position())
                    continue;
                int from = f.position();
                int to = from + f.length();
                // Neighbouring runs of the same link (a bold word in it).
                for (auto back = it; back != block.begin();) {
                    --back;
                    if (back.fragment().charFormat().anchorHref() != href)
                        break;
                    from = back.fragment().position();
                }
                for (auto next = it; !(++next).atEnd() && next.fragment().charFormat().anchorHref() == href;)
                    to = next.fragment().position() + next.fragment().length();
                cursor.setPosition(from);
                cursor.setPosition(to, QTextCursor::KeepAnchor);
                break;
            }
        }
    }
    QString address = value;
    if (showDialog) {
        QTextCursor first(Document());
        first.setPosition(cursor.selectionStart() + (cursor.hasSelection() ? 1 : 0));
        const std::optional<QString> answer = services::inputBox(
            QStringLiteral("Address of the link:"), QStringLiteral("Hyperlink"), first.charFormat().anchorHref());
        if (!answer)
            return false;
        address = *answer;
    }
    address = address.trimmed();
    if (address.isEmpty() && !cursor.hasSelection())
        return false;

    cursor.beginEditBlock();
    if (!cursor.hasSelection()) {
        // No text to carry the link: the address itself becomes its text.
        const int start = cursor.position();
        cursor.insertText(address, m_editor->currentCharFormat());
        cursor.setPosition(start, QTextCursor::KeepAnchor);
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QColor linkColour = palette().color(QPalette::Link);
    forEachRun(Document(), start, end, [&](QTextCursor &run) {
        QTextCharFormat format = run.charFormat();
        if (address.isEmpty()) {
            // The link goes, with the look it gave.
            if (format.isAnchor()) {
                format.clearProperty(QTextFormat::IsAnchor);
                format.clearProperty(QTextFormat::AnchorHref);
                format.clearProperty(QTextFormat::ForegroundBrush);
                format.clearProperty(QTextFormat::TextUnderlineStyle);
                format.clearProperty(QTextFormat::FontUnderline);
            }
        } else {
            // The look of a link as Qt gives it to the links it reads.
            format.setAnchor(true);
            format.setAnchorHref(address);
            format.setForeground(linkColour);
            format.setFontUnderline(true);
        }
        run.setCharFormat(format);
    });
    cursor.endEditBlock();
    return true;
}

bool uWebBrowser::ExecCommand(const QString &command)
{
    if (command.compare(QLatin1String("RemoveFormat"), Qt::CaseInsensitive) != 0 || m_editor->isReadOnly())
        return false;
    removeFormat();
    return true;
}

void uWebBrowser::removeFormat()
{
    const QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection()) {
        m_editor->setCurrentCharFormat(QTextCharFormat());
        return;
    }
    QTextCursor edit(cursor);
    edit.beginEditBlock();
    forEachRun(Document(), cursor.selectionStart(), cursor.selectionEnd(), [](QTextCursor &run) {
        const QTextCharFormat old = run.charFormat();
        QTextCharFormat plain;
        // A link stays a link, with its look.
        if (old.isAnchor()) {
            for (const int property : {int(QTextFormat::IsAnchor), int(QTextFormat::AnchorHref),
                                       int(QTextFormat::AnchorName), int(QTextFormat::ForegroundBrush),
                                       int(QTextFormat::TextUnderlineStyle)})
                if (old.hasProperty(property))
                    plain.setProperty(property, old.property(property));
        }
        run.setCharFormat(plain);
    });
    edit.endEditBlock();
}

int uWebBrowser::FontSize() const
{
    const qreal points = m_editor->currentCharFormat().fontPointSize();
    if (points <= 0)
        return 3; // the normal size
    int best = 0;
    for (int i = 1; i < int(kScalePoints.size()); ++i)
        if (std::abs(kScalePoints[i] - points) < std::abs(kScalePoints[best] - points))
            best = i;
    return best + 1;
}

void uWebBrowser::setFontSize(int size)
{
    if (size < 1 || size > int(kScalePoints.size()) || m_editor->isReadOnly())
        return;
    QTextCharFormat format;
    format.setFontPointSize(kScalePoints[size - 1]);
    m_editor->mergeCurrentCharFormat(format);
}

bool uWebBrowser::FontDialog()
{
    if (m_editor->isReadOnly())
        return false;
    const std::optional<QFont> font = services::interaction().chooseFont(QStringLiteral("Font"), m_editor->currentFont());
    if (!font)
        return false;
    QTextCharFormat format;
    format.setFont(*font);
    m_editor->mergeCurrentCharFormat(format);
    return true;
}

uWebBrowser::FontSettings uWebBrowser::SelectionFont() const
{
    const QTextCharFormat format = m_editor->currentCharFormat();
    FontSettings font;
    const QStringList families = format.fontFamilies().toStringList();
    font.Name = families.isEmpty() ? Document()->defaultFont().family() : families.first();
    font.Size = FontSize();
    font.Colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                    : m_editor->palette().color(QPalette::Text);
    font.Bold = hasBold(format) ? 1 : 0;
    font.Italic = hasItalic(format) ? 1 : 0;
    font.Underline = hasUnderline(format) ? 1 : 0;
    font.StrikeThru = hasStrikeThrough(format) ? 1 : 0;
    return font;
}

void uWebBrowser::setSelectionFont(const FontSettings &font)
{
    QTextCharFormat format;
    if (!font.Name.isEmpty())
        format.setFontFamilies({font.Name});
    if (font.Size >= 1 && font.Size <= int(kScalePoints.size()))
        format.setFontPointSize(kScalePoints[font.Size - 1]);
    setBold(format, font.Bold != 0);
    setItalic(format, font.Italic != 0);
    setUnderline(format, font.Underline != 0);
    setStrikeThrough(format, font.StrikeThru != 0);
    if (font.Colour.isValid())
        format.setForeground(font.Colour);
    m_editor->mergeCurrentCharFormat(format);
}

void uWebBrowser::Update()
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.select(QTextCursor::Document);
    m_editor->setTextCursor(cursor);
}

void uWebBrowser::setBodyMargins(int top, int bottom, int left, int right)
{
    m_bodyMargins = std::array<int, 4>{top, bottom, left, right};
    applyBodyMargins();
}

void uWebBrowser::applyBodyMargins()
{
    if (!m_bodyMargins)
        return;
    const auto [top, bottom, left, right] = *m_bodyMargins;
    QTextDocument *document = Document();
    // A new document takes the document margin on every side; the sides
    // of the root frame then take their own.
    if (top == bottom && top == left && top == right)
        document->setDocumentMargin(top);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setTopMargin(top);
    frame.setBottomMargin(bottom);
    frame.setLeftMargin(left);
    frame.setRightMargin(right);
    document->rootFrame()->setFrameFormat(frame);
}

bool uWebBrowser::ExecWB(int command, int)
{
    switch (command) {
    case CmdCut:
        Cut();
        return true;
    case CmdCopy:
        Copy();
        return true;
    case CmdPaste:
        Paste();
        return true;
    case CmdUndo:
        m_editor->undo();
        return true;
    case CmdRedo:
        m_editor->redo();
        return true;
    case CmdSelectAll:
        SelectAll();
        return true;
    case CmdClearSelection: {
        QTextCursor cursor = m_editor->textCursor();
        cursor.clearSelection();
        m_editor->setTextCursor(cursor);
        return true;
    }
    case CmdDelete:
        Delete();
        return true;
    default:
        return false;
    }
}

int uWebBrowser::QueryStatusWB(int command) const
{
    const bool selection = m_editor->textCursor().hasSelection();
    const bool editable = !m_editor->isReadOnly();
    bool enabled = false;
    switch (command) {
    case CmdCut:
    case CmdDelete:
        enabled = selection && editable;
        break;
    case CmdCopy:
    case CmdClearSelection:
        enabled = selection;
        break;
    case CmdPaste:
        enabled = editable && m_editor->canPaste();
        break;
    case CmdUndo:
        enabled = editable && Document()->isUndoAvailable();
        break;
    case CmdRedo:
        enabled = editable && Document()->isRedoAvailable();
        break;
    case CmdSelectAll:
        enabled = !Document()->isEmpty();
        break;
    default:
        return 0;
    }
    return StatusSupported | (enabled ? StatusEnabled : 0);
}

QString uWebBrowser::DocumentHTML() const
{
    return Document()->toHtml();
}

void uWebBrowser::setDocumentHTML(const QString &html)
{
    // Qt reads only some steps of a font element's size; as points it
    // reads them all, and writes them back as points.
    static const QRegularExpression fontTag(QStringLiteral("<font\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sizeAttribute(QStringLiteral(R"(\bsize\s*=\s*(["']?)\s*([1-7])\s*\1(?=[\s/>]))"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString readable;
    qsizetype at = 0;
    for (auto it = fontTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        readable += QStringView(html).mid(at, tag.capturedStart() - at);
        QString text = tag.captured();
        if (!text.contains(QLatin1String("style"), Qt::CaseInsensitive)) {
            const QRegularExpressionMatch size = sizeAttribute.match(text);
            if (size.hasMatch())
                text.replace(size.capturedStart(), size.capturedLength(),
                             QStringLiteral("style=\"font-size:%1pt\"").arg(kScalePoints[size.captured(2).toInt() - 1]));
        }
        readable += text;
        at = tag.capturedEnd();
    }
    readable += QStringView(html).mid(at);
    m_editor->setHtml(readable);
    applyBodyMargins();
}

QString uWebBrowser::DocumentText() const
{
    return Document()->toPlainText();
}

void uWebBrowser::setDocumentText(const QString &text)
{
    m_editor->setPlainText(text);
    applyBodyMargins();
}

bool uWebBrowser::EditMode() const
{
    return !m_editor->isReadOnly();
}

void uWebBrowser::setEditMode(bool editable)
{
    m_editor->setReadOnly(!editable);
}

void uWebBrowser::NewBlankDocument()
{
    QTextDocument *document = Document();
    document->setDefaultStyleSheet({});
    m_editor->clear();
    m_editor->setCurrentCharFormat(QTextCharFormat());
    document->clearUndoRedoStacks();
}

void uWebBrowser::ScrollToStart()
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_editor->setTextCursor(cursor);
    m_editor->horizontalScrollBar()->setValue(0);
    m_editor->verticalScrollBar()->setValue(0);
}

bool uWebBrowser::Navigate(const QString &address)
{
    m_editor->setReadOnly(true);
    const QString trimmed = address.trimmed();
    QString path;
    const QUrl url(trimmed);
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().size() <= 1 && QFile::exists(trimmed)) // a path (a drive letter is no scheme)
        path = trimmed;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_editor->clear();
        return trimmed.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8));
    m_editor->setHtml(decoder.decode(bytes));
    ScrollToStart();
    return true;
}

QString uWebBrowser::RangeText() const
{
    QStringList paragraphs;
    for (QTextBlock b = Document()->begin(); b.isValid(); b = b.next())
        paragraphs.append(b.text());
    return paragraphs.join(u'\n');
}

int uWebBrowser::documentPosition(int offset) const
{
    int before = 0; // range characters before the block
    QTextBlock b = Document()->begin();
    for (; b.isValid(); b = b.next()) {
        const int length = int(b.text().size());
        if (offset <= before + length)
            return b.position() + (offset - before);
        before += length + 1;
    }
    return Document()->characterCount() - 1;
}

QTextCursor uWebBrowser::FindWord(int offset, const QString &word) const
{
    if (word.isEmpty())
        return {};
    return Document()->find(word, documentPosition(std::max(0, offset)), QTextDocument::FindWholeWords);
}

bool uWebBrowser::SelectWord(int offset, const QString &word)
{
    const QTextCursor found = FindWord(offset, word);
    if (found.isNull())
        return false;
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

bool uWebBrowser::ReplaceWord(int offset, const QString &word, const QString &replacement)
{
    QTextCursor found = FindWord(offset, word);
    if (found.isNull() || m_editor->isReadOnly())
        return false;
    found.insertText(replacement);
    return true;
}

QList<uWebBrowser::Paragraph> uWebBrowser::Paragraphs() const
{
    QList<Paragraph> paragraphs;
    for (QTextBlock b = Document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        paragraphs.append({b.text(), QTextDocumentFragment(cursor).toHtml(), b.textList() != nullptr});
    }
    return paragraphs;
}

void uWebBrowser::showContextMenu(const QPoint &globalPos)
{
    bool show = m_displayContextMenu;
    emit ContextMenu(show);
    if (!show)
        return;
    // The editor owns the menu too: it may go in the menu's own loop, taking
    // the menu along, so the menu is held by a guard.
    const QPointer<QMenu> menu(m_editor->createStandardContextMenu(m_editor->viewport()->mapFromGlobal(globalPos)));
    if (m_simpleContextMenu) {
        // The edit entries only: no submenus, no link entries.
        for (QAction *action : menu->actions())
            if (action->menu() || action->objectName().startsWith(QLatin1String("link-")))
                menu->removeAction(action);
    }
    menu->exec(globalPos);
    delete menu.data();
}

void uWebBrowser::linkClicked(const QString &address)
{
    bool cancel = false;
    emit BeforeNavigate(address, cancel);
}

} // namespace controls
