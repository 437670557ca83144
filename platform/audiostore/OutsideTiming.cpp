#include "audiostore/OutsideTiming.h"

#include "audiostore/HDItem.h"

#include <cmath>

namespace audiostore {

namespace {

using F = CartField;

// A point this much past the end is the end: sample frames and a decoder's
// count of them round differently.
constexpr float kEndTolerance = 0.01f;

// The points of detail set 1 that are simply kept within the audio; their
// empty value is the field's default. The audio end and the extro have
// rules of their own.
constexpr CartField kPlainPoints[] = {F::AudioStart1, F::IntroStart1, F::IntroMid1, F::IntroEnd1, F::HookStart1,
                                      F::HookEnd1};
constexpr CartField kLoopPoints[] = {F::LoopStart, F::LoopEnd};

float emptyOf(CartField field)
{
    return CartFieldInfoOf(field).defaultValue.toFloat();
}

} // namespace

bool IsTimingPoint(CartField field)
{
    for (int set = 1; set <= 3; ++set) {
        for (CartField first : kPlainPoints)
            if (DetailSetField(first, set) == field)
                return true;
        if (DetailSetField(F::AudioEnd1, set) == field || DetailSetField(F::Extro1, set) == field)
            return true;
    }
    return field == F::LoopStart || field == F::LoopEnd;
}

OutsideTiming::OutsideTiming(QString source, TraceWriter trace)
    : m_source(std::move(source))
    , m_trace(std::move(trace))
{
}

void OutsideTiming::dropped(CartField field, const QString &value, const QString &why) const
{
    if (m_trace)
        m_trace(QStringLiteral("'%1': %2=%3 %4; it was left out")
                    .arg(m_source, CartFieldInfoOf(field).column.toString(), value, why));
}

bool OutsideTiming::accepts(CartField field, const QString &text) const
{
    if (CartFieldInfoOf(field).kind != CartValueKind::Real)
        return true;
    float seconds = 0.0f;
    if (FiniteReal(text, &seconds))
        return true;
    dropped(field, text.trimmed(), QStringLiteral("is no finite number"));
    return false;
}

void OutsideTiming::fit(HDItem &item, float length) const
{
    length = std::isfinite(length) ? std::max(0.0f, length) : 0.0f;
    const QString outside = QStringLiteral("lies outside the audio's %1 s").arg(double(length), 0, 'f', 2);
    // The value within the audio, or `empty` (traced unless it was empty
    // already).
    const auto within = [&](CartField field, float empty) {
        const float value = item.value(field).toFloat();
        if (std::isfinite(value) && value >= 0.0f && value <= length + kEndTolerance)
            return std::min(value, length);
        if (value != empty)
            dropped(field, QString::number(double(value), 'g', 9), outside);
        return empty;
    };
    for (int set = 1; set <= 3; ++set) {
        for (CartField first : kPlainPoints) {
            const CartField field = DetailSetField(first, set);
            item.setValue(field, within(field, emptyOf(field)));
        }
        // Set 1 always plays to an end; the other sets may name none.
        const CartField endField = DetailSetField(F::AudioEnd1, set);
        const float end = within(endField, emptyOf(endField));
        const float audioEnd = end > 0.0f ? end : (set == 1 ? length : emptyOf(endField));
        item.setValue(endField, audioEnd);
        const CartField extroField = DetailSetField(F::Extro1, set);
        const float extro = within(extroField, emptyOf(extroField));
        const float lastEnd = audioEnd > 0.0f ? audioEnd : length;
        item.setValue(extroField, extro > 0.0f ? std::min(extro, lastEnd) : (set == 1 ? lastEnd : extro));
    }
    for (CartField field : kLoopPoints)
        item.setValue(field, within(field, emptyOf(field)));
}

} // namespace audiostore
