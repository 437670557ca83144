#pragma once
// The print surface over a Qt printer: drawn with QPainter, positions kept
// in twips from the top left of the printable area, text in the
// application's default face unless a face is asked for (the font system
// gives a metric twin of a face it lacks). The painter begins the document
// at the first output, so a print that draws nothing sends nothing.
//
// The maker of surfaces is a seam: tests put a recording surface in place
// of the printer.

#include "PrintSurface.h"

#include <QFont>
#include <QPainter>
#include <functional>
#include <memory>

class QPrinter;

namespace desk {

class QtPrintSurface : public PrintSurface {
public:
    explicit QtPrintSurface(QPrinter &printer);
    ~QtPrintSurface() override;

    int ScaleMode() const override { return m_mode; }
    void SetScaleMode(int mode) override;
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    void SetFontName(const QString &face) override;
    void SetFontSize(double points) override;
    void SetFontBold(bool bold) override;
    void SetFontUnderline(bool underline) override;
    QFontMetrics FontMetrics() const override;

    double CurrentX() const override;
    double CurrentY() const override;
    void SetCurrentX(double x) override;
    void SetCurrentY(double y) override;

    void Print(const QString &text, bool endLine) override;
    void Line(double x1, double y1, double x2, double y2, bool box) override;
    void SetPenWidth(int devicePixels) override;

    void NewPage() override;
    void EndDoc() override;
    void AbortDoc() override;
    QString DeviceName() const override;

private:
    // Twips in one unit of the current mode, across and down.
    double unitX() const;
    double unitY() const;
    QPointF device(double xTwips, double yTwips) const;
    void begin();
    void checkPrinter(const char *what) const;

    QPrinter &m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_mode = kTwips;
    int m_penWidth = 1;
    double m_x = 0; // twips
    double m_y = 0;
};

using PrintSurfaceMaker = std::function<std::unique_ptr<PrintSurface>(QPrinter &)>;
// The maker every print command uses; a QtPrintSurface unless replaced.
PrintSurfaceMaker &printSurfaceMaker();
// Puts the Qt surface back.
void resetPrintSurfaceMaker();

} // namespace desk
