#pragma once
// The cart menu's enabling for the cart the browser shows, worked out before
// the menu pops up: deleting needs a cart with an audio length (0 or more),
// playing and exporting need audio to play (a duration above 0), and the four
// entries that change a cart need the person's right to edit it. The default
// (bold) entry is the external editor's when the person always edits
// externally.

namespace audiostore {
class HDItem;
}

namespace desk {

struct CartMenuState {
    bool deleteCart = false;
    // "Edit Cart", "Edit Cart (External Editor)", "Import into this Cart",
    // "Record into this Cart".
    bool editCart = false;
    // "Play Cart", "Export Audio to a File".
    bool playCart = false;
    bool externalEditorDefault = false;

    bool operator==(const CartMenuState &) const = default;
};

CartMenuState CartMenuStateFor(const audiostore::HDItem &item, bool mayEditCart, bool alwaysUseExternalEditor);

} // namespace desk
