#pragma once
// A spelling checker over Hunspell: one dictionary (an affix file and a word
// file) with two personal lexicons beside it, both UTF-8 text files: the
// personal word list, one word a line, added to the dictionary when the
// checker opens and written again on every Add; and the automatic changes,
// one "word<TAB>replacement" a line, offered first among the suggestions.
//
// The dictionary's language is a machine-scope setting ("en_GB" until set);
// its files are looked for where Debian's dictionary packages put them.

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace spelling {

inline constexpr const char *kDefaultLanguage = "en_GB";
// The machine-scope value naming the dictionary's language.
inline constexpr const char *kSettingsKey = "SOFTWARE\\Quenlow\\Spelling";
inline constexpr const char *kLanguageValue = "Language";

// The configured language: letters, digits, "_" and "-" only; anything else
// (or nothing) gives the default.
QString ConfiguredLanguage();
// Where Debian's dictionary packages install their files.
QStringList DictionaryFolders();
// The affix file of the language in those folders; empty when none has it.
QString FindAffixFile(const QString &language, const QStringList &folders = DictionaryFolders());
// The personal lexicons in the user's configuration folder.
QString PersonalWordListPath();
QString AutomaticChangesPath();

class SpellChecker {
public:
    // The dictionary of these two files with these personal lexicons (a
    // missing lexicon is an empty one; an empty path keeps it in memory).
    SpellChecker(const QString &affixPath, const QString &wordsPath, const QString &personalWordsPath,
                 const QString &automaticChangesPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The configured language's dictionary with the user's lexicons; null
    // with `error` set when its files are not installed.
    static std::unique_ptr<SpellChecker> ForConfiguredLanguage(QString *error = nullptr);

    // False when the dictionary's files could not be read.
    bool IsOpen() const { return m_hunspell != nullptr; }

    // Whether the word is spelled right (in the dictionary or the personal
    // word list). A typographic apostrophe counts as a straight one.
    bool Check(const QString &word) const;
    // The automatic change first (when there is one), then the dictionary's
    // suggestions, each once.
    QStringList Suggest(const QString &word) const;
    // The replacement the automatic changes hold for the word; empty for none.
    QString AutomaticChange(const QString &word) const;

    // Adds the word to the dictionary and the personal word list (written at
    // once); false when the list could not be written.
    bool AddWord(const QString &word);
    // Records (or replaces) the automatic change; false when the list could
    // not be written.
    bool AddAutomaticChange(const QString &word, const QString &replacement);
    QStringList PersonalWords() const { return m_personalWords; }

private:
    std::string encode(const QString &text) const;
    QString decode(const std::string &text) const;
    bool writePersonalWords() const;
    bool writeAutomaticChanges() const;

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    QString m_personalWordsPath, m_automaticChangesPath;
    QStringList m_personalWords;
    QMap<QString, QString> m_automaticChanges;
};

} // namespace spelling
