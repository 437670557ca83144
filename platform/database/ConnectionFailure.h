#pragma once
// The kinds of failure a person can act on, told apart by the engine's own
// code, and the program's sentences for them. The engine's text never
// reaches a person for these: it goes to the trace, and the sentence names
// what failed ("the news database", "the audio store's catalogue").

#include <QString>

namespace database {

enum class Engine;

enum class FailureKind {
    None,
    Lost,     // the session or the file has gone: only opening again helps
    Busy,     // another session holds what the statement needs, past the wait
    DiskFull, // the engine cannot write for want of room
    NoAnswer, // the server said nothing within the connection's answer wait
    Other,    // anything else: the engine's text is shown as it is
};

// The kind of a failure from the engine's code (SQLite's extended result
// code as a number, PostgreSQL's SQLSTATE); `sessionBad` is libpq's own
// knowledge that the connection is broken.
FailureKind classifyFailure(Engine engine, const QString &code, bool sessionBad);

// The sentence for a failure of kind `kind` on `subject` (e.g. "news
// database"); `reopened` tells whether a lost connection was opened again
// at once, `opening` whether the failure came while opening.
QString failureSentence(FailureKind kind, const QString &subject, bool reopened, bool opening);

// The sentence for a statement the server did not answer within `seconds`:
// a writing is to be saved again (nothing of it was kept), a reading tried
// again.
QString noAnswerSentence(const QString &subject, int seconds, bool reading);

} // namespace database
