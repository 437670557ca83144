#pragma once
// The system's locale, the character set of its code page, and the language
// tables loaded from the language files shipped with the programs.
//
// Language files are tab-separated text (UTF-8 when valid, else
// Windows-1252). The first line names the language columns (its first field
// is ignored); every further line whose first field starts with a number above
// 0 is a text row: that number, then the text in each column's language.
// Other lines (empty, comments, broken lines) are ignored. They come in one of
// three layouts, the first found being used:
//   1. "Languages/lang-<code>[-anything].txt" below the shipped-files folder;
//   2. "lang-<code>[-anything].txt" in the shipped-files folder;
//   3. one "language.txt" there, each column title carrying its code between
//      "(" and ")", such as "English (44)".
// Codes are country calling codes (44 English, 1 the fallback); a code below
// 1 counts as 1. At most 32767 languages are loaded in all; further columns
// are left out.

#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <cstdint>

namespace ql {

struct LanguageEntry {
    QString Name;  // the column title
    int16_t Code = 1;
    QString File;  // the full path it came from
    int32_t HighestTextNumber = 1;
    QMap<int32_t, QString> Texts; // by text number, 0 to HighestTextNumber

    QString text(int32_t number) const { return Texts.value(number); }
};

// The charset number of a Windows code page given as text ("1251" gives
// 204); 0 for the Western page and any page not known.
int16_t CodePageToCharset(const QString &codePage);
// The text up to its first NUL character.
QString TrimAtNull(const QString &text);
// The Windows ANSI code page a system of this locale has ("1252" for Western
// languages).
QString AnsiCodePageOf(const QLocale &locale);

class Localisation {
public:
    // The folder holding the language files ("" for the shipped-files folder)
    // and the locale standing for the system's.
    explicit Localisation(const QString &languageFolder = {}, const QLocale &systemLocale = QLocale::system());

    // Reads the locale; with loadLanguages, loads the language files and
    // selects English (44), else the fallback code 1.
    void InitialiseLocalisation(bool loadLanguages);
    // Loads the language files once per run; false, with lastError(), when a
    // file could not be read (what was loaded before it is kept and a
    // language is still selected).
    bool LoadLanguageFiles();
    // Selects the language of the code; when none has it, the fallback
    // (1 for 44, else 44) is selected while the code stays the selected code.
    void SetLanguage(int32_t code);
    // The 1-based index of the first loaded language with the code; 0 when none.
    int16_t FindLanguageIndex(int32_t code) const;

    int16_t SystemCharset() const { return m_systemCharset; }
    int32_t SystemCountryCode() const { return m_countryCode; }
    QString CountryName() const { return m_countryName; }
    QString NativeCountryName() const { return m_nativeCountryName; }
    QString SystemCodePage() const { return m_codePage; }

    int32_t SelectedLanguageCode() const { return m_selectedCode; }
    int16_t SelectedLanguageIndex() const { return m_selectedIndex; }
    // Language i (1-based) of the list.
    const LanguageEntry &Language(int i) const { return m_languages.at(i - 1); }
    int LanguageCount() const { return static_cast<int>(m_languages.size()); }
    // Text `number` of the selected language; "" when none is selected.
    QString LanguageText(int32_t number) const;

    QString lastError() const { return m_lastError; }

private:
    bool loadFile(const QString &path, bool singleFile);
    QString languageFolder() const;

    QString m_folder;
    QLocale m_locale;
    int16_t m_systemCharset = 0;
    int32_t m_countryCode = 0;
    QString m_countryName;
    QString m_nativeCountryName;
    QString m_codePage;
    int32_t m_selectedCode = 0;
    int16_t m_selectedIndex = 0;
    bool m_loaded = false;
    QList<LanguageEntry> m_languages;
    QString m_lastError;
};

// This deliverable's localisation, made on first use.
Localisation &localisation();

} // namespace ql
