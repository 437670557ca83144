/*
 * Reads and writes the settings of the store through one shared database connection. Single values
 * go through m_values under the names declared at the top, with a fallback given at the read, and
 * their setters pass through write(). Content types, categories and audio ranges live in tables of
 * their own, reached by SQL built here from quoted identifiers and bound values. This class keeps
 * no copy of what it reads, so two reads in a row may differ. A failed table query gives the same
 * fallback or empty result as missing data, while a failed write answers false and leaves its
 * reason in m_lastError.
 */
#include "audiostore/DarirarerSettings.h"

#include "audiostore/CartNumber.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreDefaults.h"
#include "audiostore/StoreSchema.h"

#include "database/Connection.h"

namespace audiostore {

namespace CT = schema::ContentTypes;
namespace CA = schema::Categories;
namespace AR = schema::AudioRanges;

namespace {

// Setting names and defaults.
constexpr char kUseCategories[] = "UseCategories";
constexpr char kDefaultContentType[] = "DefaultContentType";
// Only the front part of a name: the kind's number is appended, so kind 7 keeps its default under
// "DefaultCategory7". Changing the text here would orphan the values already stored.
constexpr char kDefaultCategory[] = "DefaultCategory";
constexpr char kNormaliseOnImport[] = "NormaliseOnImport";
constexpr char kNormaliseLocked[] = "NormaliseLocked";
constexpr char kNormaliseLevel[] = "NormaliseLevel";
constexpr char kNormaliseMode[] = "NormaliseMode";
constexpr char kAutoTopDefault[] = "AutoTopDefault";
constexpr char kForceAutoExtro[] = "ForceAutoExtro";
constexpr char kAutoExtroLevel[] = "AutoExtroLevel";
constexpr char kCDDBEnabled[] = "CDDBEnabled";
constexpr char kCDDBAutoQuery[] = "CDDBAutoQuery";
constexpr char kCDDBServer[] = "CDDBServer";
constexpr char kCDDBEmail[] = "CDDBEmail";
constexpr char kPictureType[] = "PictureType";
constexpr char kPictureWidth[] = "PictureWidth";
constexpr char kPictureHeight[] = "PictureHeight";
constexpr char kSingleListFile[] = "SingleListFile";
constexpr char kUseListFiles[] = "UseListFiles";
constexpr char kUseSnapshots[] = "UseSnapshots";
constexpr char kUseTimeStretch[] = "UseTimeStretch";
constexpr char kUsePeakFiles[] = "UsePeakFiles";
constexpr char kDisplayWaveforms[] = "DisplayWaveforms";
constexpr char kArtistSearchURL[] = "ArtistSearchURL";
constexpr char kTitleSearchURL[] = "TitleSearchURL";
constexpr char kImageSearchURL[] = "ImageSearchURL";
constexpr char kISRCSearchURL[] = "ISRCSearchURL";
constexpr char kImageSearchWarning[] = "ImageSearchWarning";
// Also a front part: the field's number is appended, as in "CustomFieldName2".
constexpr char kCustomFieldName[] = "CustomFieldName";
constexpr char kExportFileName[] = "ExportFileName";

constexpr int32_t kDefaultAutoExtroLevel = 10;
constexpr int32_t kDefaultPictureSize = 200;
const QString kDefaultCDDBServer = QStringLiteral("gnudb.gnudb.org");
const QString kDefaultExportTemplate = QStringLiteral("<TITLE>");

// Latin-1 is enough because the setting names above are plain ASCII; a name with other characters
// would need another conversion.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// The pointer is copied into m_connection first and moved into m_values second. That order comes
// from the declaration order of the members in the class, not from this list; swapping them there
// would leave m_connection with an emptied pointer.
DarirarerSettings::DarirarerSettings(std::shared_ptr<database::Connection> connection)
    : m_connection(connection)
    , m_values(std::move(connection), QString::fromLatin1(kStoreSection))
{
}

// The common way out for the setters of single values. The table's error is copied into
// m_lastError, since LastError() looks only there. Success does not clear an older error, so
// LastError() tells something about a call only when that call answered false.
bool DarirarerSettings::write(const QString &name, const QVariant &value)
{
    if (m_values.setValue(name, value))
        return true;
    m_lastError = m_values.lastError();
    return false;
}

// --- Content types ------------------------------------------------------------

int32_t DarirarerSettings::ContentTypeCount() const
{
    database::Query query = m_connection->query(QStringLiteral("SELECT MAX(") + m_connection->quote(CT::Number) +
                                                QStringLiteral(") FROM ") + m_connection->quote(CT::Table));
    // MAX over an empty table still returns one row, holding NULL, so the null test is what turns
    // "no content types" into 0.
    if (!query.isOk() || !query.next() || query.value(0).isNull())
        return 0;
    // One more than the highest number, not the number of rows: with types 0, 2 and 7 this gives
    // 8. A loop from 0 up to the count therefore meets gaps, whose names come back empty.
    return query.value(0).toInt() + 1;
}

// Fetches one column of one content type for the three getters below. The column has to be quoted
// into the statement because SQL cannot bind an identifier, while the number is bound. No such row
// and a failed query both give an invalid QVariant, which toString() turns into an empty string.
static QVariant contentTypeColumn(database::Connection &connection, database::Identifier column, int32_t index)
{
    database::Query query =
        connection.query(QStringLiteral("SELECT ") + connection.quote(column) + QStringLiteral(" FROM ") +
                             connection.quote(CT::Table) + QStringLiteral(" WHERE ") + connection.quote(CT::Number) +
                             QStringLiteral("=?"),
                         {index});
    return query.isOk() && query.next() ? query.value(0) : QVariant();
}

QString DarirarerSettings::GetContentTypeName(int32_t index) const
{
    return contentTypeColumn(*m_connection, CT::Name, index).toString();
}

QString DarirarerSettings::GetContentTypeAlias(int32_t index) const
{
    return contentTypeColumn(*m_connection, CT::Alias, index).toString();
}

QString DarirarerSettings::ContentTypeMatchText(int32_t index) const
{
    return contentTypeColumn(*m_connection, CT::MatchText, index).toString();
}

// Looks in names and aliases at once and lets a name win over an alias. If "Talk" is the alias of
// type 2 and the name of type 5, the CASE sorts type 5 first and 5 is returned. Among equals the
// lowest number wins.
int32_t DarirarerSettings::GetContentTypeNumber(const QString &name, int32_t fallback) const
{
    const QString wanted = name.trimmed();
    // A blank text must not reach the query: it could match a content type that was stored without
    // an alias.
    if (wanted.isEmpty())
        return fallback;
    // Text columns compare without regard to case on both engines.
    const QString sql = QStringLiteral("SELECT ") + m_connection->quote(CT::Number) + QStringLiteral(" FROM ") +
                        m_connection->quote(CT::Table) + QStringLiteral(" WHERE ") + m_connection->quote(CT::Name) +
                        QStringLiteral("=? OR ") + m_connection->quote(CT::Alias) + QStringLiteral("=? ORDER BY (CASE WHEN ") +
                        m_connection->quote(CT::Name) + QStringLiteral("=? THEN 0 ELSE 1 END), ") +
                        m_connection->quote(CT::Number);
    // The same text is bound three times, for the name test, the alias test and the CASE in the
    // ordering; the list must keep step with the question marks.
    database::Query query = m_connection->query(sql, {wanted, wanted, wanted});
    if (!query.isOk()) {
        // m_lastError is mutable so that this const lookup can record why it fell back.
        m_lastError = query.error();
        return fallback;
    }
    return query.next() ? query.value(0).toInt() : fallback;
}

// Adds the content type or overwrites the one with that number, which needs a unique key on the
// number column for ON CONFLICT to work. All three texts are replaced together: a call that leaves
// out alias and matchText empties the stored ones, so pass the current values to keep them.
bool DarirarerSettings::SetContentType(int32_t number, const QString &name, const QString &alias,
                                       const QString &matchText)
{
    // Refused before anything is written, because callers count types from 0 up to
    // ContentTypeCount().
    if (number < 0) {
        m_lastError = QStringLiteral("A content type's number is 0 or more");
        return false;
    }
    const QString sql = QStringLiteral("INSERT INTO ") + m_connection->quote(CT::Table) + QStringLiteral(" (") +
                        m_connection->quote(CT::Number) + QLatin1Char(',') + m_connection->quote(CT::Name) +
                        QLatin1Char(',') + m_connection->quote(CT::Alias) + QLatin1Char(',') +
                        m_connection->quote(CT::MatchText) + QStringLiteral(") VALUES (?,?,?,?) ON CONFLICT (") +
                        m_connection->quote(CT::Number) + QStringLiteral(") DO UPDATE SET ") +
                        m_connection->quote(CT::Name) + QStringLiteral("=excluded.") + m_connection->quote(CT::Name) +
                        QLatin1Char(',') + m_connection->quote(CT::Alias) + QStringLiteral("=excluded.") +
                        m_connection->quote(CT::Alias) + QLatin1Char(',') + m_connection->quote(CT::MatchText) +
                        QStringLiteral("=excluded.") + m_connection->quote(CT::MatchText);
    // Name and alias lose their outer blanks, which matches the trimming in GetContentTypeNumber,
    // and are then cut to the column size. The match text is cut but keeps its blanks.
    if (!m_connection->exec(sql, {number, name.trimmed().left(schema::kNameSize), alias.trimmed().left(schema::kNameSize),
                                  matchText.left(schema::kLineSize)})) {
        m_lastError = m_connection->lastError();
        return false;
    }
    return true;
}

int32_t DarirarerSettings::DefaultContentType() const
{
    return m_values.integer(key(kDefaultContentType), kContentTypeNews);
}

// The number is stored as given; whether a content type carries it is left to the caller.
bool DarirarerSettings::setDefaultContentType(int32_t number)
{
    return write(key(kDefaultContentType), number);
}

// --- Categories ----------------------------------------------------------------

bool DarirarerSettings::UseCategories() const { return m_values.boolean(key(kUseCategories), true); }
bool DarirarerSettings::setUseCategories(bool use) { return write(key(kUseCategories), use); }

// Works like ContentTypeCount but within one kind: a kind with categories 0, 3 and 9 gives 10,
// whatever the other kinds hold. A kind without categories gives 0.
int32_t DarirarerSettings::GetCategoryCount(int32_t kind) const
{
    database::Query query = m_connection->query(
        QStringLiteral("SELECT MAX(") + m_connection->quote(CA::Number) + QStringLiteral(") FROM ") +
            m_connection->quote(CA::Table) + QStringLiteral(" WHERE ") + m_connection->quote(CA::Kind) + QStringLiteral("=?"),
        {kind});
    if (!query.isOk() || !query.next() || query.value(0).isNull())
        return 0;
    return query.value(0).toInt() + 1;
}

QString DarirarerSettings::GetCategoryName(int32_t kind, int32_t number) const
{
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + m_connection->quote(CA::Name) + QStringLiteral(" FROM ") +
            m_connection->quote(CA::Table) + QStringLiteral(" WHERE ") + m_connection->quote(CA::Kind) +
            QStringLiteral("=? AND ") + m_connection->quote(CA::Number) + QStringLiteral("=?"),
        {kind, number});
    // The empty string stands for a gap in the numbering, which lets callers walk from 0 to
    // GetCategoryCount() and skip the empty names.
    return query.isOk() && query.next() ? query.value(0).toString() : QString();
}

int32_t DarirarerSettings::GetDefaultCategory(int32_t kind) const
{
    // -1 can serve as "nothing chosen" because category numbers start at 0. Any negative stored
    // number is treated the same way.
    const int32_t stored = m_values.integer(key(kDefaultCategory) + QString::number(kind), -1);
    if (stored >= 0)
        return stored;
    // Without a chosen default: the kind's first named category.
    database::Query query = m_connection->query(
        QStringLiteral("SELECT MIN(") + m_connection->quote(CA::Number) + QStringLiteral(") FROM ") +
            m_connection->quote(CA::Table) + QStringLiteral(" WHERE ") + m_connection->quote(CA::Kind) +
            QStringLiteral("=? AND ") + m_connection->quote(CA::Name) + QStringLiteral("<>''"),
        {kind});
    // MIN over no matching rows is NULL, so a kind without a named category ends at 0, as does a
    // failed query. With named categories 3 and 5 the answer is 3.
    return query.isOk() && query.next() && !query.value(0).isNull() ? query.value(0).toInt() : 0;
}

// Writes the very name GetDefaultCategory builds, so the two must change together. Storing a
// negative number brings back the choice of the first named category.
bool DarirarerSettings::setDefaultCategory(int32_t kind, int32_t number)
{
    return write(key(kDefaultCategory) + QString::number(kind), number);
}

// The return value and `result` carry the same number. Two categories of one kind may share a
// name, and then the lowest number is taken. A blank name, no match and a failed query all leave
// `fallback` in place.
int32_t DarirarerSettings::GetCategoryNumber(int32_t kind, const QString &name, int32_t fallback, int32_t *result) const
{
    int32_t number = fallback;
    const QString wanted = name.trimmed();
    if (!wanted.isEmpty()) {
        database::Query query = m_connection->query(
            QStringLiteral("SELECT ") + m_connection->quote(CA::Number) + QStringLiteral(" FROM ") +
                m_connection->quote(CA::Table) + QStringLiteral(" WHERE ") + m_connection->quote(CA::Kind) +
                QStringLiteral("=? AND ") + m_connection->quote(CA::Name) + QStringLiteral("=? ORDER BY ") +
                m_connection->quote(CA::Number),
            {kind, wanted});
        if (query.isOk() && query.next())
            number = query.value(0).toInt();
    }
    // Written on every path, the fallback included, so a caller that passes a pointer need not set
    // its variable beforehand.
    if (result)
        *result = number;
    return number;
}

// Picks between two statements and runs whichever was built. A category is known by kind and
// number together, so number 3 of kind 7 and number 3 of kind 1 are separate rows, and the insert
// needs a unique key over both columns.
bool DarirarerSettings::SetCategoryName(int32_t kind, int32_t number, const QString &name)
{
    QString sql;
    QVariantList values;
    // A name of blanks only counts as empty and removes the category too, so no blank name gets
    // stored from here.
    if (name.trimmed().isEmpty()) {
        sql = QStringLiteral("DELETE FROM ") + m_connection->quote(CA::Table) + QStringLiteral(" WHERE ") +
              m_connection->quote(CA::Kind) + QStringLiteral("=? AND ") + m_connection->quote(CA::Number) + QStringLiteral("=?");
        values = {kind, number};
    } else {
        sql = QStringLiteral("INSERT INTO ") + m_connection->quote(CA::Table) + QStringLiteral(" (") +
              m_connection->quote(CA::Kind) + QLatin1Char(',') + m_connection->quote(CA::Number) + QLatin1Char(',') +
              m_connection->quote(CA::Name) + QStringLiteral(") VALUES (?,?,?) ON CONFLICT (") +
              m_connection->quote(CA::Kind) + QLatin1Char(',') + m_connection->quote(CA::Number) +
              QStringLiteral(") DO UPDATE SET ") + m_connection->quote(CA::Name) + QStringLiteral("=excluded.") +
              m_connection->quote(CA::Name);
        values = {kind, number, name.trimmed().left(schema::kNameSize)};
    }
    // One execution and one error path serve both statements; `values` has to hold as many entries
    // as the chosen `sql` has question marks, two for the delete and three for the insert.
    if (!m_connection->exec(sql, values)) {
        m_lastError = m_connection->lastError();
        return false;
    }
    return true;
}

// --- Normalisation, extro, trimming ----------------------------------------------

bool DarirarerSettings::NormaliseOnImport() const { return m_values.boolean(key(kNormaliseOnImport), false); }
bool DarirarerSettings::setNormaliseOnImport(bool on) { return write(key(kNormaliseOnImport), on); }
bool DarirarerSettings::NormaliseLocked() const { return m_values.boolean(key(kNormaliseLocked), false); }
bool DarirarerSettings::setNormaliseLocked(bool locked) { return write(key(kNormaliseLocked), locked); }
int32_t DarirarerSettings::NormaliseLevel() const { return m_values.integer(key(kNormaliseLevel), 0); }
// The percentage is stored as given, without clamping; the same goes for setAutoExtroLevel.
bool DarirarerSettings::setNormaliseLevel(int32_t percent) { return write(key(kNormaliseLevel), percent); }
// Reads everything but nmRMS as nmPeak, so a stored 5 answers 0 and callers need to handle only
// two values. A new mode would have to be let through both here and in setNormaliseMode.
int32_t DarirarerSettings::NormaliseRMS() const
{
    return m_values.integer(key(kNormaliseMode), nmPeak) == nmRMS ? nmRMS : nmPeak;
}
// Applies the same narrowing before writing, so an unknown mode is stored as peak and not refused.
bool DarirarerSettings::setNormaliseMode(int32_t mode) { return write(key(kNormaliseMode), mode == nmRMS ? nmRMS : nmPeak); }
bool DarirarerSettings::AutoTopDefault() const { return m_values.boolean(key(kAutoTopDefault), false); }
bool DarirarerSettings::setAutoTopDefault(bool on) { return write(key(kAutoTopDefault), on); }
bool DarirarerSettings::ForceAutoExtro() const { return m_values.boolean(key(kForceAutoExtro), false); }
bool DarirarerSettings::setForceAutoExtro(bool on) { return write(key(kForceAutoExtro), on); }
int32_t DarirarerSettings::AutoExtroLevel() const { return m_values.integer(key(kAutoExtroLevel), kDefaultAutoExtroLevel); }
bool DarirarerSettings::setAutoExtroLevel(int32_t percent) { return write(key(kAutoExtroLevel), percent); }

// --- Audio ranges ------------------------------------------------------------------

QList<AudioRange> DarirarerSettings::AudioRanges() const
{
    QList<AudioRange> ranges;
    // The ordering matters beyond display: it decides which range AudioRangeOf meets first where
    // ranges overlap.
    database::Query query = m_connection->query(
        QStringLiteral("SELECT ") + m_connection->quote(AR::FirstCart) + QLatin1Char(',') +
        m_connection->quote(AR::LastCart) + QLatin1Char(',') + m_connection->quote(AR::Name) + QLatin1Char(',') +
        m_connection->quote(AR::NormaliseMode) + QLatin1Char(',') + m_connection->quote(AR::NormaliseLevel) +
        QStringLiteral(" FROM ") + m_connection->quote(AR::Table) + QStringLiteral(" ORDER BY ") +
        m_connection->quote(AR::FirstCart));
    while (query.isOk() && query.next()) {
        // The values are taken by position, so the SELECT list and the members of AudioRange must
        // stay in the same order.
        ranges.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toInt(), query.value(4).toInt()});
    }
    // An empty list means either no ranges or a failed query.
    return ranges;
}

