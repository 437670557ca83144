/*
 * Holds the personal area as a valid span or as 0 and 0; a refused span such as (5, 3) clears the
 * earlier one.
 */
#include "UserCartRights.h"

namespace directory {

void UserCartRights::setPersonalArea(int32_t first, int32_t last)
{
    if (first >= 1 && first <= last) {
        m_first = first;
        m_last = last;
    } else {
        m_first = 0;
        m_last = 0;
    }
}

bool UserCartRights::CanEditCart(int32_t cart) const
{
    return HasPersonalArea() && cart >= m_first && cart <= m_last;
}

} // namespace directory
