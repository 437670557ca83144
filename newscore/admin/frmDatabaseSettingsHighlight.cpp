// The highlight words of the database settings dialog: edited as a list in
// frmListStrings and previewed, one a line, in the highlight font.

#include "frmDatabaseSettings.h"

#include "frmListStrings.h"

#include "trace/Trace.h"
#include "vb/OleColour.h"
#include "webbrowser/uWebBrowser.h"

#include <QPushButton>

namespace newscore::admin {

namespace {

controls::uWebBrowser::FontSettings previewFont(const FontSettings &font)
{
    controls::uWebBrowser::FontSettings shown;
    shown.Name = font.Name;
    shown.Size = font.Size;
    shown.Colour = ql::oleColourToQColor(font.Colour);
    shown.Bold = font.Bold;
    shown.Italic = font.Italic;
    shown.Underline = font.Underline;
    shown.StrikeThru = font.StrikeThru;
    return shown;
}

FontSettings settingsFont(const controls::uWebBrowser::FontSettings &shown)
{
    FontSettings font;
    font.Name = shown.Name;
    font.Size = shown.Size;
    font.Colour = ql::qColorToOleColour(shown.Colour);
    font.Bold = shown.Bold;
    font.Italic = shown.Italic;
    font.Underline = shown.Underline;
    font.StrikeThru = shown.StrikeThru;
    return font;
}

} // namespace

void frmDatabaseSettings::DisplayHighlightWords()
{
    qlGeneral::TraceScope scope("frmDatabaseSettings", "DisplayHighlightWords");
    QString text = m_highlightWords.isEmpty() ? QStringLiteral(" ") : m_highlightWords;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    ctlHighlight->setDocumentText(text);
    if (!m_highlightFont.Name.isEmpty()) {
        ctlHighlight->Update();
        ctlHighlight->setSelectionFont(previewFont(m_highlightFont));
        ctlHighlight->setDocumentHTML(ctlHighlight->DocumentHTML());
    }
    ctlHighlight->setBodyMargins(0, 0, 0, 0);
    ctlHighlight->Update();
    m_highlightFont = settingsFont(ctlHighlight->SelectionFont());
    ctlHighlight->setDocumentHTML(ctlHighlight->DocumentHTML());
}

void frmDatabaseSettings::cmdEditHighlightList_Click()
{
    frmListStrings list(this);
    list.setWindowTitle(tr("Story Highlight Words"));
    list.LoadList(m_highlightWords, QStringLiteral("|"));
    list.setModal(true);
    list.exec();
    if (!list.Cancelled) {
        m_highlightWords = list.ReturnStringList;
        DisplayHighlightWords();
    }
    list.ReturnStringList.clear();
}

} // namespace newscore::admin