// Reads the whole table on each call and tests the ranges in turn. With ranges 1000 to 1999 and
// 1500 to 1600, cart 1550 gets the first one, although the second is narrower. For many carts in a
// row, fetching AudioRanges() once saves queries.
std::optional<AudioRange> DarirarerSettings::AudioRangeOf(const QString &cart) const
{
    for (const AudioRange &range : AudioRanges()) {
        if (CartInRange(cart, range.firstCart, range.lastCart))
            return range;
    }
    return std::nullopt;
}

// The first cart is the identity of a range: storing 1000 to 1999 over an existing 1000 to 1499
// moves its end. Changing the first cart adds a second range, so the old one has to go through
// RemoveAudioRange.
bool DarirarerSettings::SetAudioRange(const AudioRange &range)
{
    // Both ends must be complete cart numbers, and they are checked before the database is
    // touched.
    if (!CartNumberIsWhole(range.firstCart) || !CartNumberIsWhole(range.lastCart)) {
        m_lastError = QStringLiteral("An audio range runs between two whole cart numbers");
        return false;
    }
    const QString sql = QStringLiteral("INSERT INTO ") + m_connection->quote(AR::Table) + QStringLiteral(" (") +
                        m_connection->quote(AR::FirstCart) + QLatin1Char(',') + m_connection->quote(AR::LastCart) +
                        QLatin1Char(',') + m_connection->quote(AR::Name) + QLatin1Char(',') +
                        m_connection->quote(AR::NormaliseMode) + QLatin1Char(',') +
                        m_connection->quote(AR::NormaliseLevel) + QStringLiteral(") VALUES (?,?,?,?,?) ON CONFLICT (") +
                        m_connection->quote(AR::FirstCart) + QStringLiteral(") DO UPDATE SET ") +
                        m_connection->quote(AR::LastCart) + QStringLiteral("=excluded.") + m_connection->quote(AR::LastCart) +
                        QLatin1Char(',') + m_connection->quote(AR::Name) + QStringLiteral("=excluded.") +
                        m_connection->quote(AR::Name) + QLatin1Char(',') + m_connection->quote(AR::NormaliseMode) +
                        QStringLiteral("=excluded.") + m_connection->quote(AR::NormaliseMode) + QLatin1Char(',') +
                        m_connection->quote(AR::NormaliseLevel) + QStringLiteral("=excluded.") +
                        m_connection->quote(AR::NormaliseLevel);
    // The cart numbers are stored trimmed, which is what lets RemoveAudioRange find them again by
    // its own trimmed text.
    if (!m_connection->exec(sql, {range.firstCart.trimmed(), range.lastCart.trimmed(), range.name.left(schema::kNameSize),
                                  range.normaliseMode, range.normaliseLevel})) {
        m_lastError = m_connection->lastError();
        return false;
    }
    return true;
}

