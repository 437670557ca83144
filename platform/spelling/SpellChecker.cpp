/*
 * Finds the dictionary pair of the configured language, loads it into Hunspell and keeps two
 * personal lexicons beside it, in memory and on disk. Words on their way to Hunspell pass through
 * forDictionary and encode, and its suggestions come back through decode, so both directions use
 * the dictionary's own encoding. The personal list is asked before the dictionary and so works
 * without one. An addition changes memory first and then rewrites its whole lexicon file, so after
 * a failed write the entry still holds for the life of the checker.
 */
#include "SpellChecker.h"

#include "config/RegistryUtility.h"
#include "services/ConfigRoot.h"
#include "config/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell/hunspell.hxx>

namespace spelling {

namespace {

// A straight apostrophe in place of a typographic one, as the dictionaries
// list their words.
QString forDictionary(const QString &word)
{
    QString text = word;
    return text.replace(QChar(0x2019), QLatin1Char('\''));
}

// An empty path and a file that cannot be opened both give an empty list. Blank lines are dropped
// and a Windows line ending is cut, but other spaces stay, since they may belong to an automatic
// change's replacement.
QStringList readLines(const QString &path)
{
    QStringList lines;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        QString text = line;
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (!text.trimmed().isEmpty())
            lines << text;
    }
    return lines;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    // Success, so a checker whose lexicons live only in memory does not report its additions as
    // failed.
    if (path.isEmpty())
        return true;
    config::MakeFolder(QFileInfo(path).absolutePath());
    // The lines go to a temporary file that takes the old one's place only at commit, so a write
    // that fails leaves the previous lexicon whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(line.toUtf8() + '\n');
    return file.commit();
}

} // namespace

QString ConfiguredLanguage()
{
    // The language becomes part of a file name in FindAffixFile, so dots and slashes must not get
    // through: "en_US" passes, "../en" gives the default.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString language =
        config::RegistryUtility()
            .ReadString(config::RegistryRoot::LocalMachine, QString::fromLatin1(kSettingsKey),
                        QString::fromLatin1(kLanguageValue))
            .trimmed();
    return plain.match(language).hasMatch() ? language : QString::fromLatin1(kDefaultLanguage);
}

QStringList DictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

QString FindAffixFile(const QString &language, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString affix = QDir(folder).filePath(language + QStringLiteral(".aff"));
        const QString words = QDir(folder).filePath(language + QStringLiteral(".dic"));
        // Both files must be readable in the same folder; an affix file without its word file is
        // passed over and the next folder tried.
        if (QFileInfo(affix).isReadable() && QFileInfo(words).isReadable())
            return affix;
    }
    return {};
}

QString PersonalWordListPath()
{
    return QDir(services::userConfigFolder()).filePath(QStringLiteral("userdic"));
}

QString AutomaticChangesPath()
{
    return QDir(services::userConfigFolder()).filePath(QStringLiteral("correct"));
}

SpellChecker::SpellChecker(const QString &affixPath, const QString &wordsPath, const QString &personalWordsPath,
                           const QString &automaticChangesPath)
    : m_personalWordsPath(personalWordsPath), m_automaticChangesPath(automaticChangesPath)
{
    // Without both files m_hunspell stays null. The lexicons are still read, and Check, Suggest
    // and AddWord test the pointer before they use it.
    if (QFileInfo(affixPath).isReadable() && QFileInfo(wordsPath).isReadable()) {
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                                QFile::encodeName(wordsPath).constData());
        const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding()).toUpper();
        // Must be settled before the personal words are added below, because encode chooses its
        // conversion by it.
        m_utf8 = encoding.isEmpty() || encoding == QLatin1String("UTF-8");
    }
    for (const QString &word : readLines(personalWordsPath)) {
        m_personalWords << word.trimmed();
        if (m_hunspell)
            m_hunspell->add(encode(forDictionary(word.trimmed())));
    }
    for (const QString &line : readLines(automaticChangesPath)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Only the first tab divides the entry: in "teh<TAB>the" it stands at 3, so the word is
        // the first 3 characters and the replacement starts at 4. A line without a tab, or with
        // nothing before it, is skipped; of two lines for one word the later holds.
        if (tab > 0)
            m_automaticChanges.insert(line.left(tab), line.mid(tab + 1));
    }
}

SpellChecker::~SpellChecker() = default;

