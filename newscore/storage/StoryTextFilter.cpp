/*
 * Prepares HTML for storage by running it through the installed filter, or a default one, and then
 * taking out the highlight spans. The installed filter is shared by all threads under a lock.
 * StoredText holds its own pointer to it and filters outside the lock, so replacing the filter
 * midway does not destroy the one in use.
 */
#include "StoryTextFilter.h"

#include "newscore/settings/HighlightMarker.h"

#include "utility/HTMLCleaner.h"

#include <QList>
#include <mutex>

namespace newscore::StoryTextFilter {

namespace {

std::mutex s_lock;
std::shared_ptr<ql::HTMLTextFilter> s_filter;

bool isSpanStart(QStringView tag)
{
    // The length test guards the look at position 5, which tells "<span>" from "<spanner>".
    if (!tag.startsWith(QLatin1String("<span"), Qt::CaseInsensitive) || tag.size() < 6)
        return false;
    const QChar next = tag.at(5);
    return next == u'>' || next.isSpace();
}

bool isSpanEnd(QStringView tag)
{
    if (!tag.startsWith(QLatin1String("</span"), Qt::CaseInsensitive))
        return false;
    // Allows blanks before the bracket: "</span >" leaves " " and matches, "</spanx>" leaves "x"
    // and does not.
    return tag.mid(6).chopped(1).trimmed().isEmpty();
}

// The filter of every program that installs none (the web publisher, the
// tools): made on first use, one for the process.
ql::HTMLTextFilter &defaultFilter()
{
    static ql::HTMLCleaner cleaner;
    return cleaner;
}

} // namespace

std::shared_ptr<ql::HTMLTextFilter> Install(std::shared_ptr<ql::HTMLTextFilter> filter)
{
    const std::lock_guard guard(s_lock);
    // After the swap the parameter holds the former filter, so the caller can put it back later.
    // Installing null brings back the default.
    std::swap(s_filter, filter);
    return filter;
}

std::shared_ptr<ql::HTMLTextFilter> Installed()
{
    const std::lock_guard guard(s_lock);
    return s_filter;
}

QString StoredText(const QString &html, bool *converted)
{
    // If the filter fails, the text goes on unfiltered, but still loses its highlight spans.
    bool ok = false;
    QString text = html;
    const std::shared_ptr<ql::HTMLTextFilter> installed = Installed();
    ql::HTMLTextFilter &filter = installed ? *installed : defaultFilter();
    const QString filtered = filter.Filter(html, true, true, ok);
    if (ok)
        text = filtered;
    if (converted)
        *converted = ok;
    return RemoveHighlightSpans(text);
}

QString RemoveHighlightSpans(const QString &html)
{
    if (!html.contains(kHighlightSpanStart, Qt::CaseInsensitive))
        return html;
    QString out;
    out.reserve(html.size());
    // Whether each open span is a highlight span, innermost last.
    QList<bool> open;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype lt = html.indexOf(u'<', at);
        const qsizetype gt = lt < 0 ? -1 : html.indexOf(u'>', lt);
        // No complete tag is left, so the rest is copied as it stands.
        if (gt < 0) {
            out += QStringView(html).mid(at);
            break;
        }
        out += QStringView(html).mid(at, lt - at);
        const QStringView tag = QStringView(html).mid(lt, gt - lt + 1);
        at = gt + 1;
        if (isSpanStart(tag)) {
            const bool highlight = tag.compare(kHighlightSpanStart, Qt::CaseInsensitive) == 0;
            // Ordinary spans are noted too, so each end tag meets its own start: in highlight,
            // ordinary, end, end, the first end is kept and the second dropped.
            open.append(highlight);
            if (highlight)
                continue;
        } else if (isSpanEnd(tag) && !open.isEmpty() && open.takeLast()) {
            continue;
        }
        out += tag;
    }
    return out;
}

} // namespace newscore::StoryTextFilter
