#pragma once
// A story font as the text sample control shows it, and back.

#include "newscore/settings/FontSettings.h"

#include "webbrowser/uWebBrowser.h"

namespace newscore::admin {

controls::uWebBrowser::FontSettings previewFont(const FontSettings &font);
FontSettings settingsFont(const controls::uWebBrowser::FontSettings &shown);

// Shows the text in the control in the font (a font without a name leaves
// the control's own), its body margins 0.
void showSample(controls::uWebBrowser *sample, const QString &text, const FontSettings &font);
// The font the control shows.
FontSettings sampleFont(controls::uWebBrowser *sample);

} // namespace newscore::admin
