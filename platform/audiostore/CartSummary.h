#pragma once
// What a list of carts shows of a stored cart: its number, title and length,
// as the catalogue holds them.

#include <QString>

namespace audiostore {

struct CartSummary {
    QString cart;        // in the store's one form
    QString title;
    double length = -1;  // seconds; -1 for none
};

} // namespace audiostore