bool DarirarerSettings::RemoveAudioRange(const QString &firstCart)
{
    if (!m_connection->exec(QStringLiteral("DELETE FROM ") + m_connection->quote(AR::Table) + QStringLiteral(" WHERE ") +
                                m_connection->quote(AR::FirstCart) + QStringLiteral("=?"),
                            {firstCart.trimmed()})) {
        m_lastError = m_connection->lastError();
        return false;
    }
    return true;
}

// --- Disc lookup, pictures, companions, look-ups ---------------------------------

bool DarirarerSettings::CDDBEnabled() const { return m_values.boolean(key(kCDDBEnabled), false); }
bool DarirarerSettings::setCDDBEnabled(bool on) { return write(key(kCDDBEnabled), on); }
bool DarirarerSettings::CDDBAutoQuery() const { return m_values.boolean(key(kCDDBAutoQuery), false); }
bool DarirarerSettings::setCDDBAutoQuery(bool on) { return write(key(kCDDBAutoQuery), on); }
QString DarirarerSettings::CDDBServer() const { return m_values.text(key(kCDDBServer), kDefaultCDDBServer); }
// Outer blanks are dropped before storing, as they are for the mail address and the look-up
// addresses below.
bool DarirarerSettings::setCDDBServer(const QString &server) { return write(key(kCDDBServer), server.trimmed()); }
QString DarirarerSettings::CDDBEmail() const { return m_values.text(key(kCDDBEmail), QString()); }
bool DarirarerSettings::setCDDBEmail(const QString &email) { return write(key(kCDDBEmail), email.trimmed()); }

