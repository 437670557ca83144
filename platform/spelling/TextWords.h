#pragma once
// The words of a text as the spelling check walks them: runs of letters (and
// digits), with an apostrophe between two letters kept inside the word, each
// with its offset (the number of UTF-16 characters before it).

#include <QString>

namespace spelling {

struct TextWord {
    int offset = -1; // -1: no word
    QString text;
    bool isValid() const { return offset >= 0; }
    int end() const { return offset + int(text.size()); }
};

// The first word starting at or after `from`.
TextWord NextWord(const QString &text, int from);
// Whether the word is one the dictionary can judge: it holds a digit, or
// is a single letter.
bool IsCheckable(const QString &word);
// The next whole occurrence of the word (same letter case) at or after
// `from`; no word when there is none.
TextWord FindWholeWord(const QString &text, const QString &word, int from);
// The sentence around the word: from after the end of the sentence before
// (".", "!", "?" or a line break) to its own end, trimmed; `wordAt` gets the
// word's offset inside it.
QString SentenceAround(const QString &text, const TextWord &word, int *wordAt);

} // namespace spelling
