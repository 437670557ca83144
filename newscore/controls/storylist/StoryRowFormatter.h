#pragma once
// The story list's row formatter: a display record in, the row's texts,
// colours, bold cells and picture out. No widget and no database: what it
// needs of them comes as values and small functions, so it is tested as a
// table of cases.

#include "StoryListRow.h"

#include "services/Clock.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace directory {
class DirectoryTree;
}

namespace newscore {

struct StoryRowContext {
    std::shared_ptr<directory::DirectoryTree> storyCategories, storyPriorities, audioCategories;
    int32_t listSortOrder = 0;  // 1: the rows show their creation date
    bool doubleHeight = false;
    bool categoryColours = false; // the user's StoriesListCategoryColours
    // Whether the current user has read the item; empty without a user.
    std::function<bool(int32_t)> storyIsRead;
    int32_t readMarkAgeSeconds = 1800;
    // Whether a cart lies in the capture cart range.
    std::function<bool(const QString &)> inCaptureRange;
    int32_t highlightColour = 0; // OLE colour of the highlight font
    QFont titleFont;
    int titleWidthPixels = 0; // column 4 less 120 twips; 0 for no cut
    QLocale locale;
    QDateTime nowLocal; // now in the clock's zone
    // The clock's zone, taken once: the rows' dates are shown in it.
    QTimeZone zone = services::localZone();
};

class StoryRowFormatter {
public:
    explicit StoryRowFormatter(StoryRowContext context);
    const StoryRowContext &context() const { return m_context; }
    // Changes to the context take effect at the next Format (and what the
    // formatter kept of the system's colours goes: a list takes its context
    // afresh at every fill).
    StoryRowContext &context()
    {
        m_contrast.reset();
        return m_context;
    }

    StoryListRow Format(const StoryListRecord &record) const;
    // The title cell of a formatted row cut again to the context's width,
    // after the column's width changed; true when the cell changed.
    bool CutTitle(StoryListRow &row) const;

    // Whether a row shows as read: always for no date, no reference or no
    // user, and for anything older than the read-mark age.
    bool ItemHasBeenRead(int32_t reference, const QDateTime &moment) const;

    // The date column's text for a local moment (its date and time fields
    // are read), by its age in calendar days.
    QString ShortDateText(const QDateTime &localMoment) const;
    // The locale's short date, then its long time unless midnight.
    QString GeneralDateText(const QDateTime &localMoment) const;

    // The first letter after the start or a space (or other blank) upper
    // case, every other letter lower case.
    static QString ProperCase(const QString &text);

private:
    StoryRowContext m_context;
    // Measured once per font: a list formats thousands of rows.
    mutable std::optional<QFontMetrics> m_metrics;
    mutable QFont m_measuredFont;
    // The advances of the Latin-1 letters in that font, so a title well
    // inside the column is known to fit without shaping it (shaping every
    // title of a long list costs more than reading the list).
    mutable std::array<qreal, 256> m_advances{};
    bool fitsWithoutCutting(const QString &title, int width) const;
    // The locale's texts that every row repeats, made once per locale and
    // day: formatting them afresh for each of a long list's rows costs more
    // than reading the rows.
    struct LocaleTexts {
        QLocale locale;
        QString dayNames[8];
        QString separator;
        QString longTimeFormat;
        bool plainLongTime = false; // "HH:mm:ss", written digit by digit
        QDate lastDate;
        QString lastShortDate;
    };
    mutable std::optional<LocaleTexts> m_texts;
    const LocaleTexts &texts() const;
    // A moment's date and time of day on the zone's clock (as the fields of
    // a UTC date-time). The zone's offset is kept for the span between two
    // of its transitions: a list's dates lie close together, and asking the
    // zone for every row costs more than the row.
    QDateTime wallClock(const QDateTime &moment) const;
    struct ZoneSpan {
        QTimeZone zone;
        qint64 from = 0, until = 0; // milliseconds since the epoch, until excluded
        qint64 offsetMs = 0;
    };
    mutable ZoneSpan m_zoneSpan;
    // The last background and its contrasting text colour.
    mutable std::optional<std::pair<int32_t, int32_t>> m_contrast;
    QString fitTitle(const QString &title) const;
};

} // namespace newscore
