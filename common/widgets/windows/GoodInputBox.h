#pragma once
// The two ways into the input box: a text prompt and a single choice from a
// list. Both return True when the person cancelled.

#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace ql {

// A one-dimensional array of texts with its lower bound, which decides how
// GoodListInputBox counts indexes (0, or any other bound counting from 1).
struct StringArray {
    QStringList Items;
    int LowerBound = 0;
};

inline constexpr int32_t kButtonFaceColour = static_cast<int32_t>(0x8000000F);

// Cancelled: True and Text "". Confirmed: False and Text the text typed.
// MaxLength 0 is no limit; a Default longer than MaxLength is shown whole
// and can be shortened but not lengthened. A PasswordChar masks with its
// first character. Not modal: the call returns once the window is hidden.
bool GoodInputBox(const QString &Prompt, const QString &Title, const QString &Default, int32_t MaxLength,
                  QString &Text, QWidget *OwnerForm, const QString &PasswordChar = {}, bool Modal = true,
                  int32_t BackColour = kButtonFaceColour, const QIcon &Icon = {});

// Cancelled: True and SelectedIndex 0. Confirmed: False and SelectedIndex
// the chosen entry counted like Items (nothing chosen: -1 for a 0-based
// array, 0 for any other). DefaultIndex, counted the same way, is preselected.
// An empty Title shows the program's title.
bool GoodListInputBox(const QString &Prompt, const StringArray &Items, int16_t &SelectedIndex, const QString &Title,
                      QWidget *OwnerForm, bool Modal = true, int16_t DefaultIndex = -1,
                      int32_t BackColour = kButtonFaceColour, const QIcon &Icon = {});

} // namespace ql
