#pragma once
// What a paged list printer needs of a printer: coordinate modes with the
// origin at the top left of the printable area, the size of one device pixel,
// the printable size, the current font's size, bold and underline, a current
// print position, text that stays on the line or ends it, lines and outlines
// of rectangles with a solid pen some device pixels wide, new pages, the end
// of the document and the device's name.
//
// Any failure of the printer throws PrintError; the document is then left
// for the caller to abort.

#include <QFontMetrics>
#include <QString>
#include <stdexcept>

namespace desk {

class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

class PrintSurface {
public:
    // The coordinate modes: twips (1/1440 inch), device pixels, millimetres.
    static constexpr int kTwips = 1;
    static constexpr int kPixels = 3;
    static constexpr int kMillimetres = 6;

    virtual ~PrintSurface() = default;

    virtual int ScaleMode() const = 0;
    virtual void SetScaleMode(int mode) = 0;
    // One device pixel, in twips.
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // The printable width and height, in the current mode.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // The face of the text printed next; a surface that keeps one face
    // ignores it.
    virtual void SetFontName(const QString &) {}
    virtual void SetFontSize(double points) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontUnderline(bool underline) = 0;
    // The current font's measures, in device pixels.
    virtual QFontMetrics FontMetrics() const = 0;

    // The current print position, in the current mode.
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    // Prints at the current position; staying on the line moves x to the
    // end of the text, ending it puts x at 0 and moves y down one line of
    // the current font. The first output begins a document.
    virtual void Print(const QString &text, bool endLine) = 0;
    // A line, or a rectangle's outline, in black with the current pen; the
    // position is left at (x2, y2).
    virtual void Line(double x1, double y1, double x2, double y2, bool box) = 0;
    // A solid pen of that many device pixels that replaces what lies below.
    virtual void SetPenWidth(int devicePixels) = 0;

    // A new page; the position goes to (0, 0).
    virtual void NewPage() = 0;
    // Hands the document to the print spooler.
    virtual void EndDoc() = 0;
    // Throws away a document begun and not ended; nothing reaches the printer.
    virtual void AbortDoc() = 0;
    virtual QString DeviceName() const = 0;
};

} // namespace desk
