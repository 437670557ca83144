/*
 * Draws a paged print on a QPrinter. The print position is held in twips whatever the coordinate
 * mode; callers' values are multiplied by unitX or unitY on the way in and divided on the way out,
 * and device turns twips into pixels for the painter. Print, Line, NewPage and EndDoc start the
 * document through begin when it is not yet running. Failures are thrown as PrintError, and a
 * document still open when the surface is destroyed is aborted.
 */
#include "QtPrintSurface.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPen>
#include <QPrinter>
#include <QRectF>

namespace desk {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kMillimetresPerInch = 25.4;

PrintSurfaceMaker qtMaker()
{
    return [](QPrinter &printer) -> std::unique_ptr<PrintSurface> { return std::make_unique<QtPrintSurface>(printer); };
}

} // namespace

PrintSurfaceMaker &printSurfaceMaker()
{
    // The caller gets a reference to this one maker, so assigning to it changes the surfaces made
    // from then on.
    static PrintSurfaceMaker maker = qtMaker();
    return maker;
}

void resetPrintSurfaceMaker()
{
    printSurfaceMaker() = qtMaker();
}

QtPrintSurface::QtPrintSurface(QPrinter &printer) : m_printer(printer), m_font(QApplication::font())
{
}

QtPrintSurface::~QtPrintSurface()
{
    // Reached with an active painter when the print was left before EndDoc, for instance by a
    // PrintError; the half-finished document is then thrown away.
    if (m_painter.isActive())
        AbortDoc();
}

void QtPrintSurface::SetScaleMode(int mode)
{
    if (mode != kTwips && mode != kPixels && mode != kMillimetres)
        throw PrintError(QStringLiteral("Invalid coordinate mode %1").arg(mode));
    m_mode = mode;
}

double QtPrintSurface::TwipsPerPixelX() const
{
    // At 600 dots per inch a pixel is 1440 / 600 = 2.4 twips.
    return kTwipsPerInch / m_printer.logicalDpiX();
}

double QtPrintSurface::TwipsPerPixelY() const
{
    return kTwipsPerInch / m_printer.logicalDpiY();
}

double QtPrintSurface::unitX() const
{
    // A pixel is TwipsPerPixelX twips, a millimetre 1440 / 25.4, about 56.7, and a twip is 1.
    return m_mode == kPixels ? TwipsPerPixelX() : m_mode == kMillimetres ? kTwipsPerInch / kMillimetresPerInch : 1.0;
}

double QtPrintSurface::unitY() const
{
    return m_mode == kPixels ? TwipsPerPixelY() : m_mode == kMillimetres ? kTwipsPerInch / kMillimetresPerInch : 1.0;
}

double QtPrintSurface::ScaleWidth() const
{
    // Pixels go to twips and then to the current unit. A page 4800 pixels wide at 600 dots per
    // inch is 11520 twips, or 203.2 in millimetre mode.
    return m_printer.pageRect(QPrinter::DevicePixel).width() * TwipsPerPixelX() / unitX();
}

double QtPrintSurface::ScaleHeight() const
{
    return m_printer.pageRect(QPrinter::DevicePixel).height() * TwipsPerPixelY() / unitY();
}

void QtPrintSurface::SetFontName(const QString &face)
{
    if (!face.isEmpty())
        m_font.setFamily(face);
}

void QtPrintSurface::SetFontSize(double points)
{
    // A size of zero or less is ignored and the previous size stays.
    if (points > 0)
        m_font.setPointSizeF(points);
}

void QtPrintSurface::SetFontBold(bool bold)
{
    m_font.setBold(bold);
}

void QtPrintSurface::SetFontUnderline(bool underline)
{
    m_font.setUnderline(underline);
}

QFontMetrics QtPrintSurface::FontMetrics() const
{
    return QFontMetrics(m_font, &m_printer);
}

double QtPrintSurface::CurrentX() const
{
    return m_x / unitX();
}

double QtPrintSurface::CurrentY() const
{
    return m_y / unitY();
}

void QtPrintSurface::SetCurrentX(double x)
{
    // Stored in twips, so a later change of mode does not move the position.
    m_x = x * unitX();
}

void QtPrintSurface::SetCurrentY(double y)
{
    m_y = y * unitY();
}

QPointF QtPrintSurface::device(double xTwips, double yTwips) const
{
    return {xTwips / TwipsPerPixelX(), yTwips / TwipsPerPixelY()};
}

void QtPrintSurface::begin()
{
    if (m_painter.isActive())
        return;
    if (!m_painter.begin(&m_printer))
        throw PrintError(QStringLiteral("The printer '%1' could not start a document").arg(DeviceName()));
}

void QtPrintSurface::checkPrinter(const char *what) const
{
    if (m_printer.printerState() == QPrinter::Error)
        throw PrintError(QStringLiteral("The printer '%1' reported an error %2").arg(DeviceName(), QLatin1String(what)));
}

void QtPrintSurface::Print(const QString &text, bool endLine)
{
    begin();
    const QFontMetricsF metrics(m_font, &m_printer);
    if (!text.isEmpty()) {
        m_painter.setFont(m_font);
        m_painter.setPen(QPen(Qt::black));
        const QPointF at = device(m_x, m_y);
        // drawText takes the baseline, while the current position is the top of the line, so the
        // ascent is added.
        m_painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
        m_x += metrics.horizontalAdvance(text) * TwipsPerPixelX();
    }
    // Runs for empty text too, so an empty string with endLine gives a blank line.
    if (endLine) {
        m_x = 0;
        m_y += metrics.height() * TwipsPerPixelY();
    }
    checkPrinter("while printing text");
}

void QtPrintSurface::Line(double x1, double y1, double x2, double y2, bool box)
{
    begin();
    // The width counts device pixels, as the painter has no scaling set. Square caps carry a line
    // half a pen width past its ends, which closes the corners where lines meet.
    QPen pen(Qt::black, m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPointF a = device(x1 * unitX(), y1 * unitY());
    const QPointF b = device(x2 * unitX(), y2 * unitY());
    if (box)
        m_painter.drawRect(QRectF(a, b).normalized());
    else
        m_painter.drawLine(a, b);
    m_x = x2 * unitX();
    m_y = y2 * unitY();
    checkPrinter("while drawing");
}

void QtPrintSurface::SetPenWidth(int devicePixels)
{
    m_penWidth = devicePixels < 1 ? 1 : devicePixels;
}

void QtPrintSurface::NewPage()
{
    begin();
    if (!m_printer.newPage())
        throw PrintError(QStringLiteral("The printer '%1' could not start a new page").arg(DeviceName()));
    m_x = 0;
    m_y = 0;
}

void QtPrintSurface::EndDoc()
{
    // Ending an inactive painter fails, so a document without output is begun first and then
    // ended.
    begin();
    if (!m_painter.end())
        throw PrintError(QStringLiteral("The printer '%1' could not finish the document").arg(DeviceName()));
    checkPrinter("at the end of the document");
}

void QtPrintSurface::AbortDoc()
{
    if (!m_painter.isActive())
        return;
    // The abort comes before the painter ends, because ending an unaborted painter would complete
    // the document.
    m_printer.abort();
    m_painter.end();
}

QString QtPrintSurface::DeviceName() const
{
    const QString name = m_printer.printerName();
    return name.isEmpty() ? m_printer.outputFileName() : name;
}

} // namespace desk
