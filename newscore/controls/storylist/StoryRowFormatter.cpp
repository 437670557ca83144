/*
 * Builds one display row from a record: Format looks up the category and priority, picks the
 * picture, cuts the title to the column, moves the date onto the context's zone and settles cart
 * text and colours last. It leaves the uncut title and its second line in the row, so that
 * CutTitle can fit the cell again without the record. The const methods fill mutable caches for
 * font, locale, zone and contrast, each compared with its key before use. One formatter therefore
 * must not be shared between threads without a lock.
 */
#include "StoryRowFormatter.h"

#include "newscore/general/CoreTextRoutines.h"

#include "directory/DirectoryTree.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QFontMetrics>

#include <algorithm>
#include <limits>

namespace newscore {

namespace {

constexpr int32_t kWindowColour = static_cast<int32_t>(0x80000005);
constexpr int32_t kWindowTextColour = static_cast<int32_t>(0x80000008);
constexpr int32_t kYellow = 0x0000FFFF;

// A number of 0 means no item, and a missing tree gives the same null, so callers need only one
// test.
directory::DirectoryTree::Ptr find(const std::shared_ptr<directory::DirectoryTree> &tree, int32_t number)
{
    if (!tree || number == 0)
        return nullptr;
    return tree->FindItem(static_cast<int16_t>(number));
}

// The locale's date separator, read from its short date form.
QString dateSeparator(const QLocale &locale)
{
    // With "dd/MM/yyyy" the loop stops at the first slash. A pattern of letters alone falls
    // through to "/".
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter())
            return QString(c);
    return QStringLiteral("/");
}

} // namespace

StoryRowFormatter::StoryRowFormatter(StoryRowContext context)
    : m_context(std::move(context))
{
}

// Works on a copy in one pass, carrying whether the next character starts a word. Only blanks
// start one: "o'NEIL mcKAY" becomes "O'neil Mckay", as the apostrophe does not.
QString StoryRowFormatter::ProperCase(const QString &text)
{
    QString out = text;
    bool startOfWord = true;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Latin letters directly: the Unicode tables cost more than the row.
        if (u < 0x80) {
            if (startOfWord && u >= u'a' && u <= u'z')
                c = QChar(char16_t(u - 0x20));
            else if (!startOfWord && u >= u'A' && u <= u'Z')
                c = QChar(char16_t(u + 0x20));
        } else if (c.isLetter()) {
            // One character is swapped for one, so the length never changes, and a letter without
            // a single-character capital, such as ß, stays as it is.
            c = startOfWord ? c.toUpper() : c.toLower();
        }
        startOfWord = u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0;
    }
    return out;
}

QString StoryRowFormatter::fitTitle(const QString &title) const
{
    const StoryRowContext &c = m_context;
    if (c.titleWidthPixels <= 0)
        return title;
    // Metrics, advances and the font they belong to are renewed together; a stale advance table
    // could let a wide title pass as fitting.
    if (!m_metrics || m_measuredFont != c.titleFont) {
        m_metrics.emplace(c.titleFont);
        m_measuredFont = c.titleFont;
        const QFontMetricsF metrics(c.titleFont);
        for (size_t code = 0; code < m_advances.size(); ++code)
            m_advances[code] = metrics.horizontalAdvance(QChar(char16_t(code)));
    }
    // Most titles fit: measured once, they need no cutting letter by letter.
    if (fitsWithoutCutting(title, c.titleWidthPixels) || m_metrics->horizontalAdvance(title) <= c.titleWidthPixels)
        return title;
    return FitTextToWidth(*m_metrics, title, c.titleWidthPixels);
}

// Starts from the whole title, not from the cell, so widening the column brings letters back. The
// tail is added after the cut and takes no part in the width.
bool StoryRowFormatter::CutTitle(StoryListRow &row) const
{
    const QString cell = fitTitle(row.wholeTitle) + row.titleTail;
    if (cell == row.texts[colTitle])
        return false;
    row.texts[colTitle] = cell;
    return true;
}

bool StoryRowFormatter::ItemHasBeenRead(int32_t reference, const QDateTime &moment) const
{
    if (!moment.isValid() || reference == 0)
        return true;
    if (!m_context.storyIsRead)
        return true;
    // At the default age of 1800 seconds an item 1800 seconds old is still looked up, and one of
    // 1801 counts as read without asking.
    const qint64 age = moment.secsTo(m_context.nowLocal);
    if (age <= m_context.readMarkAgeSeconds)
        return m_context.storyIsRead(reference);
    return true;
}

const StoryRowFormatter::LocaleTexts &StoryRowFormatter::texts() const
{
    // A new locale replaces the whole set, including the last short date, which would otherwise
    // stay in the old locale's form.
    if (!m_texts || m_texts->locale != m_context.locale) {
        LocaleTexts t;
        t.locale = m_context.locale;
        // Qt numbers the days 1 (Monday) to 7, so entry 0 stays empty; ShortDateText points to it
        // when no day name is shown.
        for (int day = 1; day <= 7; ++day)
            t.dayNames[day] = t.locale.dayName(day, QLocale::ShortFormat);
        t.separator = dateSeparator(t.locale);
        // The long time without its zone name, as the system's long time shows.
        t.longTimeFormat = t.locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        t.plainLongTime = t.longTimeFormat == QLatin1String("HH:mm:ss");
        m_texts = std::move(t);
    }
    return *m_texts;
}

