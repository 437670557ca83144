#pragma once
// The pattern test of the Like operator, compared by character code (case
// matters):
//   *         any run of characters, none included
//   ?         any one character
//   #         any one digit 0-9
//   [list]    one character of the list; "a-z" in a list is a range, a "-"
//             at the list's start or end is itself, "[]" matches nothing at
//             all (a zero-length piece of the text)
//   [!list]   one character not in the list
// Every other character matches only itself; "[[]", "[*]", "[?]" and "[#]"
// match those characters. A pattern with an unclosed "[" or a range whose
// bounds are reversed fits no text.

#include <QString>

namespace ql {

bool vbLike(const QString &text, const QString &pattern);

} // namespace ql
