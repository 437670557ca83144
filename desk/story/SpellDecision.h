#pragma once
// What the spelling dialog is asked about one word and what the person
// decides, and the one seam every decision goes through: the dialog by
// default, a script in the tests.

#include <QString>
#include <QStringList>
#include <functional>

namespace desk {

struct SpellQuestion {
    QString word;
    // The sentence holding the word, and where the word starts in it.
    QString sentence;
    int wordInSentence = 0;
    QStringList suggestions;
    // The word repeats the one before it (Delete is offered).
    bool repeated = false;
};

struct SpellDecision {
    enum Action { Ignore, IgnoreAll, Add, Change, ChangeAll, Delete, Cancel };
    Action action = Cancel;
    QString replacement; // Change and Change All
};

using SpellDecider = std::function<SpellDecision(const SpellQuestion &)>;

// The decider of every check; an empty one puts the dialog back. The one it
// replaces is returned.
SpellDecider SetSpellDecider(SpellDecider decider);
// The decision on one word, through the installed decider.
SpellDecision DecideSpelling(const SpellQuestion &question);

} // namespace desk
