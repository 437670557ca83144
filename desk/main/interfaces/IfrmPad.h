#pragma once
// The pad window: shown modeless, set to its normal state, brought to the
// front and unloaded by the main window's DisplayDockedPad. No members of its
// own beyond Form.
namespace desk {

class IfrmPad {
public:
    virtual ~IfrmPad() = default;
};

} // namespace desk
