#include "PreviewFonts.h"

#include "vb/OleColour.h"

namespace newscore::admin {

controls::uWebBrowser::FontSettings previewFont(const FontSettings &font)
{
    controls::uWebBrowser::FontSettings shown;
    shown.Name = font.Name;
    shown.Size = font.Size;
    shown.Colour = ql::oleColourToQColor(font.Colour);
    shown.Bold = font.Bold;
    shown.Italic = font.Italic;
    shown.Underline = font.Underline;
    shown.StrikeThru = font.StrikeThru;
    return shown;
}

FontSettings settingsFont(const controls::uWebBrowser::FontSettings &shown)
{
    FontSettings font;
    font.Name = shown.Name;
    font.Size = shown.Size;
    font.Colour = ql::qColorToOleColour(shown.Colour);
    font.Bold = shown.Bold;
    font.Italic = shown.Italic;
    font.Underline = shown.Underline;
    font.StrikeThru = shown.StrikeThru;
    return font;
}

void showSample(controls::uWebBrowser *sample, const QString &text, const FontSettings &font)
{
    sample->setDocumentText(text);
    if (!font.Name.isEmpty()) {
        sample->Update();
        sample->setSelectionFont(previewFont(font));
        sample->setDocumentHTML(sample->DocumentHTML());
    }
    sample->setBodyMargins(0, 0, 0, 0);
}

FontSettings sampleFont(controls::uWebBrowser *sample)
{
    sample->Update();
    return settingsFont(sample->SelectionFont());
}

} // namespace newscore::admin
