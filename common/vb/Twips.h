#pragma once
// Window positions stored in twips: 1440 to the inch, so 15 twips are one
// pixel at 96 dots per inch, scaled by the screen's logical DPI.

namespace ql {

constexpr double kTwipsPerInch = 1440.0;

int twipsToPixels(double twips, double logicalDpi = 96.0);
double pixelsToTwips(int pixels, double logicalDpi = 96.0);

} // namespace ql
