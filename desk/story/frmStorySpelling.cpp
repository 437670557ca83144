// The spelling check of the focused field or editor. A text box is checked
// directly and its corrections reach the story through its change handler;
// an editor is checked as its plain text, each line break one character, and
// the checker's decisions are carried into its document word by word,
// through the editor's text ranges.
#include "WSpell.h"
#include "frmStory.h"

#include "services/Interaction.h"
#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace desk {

WSpell *frmStory::createSpellChecker()
{
    auto *checker = new WSpell(this);
    connect(checker, &WSpell::WordPresented, this, &frmStory::WSpell1_WordPresented);
    connect(checker, &WSpell::WordReplaced, this, &frmStory::WSpell1_WordReplaced);
    connect(checker, &WSpell::SecondWordReplaced, this, &frmStory::WSpell1_SecondWordReplaced);
    connect(checker, &WSpell::WordDeleted, this, &frmStory::WSpell1_WordDeleted);
    connect(checker, &WSpell::CheckComplete, this, &frmStory::WSpell1_CheckComplete);
    return checker;
}

QList<controls::uWebBrowser *> frmStory::StoryEditors() const
{
    return {wbBody, wbWebBody, wbWebBodyShort, wbNotes};
}

controls::uWebBrowser *frmStory::FocusedEditor() const
{
    const QList<controls::uWebBrowser *> editors = StoryEditors();
    for (QWidget *w = ActiveControl(); w && w != this; w = w->parentWidget())
        if (auto *editor = qobject_cast<controls::uWebBrowser *>(w))
            return editors.contains(editor) ? editor : nullptr;
    return nullptr;
}

controls::uWebBrowser *frmStory::EditorUnderCheck() const
{
    return m_editorUnderCheck;
}

void frmStory::SpellCheck()
{
    qlGeneral::TraceScope scope("frmStory", "SpellCheck");
    QWidget *active = ActiveControl();
    if (active && (active == txtItemTitle || active == txtWebTitle || active == txtWebSubTitle)) {
        auto *box = static_cast<QLineEdit *>(active);
        const QPointer<frmStory> alive(this);
        WSpell1->setTextControl(box);
        WSpell1->Start();
        if (alive)
            WSpell1->setTextControl(nullptr);
        return;
    }
    controls::uWebBrowser *editor = FocusedEditor();
    if (!editor) {
        scope.exit(QStringLiteral("Nothing to check has the focus"));
        return;
    }
    m_editorUnderCheck = editor;
    WSpell1->setTextControl(nullptr);
    // Every line break one character, as the editor's text ranges count.
    QString text = editor->RangeText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QChar::LineSeparator, QLatin1Char('\r'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    WSpell1->setText(text);
    // The check's questions are windows of their own; this one may be
    // closed while one is open.
    const QPointer<frmStory> alive(this);
    WSpell1->Start();
    if (alive)
        m_editorUnderCheck = nullptr;
}

void frmStory::WSpell1_WordPresented()
{
    if (m_editorUnderCheck)
        m_editorUnderCheck->SelectWord(WSpell1->WordOffset(), WSpell1->Word());
}

void frmStory::WSpell1_WordReplaced()
{
    if (m_editorUnderCheck)
        m_editorUnderCheck->ReplaceWord(WSpell1->WordOffset(), WSpell1->Word(), WSpell1->Replacement());
}

void frmStory::WSpell1_SecondWordReplaced()
{
    if (!m_editorUnderCheck)
        return;
    if (m_editorUnderCheck->SelectWord(WSpell1->SecondWordOffset(), WSpell1->SecondWord()))
        m_editorUnderCheck->ReplaceWord(WSpell1->SecondWordOffset(), WSpell1->SecondWord(),
                                        WSpell1->SecondReplacement());
}

void frmStory::WSpell1_WordDeleted(int Offset)
{
    controls::uWebBrowser *editor = m_editorUnderCheck;
    if (!editor || !editor->EditMode())
        return;
    QTextCursor found = editor->FindWord(Offset, WSpell1->Word());
    if (found.isNull())
        return;
    // The repeated word goes with the blanks before it, as the checker
    // took them out of its text.
    const QTextDocument *document = editor->Document();
    int start = found.selectionStart();
    const int end = found.selectionEnd();
    while (start > 0 && (document->characterAt(start - 1) == QLatin1Char(' ') ||
                         document->characterAt(start - 1) == QLatin1Char('\t') ||
                         document->characterAt(start - 1) == QChar::Nbsp))
        --start;
    QTextCursor cursor(editor->Document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void frmStory::WSpell1_CheckComplete()
{
    services::msgBox(QStringLiteral("Spell Check Complete"), services::vbInformation);
}

} // namespace desk
