#pragma once
// The carts a user may edit: the user's personal edit area, a span of cart
// numbers of the audio store that belongs to the user (the cart browser also
// starts there). A user without an area may edit no cart unless the user is
// exempt from cart rights (DirectoryUser::CartRightsExempt).

#include <cstdint>

namespace directory {

class UserCartRights {
public:
    UserCartRights() = default;
    UserCartRights(int32_t first, int32_t last) { setPersonalArea(first, last); }

    // An area is set when its first cart is 1 or more and not above its last.
    bool HasPersonalArea() const { return m_first >= 1 && m_first <= m_last; }
    // The first and last cart of the area; 0 when none is set.
    int32_t PersonalAreaFirst() const { return HasPersonalArea() ? m_first : 0; }
    int32_t PersonalAreaLast() const { return HasPersonalArea() ? m_last : 0; }
    // Sets the area; (0, 0) clears it.
    void setPersonalArea(int32_t first, int32_t last);
    void clearPersonalArea() { setPersonalArea(0, 0); }

    // Whether the user may edit the cart: it lies in the personal area,
    // both ends included.
    bool CanEditCart(int32_t cart) const;

    bool operator==(const UserCartRights &) const = default;

private:
    int32_t m_first = 0;
    int32_t m_last = 0;
};

} // namespace directory
