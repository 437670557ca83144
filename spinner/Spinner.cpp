#include "Spinner.h"

#include "ServerLock.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <new>

namespace WhirletLib {

using namespace config;

namespace {

// The band's gradient spans 100 pixels, but the band is drawn 99 high.
constexpr int kBandHeight = 99;
constexpr qreal kGradientHeight = 100.0;

// 0x00BBGGRR, opaque; the top byte is ignored, so system colours are not translated.
QColor colourOf(OLE_COLOR colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Each channel halved (255 gives 127): the outline of a filled shape.
QColor halfBrightOf(OLE_COLOR colour)
{
    return QColor(int(colour & 0xFF) >> 1, int((colour >> 8) & 0xFF) >> 1, int((colour >> 16) & 0xFF) >> 1);
}

QPen outlinePen(OLE_COLOR colour)
{
    return QPen(QBrush(halfBrightOf(colour)), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

} // namespace

Spinner::Spinner()
{
    ServerLock::lock();
}

Spinner::~Spinner()
{
    // The picture belongs to the client and stays.
    ServerLock::unlock();
}

HRESULT Spinner::QueryInterface(const char *interfaceId, void **object)
{
    if (!object)
        return E_POINTER;
    if (sameGuid(interfaceId, IID_IUnknown) || sameGuid(interfaceId, IID_ISpinner)) {
        *object = static_cast<ISpinner *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t Spinner::AddRef()
{
    return ++m_references;
}

uint32_t Spinner::Release()
{
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Spinner::Initialise(QImage *hdc, VARIANT_BOOL *bRet)
{
    if (!hdc)
        return E_INVALIDARG;
    // A new start lets go of the earlier picture; the brushes and pens do not
    // depend on it and stay as the properties made them.
    m_surface = nullptr;
    bool ready = !hdc->isNull();
    if (ready) {
        QPainter trial;
        ready = trial.begin(hdc);
    }
    if (!ready) {
        if (bRet)
            *bRet = 0;
        return S_FALSE;
    }
    m_surface = hdc;
    if (bRet)
        *bRet = 1;
    return S_OK;
}

float Spinner::angleOf(float seconds) const
{
    const float share = seconds / m_BulletinLength;
    return static_cast<float>(static_cast<double>(share) * 360.0) - 90.0f;
}

HRESULT Spinner::Draw()
{
    // The client may have given its picture a new size since the last call,
    // even none at all.
    if (!m_surface || m_surface->isNull())
        return S_OK;
    QImage &picture = *m_surface;
    picture.fill(Qt::white);
    QPainter painter;
    if (!painter.begin(&picture))
        return S_OK;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (m_BackgroundWidth > 0 && m_backgroundBrush)
        painter.fillRect(QRect(0, 0, m_BackgroundWidth, kBandHeight), *m_backgroundBrush);

    if (m_BulletinLength > 0) {
        const float angle = angleOf(m_CurrentPosition);
        if (angle != -90.0f && m_positionBrush && m_positionPen)
            drawPie(painter, m_OuterRadius, -90.0f, angle + 90.0f, *m_positionBrush, *m_positionPen);
    }

    // Selected wedges lie on top of the others.
    for (const Wedge &wedge : m_wedges)
        if (!wedge.selected)
            drawWedge(painter, wedge);
    for (const Wedge &wedge : m_wedges)
        if (wedge.selected)
            drawWedge(painter, wedge);

    painter.end(); // the picture is complete when Draw returns
    return S_OK;
}

void Spinner::drawWedge(QPainter &painter, const Wedge &wedge) const
{
    if (!(m_BulletinLength > 0))
        return;
    const float start = angleOf(static_cast<float>(wedge.StartSeconds));
    const float end = angleOf(static_cast<float>(wedge.EndSeconds));
    if (start == end)
        return;
    // Brush and pen last only as long as this wedge.
    const OLE_COLOR colour = wedge.selected ? wedge.HighlitColour : wedge.FillColour;
    drawPie(painter, m_InnerRadius, start, end - start, QBrush(colourOf(colour)), outlinePen(colour));
}

void Spinner::drawPie(QPainter &painter, int32_t radius, float startAngle, float sweepAngle,
                      const QBrush &brush, const QPen &pen) const
{
    // A radius of 0 or below has no pie; angles that overflowed have no direction.
    if (radius <= 0 || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return;
    const float r = static_cast<float>(radius);
    const QRectF square(static_cast<float>(m_CentreX) - r, static_cast<float>(m_CentreY) - r, 2 * r, 2 * r);
    // More than a full turn is a full disc, whichever way it runs.
    const qreal sweep = std::clamp<qreal>(sweepAngle, -360.0, 360.0);
    const qreal start = std::fmod(static_cast<qreal>(startAngle), 360.0);

    // The clock's angles run clockwise on screen, the painter's counter-clockwise.
    QPainterPath pie;
    pie.setFillRule(Qt::WindingFill);
    pie.moveTo(square.center());
    pie.arcTo(square, -start, -sweep);
    pie.closeSubpath();
    painter.fillPath(pie, brush);
    painter.strokePath(pie, pen);
}

HRESULT Spinner::Clear()
{
    m_wedges.clear();
    return Draw();
}

HRESULT Spinner::AddWedge(int32_t StartSeconds, int32_t EndSeconds, OLE_COLOR FillColour,
                          OLE_COLOR HighlitColour, int32_t Tag)
{
    if (StartSeconds == EndSeconds)
        return S_OK;
    try {
        m_wedges.push_back(Wedge{StartSeconds, EndSeconds, FillColour, Tag, HighlitColour, false});
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT Spinner::SelectWedge(int32_t Tag)
{
    for (Wedge &wedge : m_wedges)
        if (wedge.Tag == Tag)
            wedge.selected = true;
    return S_OK;
}

HRESULT Spinner::UnselectWedge(int32_t Tag)
{
    for (Wedge &wedge : m_wedges)
        if (wedge.Tag == Tag)
            wedge.selected = false;
    return S_OK;
}

HRESULT Spinner::get_InnerRadius(int32_t *pVal)
{
    if (!pVal)
        return E_POINTER;
    *pVal = m_InnerRadius;
    return S_OK;
}

HRESULT Spinner::put_InnerRadius(int32_t newVal)
{
    m_InnerRadius = newVal;
    return S_OK;
}

HRESULT Spinner::get_OuterRadius(int32_t *pVal)
{
    if (!pVal)
        return E_POINTER;
    *pVal = m_OuterRadius;
    return S_OK;
}

HRESULT Spinner::put_OuterRadius(int32_t newVal)
{
    m_OuterRadius = newVal;
    return S_OK;
}

HRESULT Spinner::get_OuterColour(OLE_COLOR *pVal)
{
    if (!pVal)
        return E_POINTER;
    *pVal = m_OuterColour;
    return S_OK;
}

HRESULT Spinner::put_OuterColour(OLE_COLOR newVal)
{
    // The same colour again makes nothing: on a new object the colour is
    // black, and the arc has no brush until another colour is put.
    if (newVal != m_OuterColour) {
        m_OuterColour = newVal;
        m_positionBrush = QBrush(colourOf(newVal));
        m_positionPen = outlinePen(newVal);
    }
    return S_OK;
}

HRESULT Spinner::get_CentreX(int32_t *pVal)
{
    if (pVal)
        *pVal = m_CentreX;
    return S_OK;
}

HRESULT Spinner::put_CentreX(int32_t newVal)
{
    m_CentreX = newVal;
    return S_OK;
}

HRESULT Spinner::get_CentreY(int32_t *pVal)
{
    if (pVal)
        *pVal = m_CentreY;
    return S_OK;
}

HRESULT Spinner::put_CentreY(int32_t newVal)
{
    m_CentreY = newVal;
    return S_OK;
}

HRESULT Spinner::get_BackgroundWidth(int32_t *pVal)
{
    if (pVal)
        *pVal = m_BackgroundWidth;
    return S_OK;
}

HRESULT Spinner::put_BackgroundWidth(int32_t newVal)
{
    if (newVal != m_BackgroundWidth) {
        m_BackgroundWidth = newVal;
        // A vertical gradient, light grey at the top to white, repeating.
        QLinearGradient gradient(0.0, 0.0, 0.0, kGradientHeight);
        gradient.setColorAt(0.0, QColor(191, 191, 191));
        gradient.setColorAt(1.0, QColor(255, 255, 255));
        gradient.setSpread(QGradient::RepeatSpread);
        m_backgroundBrush = QBrush(gradient);
    }
    return S_OK;
}

HRESULT Spinner::get_BulletinLength(float *pVal)
{
    if (pVal)
        *pVal = m_BulletinLength;
    return S_OK;
}

HRESULT Spinner::put_BulletinLength(float newVal)
{
    // The position is not clamped to a shorter length: the arc then runs a full turn.
    m_BulletinLength = newVal;
    return S_OK;
}

HRESULT Spinner::get_CurrentPosition(float *pVal)
{
    if (pVal)
        *pVal = m_CurrentPosition;
    return S_OK;
}

HRESULT Spinner::put_CurrentPosition(float newVal)
{
    if (newVal <= m_BulletinLength)
        m_CurrentPosition = newVal;
    return S_OK;
}

} // namespace WhirletLib
