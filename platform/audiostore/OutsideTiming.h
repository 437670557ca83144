#pragma once
// Timing values that come from outside the store (the details text an audio
// file carries, a transport file's description, an import's metadata pairs):
// one reader for all of them. A value is taken only as a finite number of
// seconds, and once the audio's length is known every timing point of the
// three detail sets and the loop is kept within it. A value that is no
// finite number, or lies outside the audio, is left out (the field keeps the
// value it had, or its empty one), and a trace line names the file and the
// field, so a station can tell why a point it sent did not arrive.

#include "audiostore/CartField.h"

#include <QString>
#include <functional>

namespace audiostore {

class HDItem;

class OutsideTiming {
public:
    using TraceWriter = std::function<void(const QString &line)>;

    OutsideTiming() = default;
    // `source`: the file the values come from, as the trace names it.
    OutsideTiming(QString source, TraceWriter trace);

    // Whether the field may take `text` from outside: a real field only a
    // finite number; every other field any text. A refusal is traced.
    bool accepts(CartField field, const QString &text) const;
    // Every timing point of every detail set and the loop within [0, length]
    // seconds; a point outside is dropped (with a trace line). Set 1's audio
    // end without a value is the length, its extro without a value the audio
    // end; sets 2 and 3 keep their empty audio end ("none").
    void fit(HDItem &item, float length) const;

    const QString &source() const { return m_source; }

private:
    void dropped(CartField field, const QString &value, const QString &why) const;

    QString m_source;
    TraceWriter m_trace;
};

// The timing fields of one detail set (1 to 3) and of the loop, as the
// store keeps them.
bool IsTimingPoint(CartField field);

} // namespace audiostore
