/*
 * Derives country, calling code, code page and charset from a locale, and fills one list of
 * languages from tab-separated files. Initialising sets the locale values and a default selection;
 * loading then appends one entry per file column and selects again, because an index means
 * something only once the list is filled. Loading initialises first if that has not happened. Text
 * lookups go through the selected index, where 0 means that no language is selected.
 */
#include "Localisation.h"

#include "files/ShippedFiles.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include "config/TextDecoding.h"

#include <QFileInfo>
#include <cmath>

namespace ql {

namespace {

// The calling codes of the countries the language files are likely to name.
struct CountryCode {
    QLocale::Territory territory;
    int32_t code;
};
constexpr CountryCode kCountryCodes[] = {
    {QLocale::UnitedStates, 1}, {QLocale::Canada, 1}, {QLocale::Russia, 7}, {QLocale::SouthAfrica, 27},
    {QLocale::Greece, 30}, {QLocale::Netherlands, 31}, {QLocale::Belgium, 32}, {QLocale::France, 33},
    {QLocale::Spain, 34}, {QLocale::Hungary, 36}, {QLocale::Italy, 39}, {QLocale::Switzerland, 41},
    {QLocale::Austria, 43}, {QLocale::UnitedKingdom, 44}, {QLocale::Denmark, 45}, {QLocale::Sweden, 46},
    {QLocale::Norway, 47}, {QLocale::Poland, 48}, {QLocale::Germany, 49}, {QLocale::Australia, 61},
    {QLocale::NewZealand, 64}, {QLocale::Japan, 81}, {QLocale::SouthKorea, 82}, {QLocale::China, 86},
    {QLocale::Turkey, 90}, {QLocale::India, 91}, {QLocale::Portugal, 351}, {QLocale::Ireland, 353},
    {QLocale::Finland, 358}, {QLocale::CzechRepublic, 420}, {QLocale::Taiwan, 886}, {QLocale::Israel, 972},
};

constexpr int16_t kEnglish = 44;
// Languages are numbered from 1 in a 16-bit index: columns beyond this many
// languages in all are left out rather than wrap it.
constexpr qsizetype kMostLanguages = 32767;
constexpr int16_t kFallback = 1;

// The negated test also sends NaN to 1. Fractions are cut off, so 44.9 gives 44.
int16_t clampCode(double value)
{
    if (!(value >= 1))
        return 1;
    return value > 32767 ? int16_t(32767) : static_cast<int16_t>(value);
}

// The code of a per-language file: the number right after "lang-", up to
// the next "-" or the end of the name.
int16_t codeOfFileName(const QString &path)
{
    const QString title = fileSystemUtility().FileTitle(path);
    // Skips the five characters of "lang-": "lang-49-x" leaves "49-x", which is cut at the dash to
    // "49".
    const QString rest = title.mid(5);
    const int dash = rest.indexOf('-');
    return clampCode(vbVal(dash < 0 ? rest : rest.left(dash)));
}

// The code of a column title of "language.txt": the number between "(" and ")".
int16_t codeOfColumnTitle(const QString &title)
{
    const int open = title.indexOf('(');
    if (open < 0)
        return 1;
    const int close = title.indexOf(')', open + 1);
    // For "English (44)" open is 8 and close is 11, so two characters from position 9 are taken.
    // Without a closing bracket the length -1 takes the rest of the title.
    return clampCode(vbVal(title.mid(open + 1, close < 0 ? -1 : close - open - 1)));
}

// The text number of a line: its first field's leading number when above 0
// and of a sane size, else 0 (not a text row).
int32_t textNumberOf(const QString &firstField)
{
    // The upper bound is tested before the conversion, so that the number fits 32 bits.
    const double value = vbVal(firstField);
    if (!(value > 0) || value > 2147483647.0)
        return 0;
    return vbRoundToInt(value);
}

} // namespace

int16_t CodePageToCharset(const QString &codePage)
{
    static const QMap<QString, int16_t> charsets = {
        {QStringLiteral("932"), 128},  {QStringLiteral("936"), 134},  {QStringLiteral("949"), 129},
        {QStringLiteral("950"), 136},  {QStringLiteral("1250"), 238}, {QStringLiteral("1251"), 204},
        {QStringLiteral("1252"), 0},   {QStringLiteral("1253"), 161}, {QStringLiteral("1254"), 162},
        {QStringLiteral("1255"), 177}, {QStringLiteral("1256"), 178}, {QStringLiteral("1257"), 186},
    };
    return charsets.value(codePage, 0);
}

QString TrimAtNull(const QString &text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString AnsiCodePageOf(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Japanese:
        return QStringLiteral("932");
    case QLocale::Korean:
        return QStringLiteral("949");
    case QLocale::Chinese:
        // Either the script or the territory is enough: a Hong Kong locale gets 950 even when its
        // script is simplified.
        if (locale.script() == QLocale::TraditionalChineseScript || locale.territory() == QLocale::Taiwan ||
            locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macao)
            return QStringLiteral("950");
        return QStringLiteral("936");
    case QLocale::Czech: case QLocale::Slovak: case QLocale::Polish: case QLocale::Hungarian:
    case QLocale::Slovenian: case QLocale::Croatian: case QLocale::Romanian: case QLocale::Albanian:
    case QLocale::Bosnian:
        return QStringLiteral("1250");
    case QLocale::Serbian:
        // Serbian is written in two scripts, and every script but Latin is taken as Cyrillic.
        return locale.script() == QLocale::LatinScript ? QStringLiteral("1250") : QStringLiteral("1251");
    case QLocale::Russian: case QLocale::Ukrainian: case QLocale::Belarusian: case QLocale::Bulgarian:
    case QLocale::Macedonian: case QLocale::Kazakh: case QLocale::Kyrgyz: case QLocale::Mongolian:
    case QLocale::Tatar:
        return QStringLiteral("1251");
    case QLocale::Greek:
        return QStringLiteral("1253");
    case QLocale::Turkish: case QLocale::Azerbaijani: case QLocale::Uzbek:
        return QStringLiteral("1254");
    case QLocale::Hebrew:
        return QStringLiteral("1255");
    case QLocale::Arabic: case QLocale::Persian: case QLocale::Urdu:
        return QStringLiteral("1256");
    case QLocale::Estonian: case QLocale::Latvian: case QLocale::Lithuanian:
        return QStringLiteral("1257");
    case QLocale::Vietnamese:
        return QStringLiteral("1258");
    case QLocale::Thai:
        return QStringLiteral("874");
    default:
        return QStringLiteral("1252");
    }
}

Localisation::Localisation(const QString &languageFolder, const QLocale &systemLocale)
    : m_folder(languageFolder)
    , m_locale(systemLocale)
{
}

QString Localisation::languageFolder() const
{
    return m_folder.isEmpty() ? ShippedFilesFolder() : m_folder;
}

void Localisation::InitialiseLocalisation(bool loadLanguages)
{
    // A code other than 0 also marks the object as initialised; LoadLanguageFiles tests for 0 to
    // decide whether to call this method.
    m_selectedCode = kEnglish;
    m_selectedIndex = 0;

    // Stays 0 when the territory is not in the table.
    m_countryCode = 0;
    for (const CountryCode &c : kCountryCodes)
        if (c.territory == m_locale.territory())
            m_countryCode = c.code;
    m_countryName = TrimAtNull(QLocale::territoryToString(m_locale.territory()));
    m_nativeCountryName = TrimAtNull(m_locale.nativeTerritoryName());
    m_codePage = AnsiCodePageOf(m_locale);
    m_systemCharset = CodePageToCharset(m_codePage);

    if (loadLanguages) {
        LoadLanguageFiles();
        SetLanguage(kEnglish);
        // SetLanguage keeps 44 as the selected code even when it falls back to another entry. Here
        // the code is changed too, so that code and index name the same language; with no
        // languages loaded the result is code 1 and index 0.
        if (FindLanguageIndex(kEnglish) == 0) {
            m_selectedCode = kFallback;
            m_selectedIndex = FindLanguageIndex(kFallback);
        }
    }
}

bool Localisation::LoadLanguageFiles()
{
    if (m_selectedCode == 0)
        InitialiseLocalisation(false);
    if (m_loaded)
        return true;
    // Set before any file is read, so a failed load is not repeated: later calls return true at
    // once, and the error text stays available.
    m_loaded = true;
    m_lastError.clear();

    FileSystemUtility &fs = fileSystemUtility();
    const QString folder = languageFolder();
    QStringList files;
    bool singleFile = false;
    // The first pattern with a match wins, so files of the two folders are never mixed.
    for (const QString &pattern : {folder + QStringLiteral("/Languages/lang-*.txt"), folder + QStringLiteral("/lang-*.txt")}) {
        QString name;
        const int handle = fs.FindFirstFile(pattern, 0, name);
        // The folder is taken from the pattern and put before each name found, which gives the
        // full path.
        for (; !name.isEmpty(); name = fs.FindNextFile(handle))
            files.append(QFileInfo(pattern).path() + '/' + name);
        fs.CloseFindHandle(handle);
        if (!files.isEmpty())
            break;
    }
    if (files.isEmpty()) {
        files.append(folder + QStringLiteral("/language.txt"));
        singleFile = true;
    }

    bool ok = true;
    for (const QString &path : files) {
        // An empty file is passed over without counting as a failure.
        if (fs.FileLength(path) <= 0)
            continue;
        if (!loadFile(path, singleFile)) {
            ok = false;
            break;
        }
        if (singleFile)
            break;
    }
    // Runs after a failure as well, so that the entries loaded so far can be used.
    SetLanguage(m_selectedCode);
    return ok;
}

bool Localisation::loadFile(const QString &path, bool singleFile)
{
    QString text;
    if (!config::readTextFile(path, text)) {
        m_lastError = QStringLiteral("The language file '%1' could not be read.").arg(path);
        qlGeneral::WriteTrace(m_lastError);
        return false;
    }
    QStringList lines = text.split('\n');
    for (QString &line : lines)
        line.remove('\r');
    if (lines.isEmpty())
        return true;

    const QStringList header = lines.first().split('\t');
    // The first field belongs to the number column: a header of three fields gives two languages.
    int columns = static_cast<int>(header.size()) - 1;
    // With 32766 languages already loaded, only one more column is accepted.
    if (columns > kMostLanguages - m_languages.size()) {
        columns = static_cast<int>(kMostLanguages - m_languages.size());
        qlGeneral::WriteTrace(QStringLiteral("The language file '%1' has more languages than can be numbered: "
                                             "only the first %2 columns are read").arg(path).arg(columns));
    }
    if (columns < 1)
        return true;
    const int16_t fileCode = singleFile ? 0 : codeOfFileName(path);
    // Position of this file's first language in the shared list. With three languages loaded it is
    // 3, so field 1 of a row goes to m_languages[3], the fourth language.
    const qsizetype first = m_languages.size();
    for (int k = 1; k <= columns; ++k) {
        LanguageEntry entry;
        entry.Name = header[k];
        entry.Code = singleFile ? codeOfColumnTitle(header[k]) : fileCode;
        entry.File = path;
        m_languages.append(entry);
    }

    int32_t highest = 1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        const int32_t number = textNumberOf(fields.first());
        if (number == 0)
            continue;
        highest = std::max(highest, number);
        // A short row leaves the remaining languages without that text, and surplus fields are
        // ignored. A repeated number replaces the earlier text.
        for (int k = 1; k < fields.size() && k <= columns; ++k)
            m_languages[first + k - 1].Texts.insert(number, fields[k]);
    }
    // Every column of the file gets the same highest number, even a language that lacks that row.
    for (qsizetype i = first; i < m_languages.size(); ++i)
        m_languages[i].HighestTextNumber = highest;
    return true;
}

