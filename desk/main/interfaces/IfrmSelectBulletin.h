#pragma once
// The bulletin chooser, a single window shown modally. In its large mode it
// lists bulletins with more room; after it closes its Tag holds the chosen
// bulletin's Reference as text ("" or "0" when the person chose none).
namespace desk {

class IfrmSelectBulletin {
public:
    virtual ~IfrmSelectBulletin() = default;
    virtual void setLargeMode(bool large) = 0;
};

} // namespace desk