QString DarirarerSettings::PictureType() const { return m_values.text(key(kPictureType), QStringLiteral("JPG")); }
bool DarirarerSettings::setPictureType(const QString &type) { return write(key(kPictureType), type.trimmed().toUpper()); }
// Trims and upper-cases again although setPictureType did so, so the answer does not depend on how
// the stored text was written. Only the exact texts count: "jpeg" becomes "JPEG", matches neither
// test and ends as "bmp".
QString DarirarerSettings::PictureExtension() const
{
    const QString type = PictureType().trimmed().toUpper();
    if (type == QLatin1String("JPG"))
        return QStringLiteral("jpg");
    if (type == QLatin1String("GIF"))
        return QStringLiteral("gif");
    return QStringLiteral("bmp");
}
int32_t DarirarerSettings::PictureWidth() const { return m_values.integer(key(kPictureWidth), kDefaultPictureSize); }
bool DarirarerSettings::setPictureWidth(int32_t pixels) { return write(key(kPictureWidth), pixels); }
int32_t DarirarerSettings::PictureHeight() const { return m_values.integer(key(kPictureHeight), kDefaultPictureSize); }
bool DarirarerSettings::setPictureHeight(int32_t pixels) { return write(key(kPictureHeight), pixels); }

bool DarirarerSettings::SingleListFile() const { return m_values.boolean(key(kSingleListFile), false); }
bool DarirarerSettings::setSingleListFile(bool single) { return write(key(kSingleListFile), single); }
bool DarirarerSettings::UseListFiles() const { return m_values.boolean(key(kUseListFiles), false); }
bool DarirarerSettings::setUseListFiles(bool use) { return write(key(kUseListFiles), use); }
bool DarirarerSettings::UseSnapshots() const { return m_values.boolean(key(kUseSnapshots), false); }
bool DarirarerSettings::setUseSnapshots(bool use) { return write(key(kUseSnapshots), use); }
bool DarirarerSettings::UseTimeStretch() const { return m_values.boolean(key(kUseTimeStretch), false); }
bool DarirarerSettings::setUseTimeStretch(bool use) { return write(key(kUseTimeStretch), use); }
// Peak files and waveforms are on until switched off, while the list file, snapshot and time
// stretch settings above start off.
bool DarirarerSettings::UsePeakFiles() const { return m_values.boolean(key(kUsePeakFiles), true); }
bool DarirarerSettings::setUsePeakFiles(bool use) { return write(key(kUsePeakFiles), use); }
bool DarirarerSettings::DisplayWaveforms() const { return m_values.boolean(key(kDisplayWaveforms), true); }
bool DarirarerSettings::setDisplayWaveforms(bool show) { return write(key(kDisplayWaveforms), show); }

