#include "StoryStyleSheet.h"

#include "utility/UtilityObjects.h"

#include <QTextDocument>

namespace newscore {

QString StoryStyleRule(const QString &selector, const FontSettings &font)
{
    static const char *const kSizes[] = {"xx-small", "small", "medium", "large", "x-large", "xx-large", "300%"};
    QString rule = selector;
    rule += QStringLiteral(" font-family: ") + font.Name + u';';
    if (font.Colour > 0)
        rule += QStringLiteral(" color: ") + ql::globalUtility().HTMLColour(font.Colour) + u';';
    if (font.Size >= 1 && font.Size <= 7)
        rule += QStringLiteral(" font-size: ") + QLatin1String(kSizes[font.Size - 1]) + u';';
    if (font.Bold != 0)
        rule += QStringLiteral(" font-weight: bold;");
    if (font.Italic != 0)
        rule += QStringLiteral(" font-style: italic;");
    if ((font.Underline | font.StrikeThru) != 0) {
        rule += QStringLiteral(" text-decoration: ");
        if (font.Underline != 0)
            rule += QStringLiteral(" underline");
        if (font.StrikeThru != 0)
            rule += QStringLiteral(" line-through ");
        rule += u';';
    }
    rule += u'}';
    return rule;
}

void AddStoryStyleRules(QTextDocument &document, const FontSettings &body, const FontSettings &highlight)
{
    // Later rules win where two match, so the newest go last; the same rules
    // again change nothing, so a document set up at every fill of a list
    // does not collect copies of them.
    const QString rules = StoryStyleRule(QStringLiteral(".default{"), body) + u'\n' +
                          StoryStyleRule(QStringLiteral(".highlight{"), highlight) + u'\n';
    const QString sheet = document.defaultStyleSheet();
    if (!sheet.endsWith(rules))
        document.setDefaultStyleSheet(sheet + rules);
}

QString StoryDocumentHtml(const QString &bodyHtml)
{
    return QStringLiteral("<html><body class=\"default\">") + bodyHtml + QStringLiteral("</body></html>");
}

} // namespace newscore
