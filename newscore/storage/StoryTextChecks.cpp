/*
 * Finds faults in a story's title and plain body and words them as a list, without changing either
 * text. Reasons looks at the title first and then the body, and expects a body that has been
 * through PlainText: raw HTML with nothing but tags would pass as text.
 */
#include "StoryTextChecks.h"

#include "text/HtmlToText.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

namespace newscore::StoryTextChecks {

namespace {

// The position of the first character below code 32 that is not allowed.
qsizetype firstControl(const QString &text, bool allowLineBreaks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        // Only codes 0 to 31 are caught; a tab (9) is among them, even where line breaks are
        // allowed.
        if (code >= 32)
            continue;
        if (allowLineBreaks && (code == u'\r' || code == u'\n'))
            continue;
        return i;
    }
    return -1;
}

QString codeText(QChar c)
{
    return ql::globalUtility().HexText(c.unicode(), 2);
}

} // namespace

QString PlainText(const QString &html)
{
    return qlGeneral::HtmlToText(html);
}

bool TitleMissing(const QString &title)
{
    for (const QChar c : title)
        if (c != u' ')
            return false;
    // An empty title gets here too, as the loop has nothing to look at.
    return true;
}

QStringList Reasons(const QString &title, const QString &plainBody)
{
    QStringList reasons;
    if (TitleMissing(title)) {
        reasons << QStringLiteral("No story title");
    } else if (const qsizetype at = firstControl(title, false); at >= 0) {
        reasons << QStringLiteral("Invalid characters in title [Code &%1]").arg(codeText(title.at(at)));
    }
    // Both body checks run, so a body of a single tab gives "No story body" as well as "[Code
    // &09]".
    if (plainBody.trimmed().isEmpty()) {
        reasons << QStringLiteral("No story body");
        qlGeneral::WriteTrace(QStringLiteral("Story body text is empty"), -1);
    }
    qlGeneral::WriteTrace(QStringLiteral("Checking for invalid characters"), -1);
    if (const qsizetype at = firstControl(plainBody, true); at >= 0) {
        const QString code = codeText(plainBody.at(at));
        reasons << QStringLiteral("Invalid character in story body [Code &%1]").arg(code);
        qlGeneral::WriteTrace(QStringLiteral("Invalid character detected [Code &%1], ").arg(code), -1);
    }
    return reasons;
}

} // namespace newscore::StoryTextChecks
