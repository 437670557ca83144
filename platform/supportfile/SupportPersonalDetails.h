#pragma once
// The sender's personal details that go with a support file (name, e-mail
// address, telephone, station), kept in the user scope under
// "Software\Quenlow\Support", with the dialog in which the person edits them.
// Tests replace the dialog with SetDetailsEditor.

#include <QString>
#include <cstdint>
#include <functional>

namespace supportfile {

struct SupportPersonalDetails {
    QString Name;
    QString Email;
    QString Telephone;
    QString Station;

    // The details as stored for this user.
    void Load();
    bool Save() const;
    // Name and e-mail address both given.
    bool Complete() const;

    // Shows the dialog over the stored details; Confirmed comes back true
    // when the person pressed OK, and the details are then stored.
    void EditDetails(bool flag, int32_t &backColour, bool &confirmed);

    // The dialog: edits the details, true when confirmed. Empty: the
    // program's own window.
    using Editor = std::function<bool(SupportPersonalDetails &details)>;
    static void SetDetailsEditor(Editor editor);
};

} // namespace supportfile