QString DarirarerSettings::ArtistSearchURL() const { return m_values.text(key(kArtistSearchURL), QString()); }
bool DarirarerSettings::setArtistSearchURL(const QString &url) { return write(key(kArtistSearchURL), url.trimmed()); }
QString DarirarerSettings::TitleSearchURL() const { return m_values.text(key(kTitleSearchURL), QString()); }
bool DarirarerSettings::setTitleSearchURL(const QString &url) { return write(key(kTitleSearchURL), url.trimmed()); }
QString DarirarerSettings::ImageSearchURL() const { return m_values.text(key(kImageSearchURL), QString()); }
bool DarirarerSettings::setImageSearchURL(const QString &url) { return write(key(kImageSearchURL), url.trimmed()); }
QString DarirarerSettings::ISRCSearchURL() const { return m_values.text(key(kISRCSearchURL), QString()); }
bool DarirarerSettings::setISRCSearchURL(const QString &url) { return write(key(kISRCSearchURL), url.trimmed()); }
bool DarirarerSettings::ImageSearchWarning() const { return m_values.boolean(key(kImageSearchWarning), true); }
bool DarirarerSettings::setImageSearchWarning(bool warn) { return write(key(kImageSearchWarning), warn); }

// --- Names and file names ------------------------------------------------------------