std::unique_ptr<SpellChecker> SpellChecker::ForConfiguredLanguage(QString *error)
{
    const QString language = ConfiguredLanguage();
    const QString affix = FindAffixFile(language);
    if (affix.isEmpty()) {
        if (error)
            *error = QStringLiteral("The spelling dictionary '") + language + QStringLiteral("' is not installed.");
        return nullptr;
    }
    QString words = affix;
    // FindAffixFile's result ends in ".aff", so changing the last four characters names the word
    // file it tested in the same folder: "en_GB.aff" becomes "en_GB.dic".
    words.replace(words.size() - 4, 4, QStringLiteral(".dic"));
    return std::make_unique<SpellChecker>(affix, words, PersonalWordListPath(), AutomaticChangesPath());
}

std::string SpellChecker::encode(const QString &text) const
{
    // m_utf8 turns false only once a dictionary is open, so m_hunspell is not null beyond this
    // test.
    if (m_utf8)
        return text.toStdString();
    QStringEncoder encoder(QString::fromStdString(m_hunspell->get_dict_encoding()).toLatin1().constData());
    // An encoding name Qt does not know falls back to Latin-1; decode does the same, so the two
    // stay a pair.
    if (!encoder.isValid())
        return text.toLatin1().toStdString();
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}

QString SpellChecker::decode(const std::string &text) const
{
    if (m_utf8)
        return QString::fromStdString(text);
    QStringDecoder decoder(QString::fromStdString(m_hunspell->get_dict_encoding()).toLatin1().constData());
    if (!decoder.isValid())
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    return decoder.decode(QByteArray::fromStdString(text));
}

bool SpellChecker::Check(const QString &word) const
{
    const QString plain = forDictionary(word);
    if (plain.isEmpty())
        return true;
    // The list keeps words as they were entered, so the word is compared both with a straight
    // apostrophe and as given. Letter case must match here; the dictionary applies its own rules
    // after.
    for (const QString &own : m_personalWords)
        if (own == plain || own == word)
            return true;
    return m_hunspell && m_hunspell->spell(encode(plain));
}

QString SpellChecker::AutomaticChange(const QString &word) const
{
    // The key must match exactly, letter case and apostrophe included. A missing word gives an
    // empty string, the same as a change recorded with an empty replacement.
    return m_automaticChanges.value(word);
}

QStringList SpellChecker::Suggest(const QString &word) const
{
    QStringList suggestions;
    const QString automatic = AutomaticChange(word);
    if (!automatic.isEmpty())
        suggestions << automatic;
    if (m_hunspell)
        for (const std::string &suggestion : m_hunspell->suggest(encode(forDictionary(word)))) {
            const QString text = decode(suggestion);
            // A suggestion equal to the automatic change is dropped here, so the change keeps its
            // first place and appears once.
            if (!suggestions.contains(text))
                suggestions << text;
        }
    return suggestions;
}

// A blank word is accepted without touching the file. A word already listed gets no second entry,
// but the file is still written, so a repeated call can make good an earlier failed write.
bool SpellChecker::AddWord(const QString &word)
{
    const QString plain = word.trimmed();
    if (plain.isEmpty())
        return true;
    if (!m_personalWords.contains(plain))
        m_personalWords << plain;
    if (m_hunspell)
        m_hunspell->add(encode(forDictionary(plain)));
    return writePersonalWords();
}

bool SpellChecker::AddAutomaticChange(const QString &word, const QString &replacement)
{
    // A tab or line break would split the entry when it is read again.
    static const QRegularExpression separators(QStringLiteral("[\\t\\r\\n]"));
    // An empty word is refused too: its line would begin with the tab, and the constructor skips
    // such lines.
    if (word.isEmpty() || word.contains(separators) || replacement.contains(separators))
        return false;
    m_automaticChanges.insert(word, replacement);
    return writeAutomaticChanges();
}

bool SpellChecker::writePersonalWords() const
{
    return writeLines(m_personalWordsPath, m_personalWords);
}

bool SpellChecker::writeAutomaticChanges() const
{
    QStringList lines;
    // The map runs in key order, so the file is sorted by word, not by when each change was added.
    for (auto it = m_automaticChanges.cbegin(); it != m_automaticChanges.cend(); ++it)
        lines << it.key() + QLatin1Char('\t') + it.value();
    return writeLines(m_automaticChangesPath, lines);
}

} // namespace spelling
