#include "HtmlToText.h"

#include <QTextDocument>

namespace qlGeneral {

QString HtmlToText(const QString &html)
{
    // QTextDocument parses without any window, so data layers may call it.
    QTextDocument document;
    document.setHtml(html);
    // Non-breaking spaces and paragraph separators as ordinary white space.
    QString text = document.toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace qlGeneral
