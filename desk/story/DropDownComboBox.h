#pragma once
// A combo box that tells its owner before its list drops down, so the list
// can be read again at that moment (the author lists).

#include <QComboBox>
#include <functional>

namespace desk {

class DropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

} // namespace desk
