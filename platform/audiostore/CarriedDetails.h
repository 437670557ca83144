#pragma once
// Details that come with an audio file from elsewhere (a transport file's
// description): the fields and timing-point actions they hold, with their
// values. Only what they hold goes onto a cart: a field they leave empty or
// do not name keeps the cart's own value.

#include "audiostore/CartField.h"
#include "audiostore/OutsideTiming.h"
#include "audiostore/TimingPointAction.h"

#include <QString>
#include <memory>
#include <vector>

namespace audiostore {

class HDItem;

class CarriedDetails {
public:
    CarriedDetails();

    // The field as text, as the store writes it; an empty text holds
    // nothing, nor does a value `timing` refuses (a real that is no finite
    // number).
    void setField(CartField field, const QString &text, const OutsideTiming &timing = OutsideTiming());
    // The action of a timing point of detail set 1 to 3.
    void setAction(int set, ActionPoint point, const QString &command, int32_t hardwareLine, int32_t hardwareType);
    bool holds(CartField field) const { return m_fields[size_t(field)]; }

    // What they hold over the item: every field but the audio file's own
    // and the length (which come from the audio now in the cart), and the
    // actions.
    void applyTo(HDItem &item) const;

private:
    std::shared_ptr<HDItem> m_values;
    std::vector<bool> m_fields;
    std::vector<bool> m_actions; // set after set, point after point
};

} // namespace audiostore
