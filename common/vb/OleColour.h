#pragma once
// OLE colours: &HBBGGRR, or a system colour with the top bit set whose low
// byte is the Windows system colour index (&H80000005 window background,
// &H8000000F button face, &H80000008 window text). System colours resolve
// through the application palette when there is one, else to the classic
// Windows defaults.

#include <QColor>
#include <cstdint>

namespace ql {

QColor oleColourToQColor(int32_t oleColour);
int32_t qColorToOleColour(const QColor &colour);
bool isSystemColour(int32_t oleColour);

} // namespace ql
