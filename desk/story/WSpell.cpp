#include "WSpell.h"

#include "spelling/SpellChecker.h"
#include "spelling/TextWords.h"

#include "services/Interaction.h"
#include "trace/Trace.h"

#include <QLineEdit>
#include <QPointer>

namespace desk {

namespace {

// Only blanks stand between the end of one word and the start of the next.
bool onlyBlanksBetween(const QString &text, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char('\t') && text.at(i) != QChar::Nbsp)
            return false;
    return from < to;
}

} // namespace

WSpell::WSpell(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("WSpell1"));
}

WSpell::~WSpell() = default;

std::shared_ptr<spelling::SpellChecker> WSpell::Checker()
{
    if (!m_checker) {
        QString error;
        m_checker = spelling::SpellChecker::ForConfiguredLanguage(&error);
        if (!m_checker)
            qlGeneral::WriteTrace(error);
    }
    return m_checker;
}

void WSpell::edit(int offset, int length, const QString &replacement)
{
    m_text.replace(offset, length, replacement);
    if (m_textControl) {
        // Through the box's own editing, so its change reaches its host and
        // the person can undo it.
        m_textControl->setSelection(offset, length);
        m_textControl->insert(replacement);
    }
}

void WSpell::Start()
{
    qlGeneral::TraceScope scope("WSpell", "Start");
    const std::shared_ptr<spelling::SpellChecker> checker = Checker();
    if (!checker || !checker->IsOpen()) {
        services::msgBox(QStringLiteral("The spelling dictionary '") + spelling::ConfiguredLanguage() +
                             QStringLiteral("' is not installed, so the spelling cannot be checked."),
                         services::vbExclamation);
        return;
    }
    if (m_textControl)
        m_text = m_textControl->text();

    spelling::TextWord previous;
    int from = 0;
    for (spelling::TextWord word = spelling::NextWord(m_text, from); word.isValid();
         word = spelling::NextWord(m_text, from)) {
        from = word.end();
        const bool repeated = previous.isValid() && previous.text.compare(word.text, Qt::CaseInsensitive) == 0 &&
                              onlyBlanksBetween(m_text, previous.end(), word.offset);
        const bool misspelled =
            spelling::IsCheckable(word.text) && !m_ignored.contains(word.text) && !checker->Check(word.text);
        const spelling::TextWord before = previous;
        previous = word;
        if (!repeated && !misspelled)
            continue;

        m_word = word.text;
        m_wordOffset = word.offset;
        m_replacement.clear();
        emit WordPresented();

        SpellQuestion question;
        question.word = word.text;
        question.sentence = spelling::SentenceAround(m_text, word, &question.wordInSentence);
        question.repeated = repeated && !misspelled;
        if (misspelled)
            question.suggestions = checker->Suggest(word.text);
        // The question is a window of its own; the checker's owner may be
        // closed while it is open, and the check ends with it.
        const QPointer<WSpell> alive(this);
        const SpellDecision decision = DecideSpelling(question);
        if (!alive)
            return;

        switch (decision.action) {
        case SpellDecision::Cancel:
            return;
        case SpellDecision::Ignore:
            break;
        case SpellDecision::IgnoreAll:
            m_ignored.insert(word.text);
            break;
        case SpellDecision::Add:
            if (!checker->AddWord(word.text))
                qlGeneral::WriteTrace(QStringLiteral("The personal word list could not be written"));
            break;
        case SpellDecision::Delete: {
            // The repeated word goes with the blanks that part it from the
            // first one.
            const int start = before.isValid() && repeated ? before.end() : word.offset;
            edit(start, word.end() - start, QString());
            emit WordDeleted(word.offset);
            from = start;
            previous = before;
            break;
        }
        case SpellDecision::Change:
        case SpellDecision::ChangeAll: {
            m_replacement = decision.replacement;
            edit(word.offset, int(word.text.size()), m_replacement);
            emit WordReplaced();
            from = word.offset + int(m_replacement.size());
            previous = spelling::TextWord{word.offset, m_replacement};
            if (decision.action != SpellDecision::ChangeAll)
                break;
            if (!checker->AddAutomaticChange(word.text, m_replacement))
                qlGeneral::WriteTrace(QStringLiteral("The automatic change was not kept: ") + word.text);
            for (spelling::TextWord later = spelling::FindWholeWord(m_text, word.text, from); later.isValid();
                 later = spelling::FindWholeWord(m_text, word.text, later.offset + int(m_replacement.size()))) {
                m_secondWord = later.text;
                m_secondWordOffset = later.offset;
                m_secondReplacement = m_replacement;
                edit(later.offset, int(later.text.size()), m_replacement);
                emit SecondWordReplaced();
            }
            break;
        }
        }
    }
    emit CheckComplete();
}

} // namespace desk
