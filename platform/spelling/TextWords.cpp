/*
 * Walks a text by UTF-16 offsets to cut out its words and the sentences around them. NextWord
 * finds where a word starts and wordEnd where it stops; FindWholeWord repeats NextWord, each time
 * from the end of the word before. SentenceAround starts from a word already found in the same
 * text.
 */
#include "TextWords.h"

namespace spelling {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isSentenceEnd(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The end of the word starting at `start`.
int wordEnd(const QString &text, int start)
{
    const int size = int(text.size());
    int end = start;
    while (end < size) {
        if (isWordChar(text.at(end))) {
            ++end;
        } else if (isApostrophe(text.at(end)) && end + 1 < size && text.at(end + 1).isLetter() && end > start) {
            // Takes the apostrophe and the letter after it together: "don't" is one word ending at
            // 5, while in "dogs' tail" the word ends at 4, before the apostrophe.
            end += 2;
        } else {
            break;
        }
    }
    return end;
}

} // namespace

TextWord NextWord(const QString &text, int from)
{
    const int size = int(text.size());
    int start = std::max(0, from);
    // A word cut by `from` is not a word of its own.
    while (start > 0 && start < size && isWordChar(text.at(start - 1)) && isWordChar(text.at(start)))
        ++start;
    while (start < size && !isWordChar(text.at(start)))
        ++start;
    if (start >= size)
        return {};
    const int end = wordEnd(text, start);
    return {start, text.mid(start, end - start)};
}

// False for a word of fewer than two UTF-16 characters or with a digit in it: "a" and "B2" are not
// checkable, "don't" is.
bool IsCheckable(const QString &word)
{
    if (word.size() < 2)
        return false;
    for (const QChar c : word)
        if (c.isDigit())
            return false;
    return true;
}

TextWord FindWholeWord(const QString &text, const QString &word, int from)
{
    if (word.isEmpty())
        return {};
    // Whole words are compared, so "cat" in "cats cat" is found at 5, not 0. Text that NextWord
    // would not return as one word, such as "ice cream", is never found.
    for (TextWord next = NextWord(text, from); next.isValid(); next = NextWord(text, next.end()))
        if (next.text == word)
            return next;
    return {};
}

// The word must be a valid one of this text, since its offsets are used as indexes unchecked. For
// "cat" at 6 in "Hi. A cat sat! Go" the result is "A cat sat!" with the word at 2.
QString SentenceAround(const QString &text, const TextWord &word, int *wordAt)
{
    int start = word.offset;
    while (start > 0 && !isSentenceEnd(text.at(start - 1)))
        --start;
    int end = word.end();
    const int size = int(text.size());
    while (end < size && !isSentenceEnd(text.at(end)))
        ++end;
    if (end < size && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end; // the sentence's own full stop
    // Leading spaces are passed here, before the offset is taken, so that it counts from the first
    // character returned.
    while (start < word.offset && text.at(start).isSpace())
        ++start;
    if (wordAt)
        *wordAt = word.offset - start;
    return text.mid(start, end - start).trimmed();
}

} // namespace spelling
