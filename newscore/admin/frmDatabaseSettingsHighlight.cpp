// The highlight words of the database settings dialog: edited as a list in
// frmListStrings and previewed, one a line, in the highlight font.

#include "frmDatabaseSettings.h"

#include "PreviewFonts.h"
#include "frmListStrings.h"

#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"

#include <QPushButton>

namespace newscore::admin {


// Redraws the preview from m_highlightWords and ends by storing in m_highlightFont the font the
// control reports, so the field follows what is on show. The words field keeps its bars, since the
// replace works on a copy: "fire|flood" becomes two lines there.
void frmDatabaseSettings::DisplayHighlightWords()
{
    qlGeneral::TraceScope scope("frmDatabaseSettings", "DisplayHighlightWords");
    QString text = m_highlightWords.isEmpty() ? QStringLiteral(" ") : m_highlightWords;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    ctlHighlight->setDocumentText(text);
    // With no font name held yet, the control's own font stands and is picked up below.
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
    // A cancelled list changes neither the words nor the preview.
    if (!list.Cancelled) {
        m_highlightWords = list.ReturnStringList;
        DisplayHighlightWords();
    }
    list.ReturnStringList.clear();
}

} // namespace newscore::admin