// While no languages are loaded, the code becomes 44 whatever was asked for. Otherwise an unknown
// code such as 7 is kept and the index points to the entry for 44, or is 0 if that is missing too.
void Localisation::SetLanguage(int32_t code)
{
    m_selectedCode = kEnglish;
    m_selectedIndex = 0;
    if (m_languages.isEmpty())
        return;
    m_selectedCode = code;
    m_selectedIndex = FindLanguageIndex(code);
    if (m_selectedIndex == 0)
        m_selectedIndex = FindLanguageIndex(code == kEnglish ? kFallback : kEnglish);
}

int16_t Localisation::FindLanguageIndex(int32_t code) const
{
    // Several entries may share a code, for instance the columns of one per-language file; the
    // first loaded wins. The cast fits because loading stops at 32767 languages.
    for (qsizetype i = 0; i < m_languages.size(); ++i)
        if (m_languages[i].Code == code)
            return static_cast<int16_t>(i + 1);
    return 0;
}

QString Localisation::LanguageText(int32_t number) const
{
    // The index must be tested first, since Language subtracts 1 and does no check of its own. An
    // unknown number gives an empty text.
    return m_selectedIndex > 0 ? Language(m_selectedIndex).text(number) : QString();
}

Localisation &localisation()
{
    // Construction only stores the folder and locale; the country, code page and languages stay
    // unset until one of the initialising or loading methods is called.
    static Localisation instance;
    return instance;
}

} // namespace ql
