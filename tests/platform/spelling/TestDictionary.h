#pragma once
// A small Hunspell dictionary written into a folder: a few words of a news
// story, with the letters its suggestions may try.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace spellingtest {

inline const QStringList kDictionaryWords = {
    "a",     "and",   "at",    "blaze", "by",   "called", "crews", "fire",   "in",   "noon", "out",  "police", "said",
    "shed",  "started", "the", "to",   "was",    "were",  "council", "agreed", "harbour", "wall", "news", "it's",
};

// Writes "<language>.aff" and "<language>.dic" into the folder; the affix
// file's path.
inline QString writeTestDictionary(const QString &folder, const QString &language = QStringLiteral("xx_TEST"))
{
    QDir().mkpath(folder);
    const QString affix = QDir(folder).filePath(language + QStringLiteral(".aff"));
    QFile aff(affix);
    if (!aff.open(QIODevice::WriteOnly))
        return {};
    aff.write("SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\nICONV 1\nICONV \xe2\x80\x99 '\n");
    aff.close();
    QFile dic(QDir(folder).filePath(language + QStringLiteral(".dic")));
    if (!dic.open(QIODevice::WriteOnly))
        return {};
    dic.write(QByteArray::number(kDictionaryWords.size()) + '\n');
    for (const QString &word : kDictionaryWords)
        dic.write(word.toUtf8() + '\n');
    return affix;
}

inline QString wordsFileOf(const QString &affix)
{
    return affix.left(affix.size() - 4) + QStringLiteral(".dic");
}

} // namespace spellingtest
