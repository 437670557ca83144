#pragma once
// The story window's spelling checker control: it checks one text, either a
// text box directly (correcting the box itself) or a text it is given, with
// the spelling dialog, and tells its host of each word it presents, replaces
// or deletes, so the host can carry the decision into a document of its own.
// Offsets count the characters of the checked text before a word, as the
// text stands at that moment (earlier corrections included).

#include "SpellDecision.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>



namespace spelling {
class SpellChecker;
}

namespace desk {

class WSpell : public QObject {
    Q_OBJECT
public:
    explicit WSpell(QObject *parent = nullptr);
    ~WSpell() override;

    // The text box to check directly; none checks Text.
    QLineEdit *TextControl() const { return m_textControl; }
    void setTextControl(QLineEdit *box) { m_textControl = box; }
    // The text to check when no text box is given; after a check, the text
    // with its corrections.
    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // Runs the check to its end (or the person's Cancel); the notifications
    // arrive while it runs. CheckComplete only when the check ran through.
    void Start();

    QString Word() const { return m_word; }
    int WordOffset() const { return m_wordOffset; }
    QString Replacement() const { return m_replacement; }
    QString SecondWord() const { return m_secondWord; }
    int SecondWordOffset() const { return m_secondWordOffset; }
    QString SecondReplacement() const { return m_secondReplacement; }

    // The checker: the configured language's dictionary with the user's
    // lexicons, opened on first need, unless one was given.
    std::shared_ptr<spelling::SpellChecker> Checker();
    void setChecker(std::shared_ptr<spelling::SpellChecker> checker) { m_checker = std::move(checker); }

signals:
    // A word is put before the person (misspelled or repeated).
    void WordPresented();
    // Word at WordOffset became Replacement.
    void WordReplaced();
    // A later occurrence (Change All): SecondWord at SecondWordOffset became
    // SecondReplacement.
    void SecondWordReplaced();
    // Word at `offset` went, with the blanks between it and the word it
    // repeated.
    void WordDeleted(int offset);
    void CheckComplete();

private:
    // Puts `replacement` in place of `length` characters at `offset` of the
    // text (and of the text box).
    void edit(int offset, int length, const QString &replacement);

    QPointer<QLineEdit> m_textControl;
    QString m_text;
    QString m_word, m_replacement, m_secondWord, m_secondReplacement;
    int m_wordOffset = 0, m_secondWordOffset = 0;
    std::shared_ptr<spelling::SpellChecker> m_checker;
    // Ignore All lasts as long as the control.
    QSet<QString> m_ignored;
};

} // namespace desk
