// The bulletin tags and the bulletin repeat block, which repeats its text
// once per story of the bulletin with links to the stories' own pages.
#include "cNewsWKX.h"

#include "TemplateText.h"

#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "services/Clock.h"
#include "utility/TimeText.h"

namespace newscore {

// The date and time tags go first, while the text holds none of the bulletin's values yet. Each
// value is then escaped before it is put in, so a title that looks like a tag is not expanded by
// the replacements that follow it.
QString cNewsWKX::ReplaceBulletinTags(const QString &text, const cNewsBulletin &bulletin, Markup markup) const
{
    QString result = ReplaceDateTimeTags(text);
    const bool xml = markup == Markup::Xml;
    const auto plain = [&](const char *tag, const QString &value) {
        result = TemplateText::ReplaceTag(result, QLatin1String(tag), TemplateText::EscapeValue(value, xml), true);
    };
    plain("<WKX_BULLETIN_REFERENCE>", QString::number(bulletin.Reference()));
    plain("<WKX_BULLETIN_TITLE>", bulletin.Title());
    plain("<WKX_BULLETIN_LASTMODIFIED>", bulletin.LastModifiedString());
    plain("<WKX_BULLETIN_NUMBERITEMS>", QString::number(bulletin.NumberItems()));
    plain("<WKX_BULLETIN_USEDCOUNT>", QString::number(bulletin.UsedCount()));
    plain("<WKX_BULLETIN_USEDHISTORY>", bulletin.UsedHistory());
    plain("<WKX_BULLETIN_LENGTH>", ql::formatSeconds(bulletin.Length(), ql::tsLongDuration));
    return result;
}

QString cNewsWKX::ExpandBulletinRepeat(const QString &text, const cNewsBulletin *bulletin,
                                       const QString &templateName, bool stripTags, Markup markup) const
{
    // Only the print template, known by its file name in any case, gets a separator heading
    // between stories.
    const bool printPage = templateName.compare(QLatin1String("printbulletin.htm"), Qt::CaseInsensitive) == 0;
    return TemplateText::ExpandRepeatBlocks(
        text, QStringLiteral("<WKX_REPEAT>"), QStringLiteral("</WKX_REPEAT>"), [&](const QString &body) {
            QString expansion;
            // Without a bulletin the block expands to nothing, so its text disappears from the
            // page.
            if (!bulletin)
                return expansion;
            // The position counts every item, also those skipped below, because GenerateBulletin
            // names the story pages by the same count; counting only stories would make the links
            // miss their pages.
            for (int16_t u = 1; u <= bulletin->NumberItems(); ++u) {
                const cNewsStory *story = publishedStory(bulletin->NewsItem(u));
                if (!story || (story->Reference() == 0 && story->Title().isEmpty()))
                    continue;
                // The link to the story's page, relative to the list page.
                QString link = ExpandDestinationName(BulletinStoryDestination, story->Reference(), u);
                if (!link.isEmpty()) {
                    QString folder = TemplateText::RelativeFolder(link, BulletinListDestination);
                    // A leading slash would make the link start at the root of the site instead of
                    // the list page's folder.
                    while (folder.startsWith(QLatin1Char('/')) || folder.startsWith(QLatin1Char('\\')))
                        folder.remove(0, 1);
                    if (!folder.isEmpty())
                        folder += QLatin1Char('/');
                    // Only the file name is kept and put behind the folder: with the folder
                    // "stories" and the link "a\5.htm" the result is "stories/5.htm", with an
                    // empty folder just "5.htm". A name without a slash is kept whole, as
                    // lastIndexOf gives -1 and the cut starts at 0.
                    QString name = link;
                    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
                    link = folder + name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
                }
                if (printPage && u > 1)
                    expansion += QStringLiteral("<h6></h6>");
                expansion += ReplaceStoryTags(QStringLiteral("BULLETINSTORY"), body, *story, link, 1, 1, link,
                                              stripTags, markup);
            }
            return expansion;
        });
}

QString cNewsWKX::ExpandDestinationName(const QString &pattern, int32_t reference, int32_t position) const
{
    // The local date is read at each call, so a pattern that uses the date gives a name that
    // depends on the day it is expanded.
    return TemplateText::ExpandDestinationName(pattern, reference, position, services::nowLocal().date());
}

} // namespace newscore