QString DarirarerSettings::CustomFieldName(int32_t index) const
{
    // Without a stored label, field 2 is called "Custom Field 2", so callers have something to
    // show.
    return m_values.text(key(kCustomFieldName) + QString::number(index), QStringLiteral("Custom Field %1").arg(index));
}

bool DarirarerSettings::setCustomFieldName(int32_t index, const QString &name)
{
    // Checked before the name is built, so no setting is written for a field outside 1 to 3.
    if (index < 1 || index > 3) {
        m_lastError = QStringLiteral("Custom fields are numbered 1 to 3");
        return false;
    }
    return write(key(kCustomFieldName) + QString::number(index), name.trimmed());
}

QString DarirarerSettings::ExportFileNameTemplate() const
{
    return m_values.text(key(kExportFileName), kDefaultExportTemplate);
}

bool DarirarerSettings::setExportFileNameTemplate(const QString &text)
{
    // Stored untrimmed; ExportFileName trims the finished name instead.
    return write(key(kExportFileName), text);
}

// Fills the template, then cleans the result, in that order, so that characters coming from the
// item are caught as well. The template "<ARTIST> - <TITLE>" with artist "A/B" and title "Live?"
// gives "A_B - Live_". No extension is added, and the result is empty when the template yields
// only blanks, for example "<TITLE>" on an untitled item.
QString DarirarerSettings::ExportFileName(const HDItem &item) const
{
    QString name = ExportFileNameTemplate();
    // Placeholders match in any case, so "<title>" works too.
    name.replace(QStringLiteral("<TITLE>"), item.Title().trimmed(), Qt::CaseInsensitive);
    name.replace(QStringLiteral("<ARTIST>"), item.Artist(1).trimmed(), Qt::CaseInsensitive);
    name.replace(QStringLiteral("<CART>"), item.Reference(), Qt::CaseInsensitive);
    name.replace(QStringLiteral("<CUTID>"), item.CutID().trimmed(), Qt::CaseInsensitive);
    // Nothing that would leave the chosen folder or trouble a file system.
    static const QString forbidden = QStringLiteral("/\\:*?\"|");
    // This covers the template's own text too: a slash typed there becomes an underscore and does
    // not make a subfolder.
    for (const QChar c : forbidden)
        name.replace(c, QLatin1Char('_'));
    return name.trimmed();
}

} // namespace audiostore