namespace {
// Texts a list makes for every row are written in place, digit by digit,
// into a string of their final length: one allocation each.
QChar *putTwoDigits(QChar *at, int value)
{
    *at++ = QChar(char16_t(u'0' + value / 10 % 10));
    *at++ = QChar(char16_t(u'0' + value % 10));
    return at;
}
QChar *putText(QChar *at, QStringView text)
{
    return std::copy(text.begin(), text.end(), at);
}
QChar *putHoursMinutes(QChar *at, const QTime &time)
{
    at = putTwoDigits(at, time.hour());
    *at++ = QLatin1Char(':');
    return putTwoDigits(at, time.minute());
}
} // namespace

// For a now on Friday 14 June, a moment at 09:05 the same day gives "09:05", three days earlier
// "Tue 09:05" and twenty days earlier "25/05 09:05".
QString StoryRowFormatter::ShortDateText(const QDateTime &localMoment) const
{
    const LocaleTexts &t = texts();
    const QDate day = localMoment.date();
    const qint64 days = day.daysTo(m_context.nowLocal.date());
    const QString &dayName = t.dayNames[days != 0 && days <= 7 ? day.dayOfWeek() : 0];
    // Must equal what is written below, since the string starts uninitialised and the put
    // functions check no bounds. "Tue 09:05" is 3 + 6 = 9, "25/05 09:05" is 10 + 1 = 11.
    const qsizetype length = days == 0 ? 5 : days <= 7 ? dayName.size() + 6 : 10 + t.separator.size();
    QString text(length, Qt::Uninitialized);
    QChar *at = text.data();
    if (days != 0 && days <= 7) {
        at = putText(at, dayName);
        *at++ = QLatin1Char(' ');
    } else if (days != 0) {
        int year = 0, month = 0, dayOfMonth = 0;
        day.getDate(&year, &month, &dayOfMonth);
        at = putTwoDigits(at, dayOfMonth);
        at = putText(at, t.separator);
        at = putTwoDigits(at, month);
        *at++ = QLatin1Char(' ');
    }
    putHoursMinutes(at, localMoment.time());
    return text;
}

QDateTime StoryRowFormatter::wallClock(const QDateTime &moment) const
{
    const qint64 at = moment.toMSecsSinceEpoch();
    ZoneSpan &span = m_zoneSpan;
    if (span.zone != m_context.zone || at < span.from || at >= span.until) {
        const QTimeZone &zone = m_context.zone;
        const QDateTime utc = moment.toUTC();
        span.zone = zone;
        span.offsetMs = qint64(zone.offsetFromUtc(utc)) * 1000;
        // Both ends start open, so a zone without transitions, or a moment before the first or
        // after the last one, keeps its offset over the whole open side.
        span.from = std::numeric_limits<qint64>::min();
        span.until = std::numeric_limits<qint64>::max();
        if (zone.hasTransitions()) {
            // The transition at or before the moment, and the next one.
            const QTimeZone::OffsetData before = zone.previousTransition(utc.addMSecs(1));
            const QTimeZone::OffsetData after = zone.nextTransition(utc);
            if (before.atUtc.isValid())
                span.from = before.atUtc.toMSecsSinceEpoch();
            if (after.atUtc.isValid())
                span.until = after.atUtc.toMSecsSinceEpoch();
        }
    }
    // The shifted value is only labelled UTC. Its date and time fields are right for display, but
    // as an instant it is off by the zone's offset, so it must not be compared with stored
    // moments.
    return QDateTime::fromMSecsSinceEpoch(at + span.offsetMs, Qt::UTC);
}

QString StoryRowFormatter::GeneralDateText(const QDateTime &localMoment) const
{
    const LocaleTexts &t = texts();
    const QDate day = localMoment.date();
    if (day != t.lastDate) {
        // t refers to the same object as m_texts, so the returns below see the new text.
        m_texts->lastDate = day;
        m_texts->lastShortDate = t.locale.toString(day, QLocale::ShortFormat);
    }
    const QTime time = localMoment.time();
    if (time == QTime(0, 0))
        return t.lastShortDate;
    if (!t.plainLongTime)
        return t.lastShortDate + QLatin1Char(' ') + t.locale.toString(time, t.longTimeFormat);
    QString text(t.lastShortDate.size() + 9, Qt::Uninitialized);
    QChar *at = putText(text.data(), t.lastShortDate);
    *at++ = QLatin1Char(' ');
    at = putHoursMinutes(at, time);
    *at++ = QLatin1Char(':');
    putTwoDigits(at, time.second());
    return text;
}

