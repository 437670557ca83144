#include "audiostore/CarriedDetails.h"

#include "audiostore/HDItem.h"

namespace audiostore {

namespace {

size_t actionIndex(int set, ActionPoint point)
{
    return size_t(set - 1) * kTimingPointCount + size_t(point);
}

} // namespace

CarriedDetails::CarriedDetails()
    : m_values(std::make_shared<HDItem>())
    , m_fields(kCartFieldCount, false)
    , m_actions(3 * kTimingPointCount, false)
{
}

void CarriedDetails::setField(CartField field, const QString &text, const OutsideTiming &timing)
{
    if (text.trimmed().isEmpty() || !timing.accepts(field, text))
        return;
    m_values->setValue(field, text);
    m_fields[size_t(field)] = true;
}

void CarriedDetails::setAction(int set, ActionPoint point, const QString &command, int32_t hardwareLine,
                               int32_t hardwareType)
{
    if (set < 1 || set > 3 || int(point) < 0 || int(point) >= kTimingPointCount)
        return;
    const auto action = m_values->Action(point, set);
    action->setCommand(command);
    action->setHardwareLine(hardwareLine);
    action->setHardwareType(hardwareType);
    m_actions[actionIndex(set, point)] = true;
}

void CarriedDetails::applyTo(HDItem &item) const
{
    for (const CartFieldInfo &info : CartFields())
        if (holds(info.field) && info.group != cfgAudioFile && info.field != CartField::Length)
            item.setValue(info.field, m_values->value(info.field));
    for (int set = 1; set <= 3; ++set)
        for (int point = 0; point < kTimingPointCount; ++point) {
            if (!m_actions[actionIndex(set, static_cast<ActionPoint>(point))])
                continue;
            const auto from = m_values->Action(static_cast<ActionPoint>(point), set);
            const auto to = item.Action(static_cast<ActionPoint>(point), set);
            if (from && to)
                *to = *from;
        }
}

} // namespace audiostore