bool StoryRowFormatter::fitsWithoutCutting(const QString &title, int width) const
{
    // The letters' own advances, summed: kerning and ligatures only narrow
    // a Latin title, so one that fits by this sum, with a margin for the
    // rounding, fits as drawn. Anything else is measured.
    qreal sum = 0;
    for (const QChar c : title) {
        // Codes from 256 up have no entry in the table, and control characters have no dependable
        // advance, so such a title is left to the real measurement.
        if (c.unicode() < 0x20 || c.unicode() >= m_advances.size())
            return false;
        sum += m_advances[c.unicode()];
    }
    return sum + 2 <= width;
}

StoryListRow StoryRowFormatter::Format(const StoryListRecord &record) const
{
    const StoryRowContext &c = m_context;
    StoryListRow row;
    row.reference = record.reference;
    row.doubleHeight = c.doubleHeight;

    directory::DirectoryTree::Ptr categoryItem, priorityItem;
    // Other kinds keep both items null, and so end with the window colour.
    if (record.kind == nitStory) {
        categoryItem = find(c.storyCategories, record.category);
        priorityItem = find(c.storyPriorities, record.priority);
    } else if (record.kind == nitAudio) {
        categoryItem = find(c.audioCategories, record.category);
    }

    // The picture, and the category icon over it when the image list has one.
    auto categoryKey = [&](const char *prefix) {
        // The category's own icon reference wins; without one, item 12 with the prefix "scat"
        // gives "scat12".
        if (!categoryItem)
            return QString();
        if (!categoryItem->IconReference().isEmpty())
            return categoryItem->IconReference();
        return QLatin1String(prefix) + QString::number(categoryItem->ItemNumber());
    };
    switch (record.kind) {
    case nitStory:
        if (record.flags & 1) {
            row.picture = RowPicture::Locked;
        } else {
            row.picture = RowPicture::Page;
            row.iconKey = categoryKey("scat");
        }
        break;
    case nitAudio:
        row.picture = RowPicture::Waveform;
        row.iconKey = categoryKey("acat");
        break;
    default:
        row.picture = RowPicture::Clipboard;
        break;
    }

    row.wholeTitle = ProperCase(record.title);
    const QString cut = fitTitle(row.wholeTitle);
    QString title = cut;

    const QDateTime stored = c.listSortOrder == 1 ? record.created : record.lastModified;
    bool read = true;
    if (stored.isValid()) {
        row.moment = stored;
        const QDateTime local = wallClock(stored);
        row.texts[colDate] = ShortDateText(local);
        if (c.doubleHeight)
            title += QLatin1Char('\r') +
                     c.locale.toString(local, QStringLiteral("ddd dd MMM HH:mm"));
        // The stored moment goes in here, not the shifted one, because the age is a difference
        // between real instants.
        read = ItemHasBeenRead(record.reference, stored);
        row.texts[colDateSerial] = GeneralDateText(local);
    } else if (c.doubleHeight) {
        title += QLatin1Char('\r');
    }
    // Everything after the cut title: a carriage return and the date in double height, the return
    // alone without a valid date, nothing in single height.
    row.titleTail = title.mid(cut.size());
    row.texts[colTitle] = title;

    if (record.kind == nitStory) {
        if (!record.carts.isEmpty()) {
            const QStringList entries = record.carts.split(QLatin1Char(','));
            int filled = 0;
            QString first;
            for (const QString &entry : entries) {
                if (entry.isEmpty())
                    continue;
                if (++filled == 1)
                    first = entry;
                if (c.inCaptureRange && c.inCaptureRange(entry))
                    row.captured = true;
            }
            if (filled == 1)
                row.texts[colCart] = QString(first).remove(QLatin1Char('"'));
            else if (filled > 1)
                row.texts[colCart] = QString::number(entries.size()) + QStringLiteral(" carts");
        }
    } else if (record.kind == nitAudio) {
        if (!record.carts.isEmpty()) {
            row.texts[colCart] = record.carts;
            row.captured = c.inCaptureRange && c.inCaptureRange(record.carts);
        }
    } else {
        row.texts[colCart] = QStringLiteral("(n/a)");
    }

    // Colours: the category colour when the user wants it, a priority above
    // 1 always over it.
    int32_t back = kWindowColour;
    // With category colours on, priority 1 leaves the category colour and priority 2 replaces it.
    // With them off, or without a category, a found priority gives the colour even at 1.
    if (!categoryItem || !c.categoryColours) {
        if (priorityItem)
            back = priorityItem->BackColour();
    } else {
        back = categoryItem->BackColour();
    }
    if (priorityItem && record.priority > 1)
        back = priorityItem->BackColour();
    if (back == 0)
        back = kWindowColour;
    // Rows share a few colours: the contrast of the last one is kept.
    if (!m_contrast || m_contrast->first != back)
        m_contrast.emplace(back, ql::globalUtility().ContrastColour(back));
    int32_t text = m_contrast->second;
    // A highlighted story gives up the contrast colour for the context's highlight colour,
    // whatever the background.
    if (record.kind == nitStory && record.hasHighlightWords != 0)
        text = c.highlightColour;

    row.backColour = back;
    row.textColour = text;
    row.boldDate = !read;
    row.boldTitle = !read;
    row.cartBackColour = row.captured ? kYellow : back;
    return row;
}

} // namespace newscore
