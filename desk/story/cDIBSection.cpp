/*
 * Keeps one picture as bottom-up blue-green-red scan lines and converts between that and QImage,
 * whose lines run from the top. Create releases the old buffer and sizes a new one through
 * CreateDIB; LoadPictureBlt, RandomiseBits and Resample then write pixels into such a buffer.
 * ToImage undoes the flip and the byte order, and both PaintPicture and CopyToClipboard draw on
 * it. An empty m_bits means there is no picture, and the methods test it before they touch a
 * pixel.
 */
#include "cDIBSection.h"

#include "services/Clock.h"
#include "services/Interaction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace desk {

namespace {

// A picture larger than this is refused rather than half made.
constexpr int64_t kMaxBytes = int64_t(1) << 30;

} // namespace

QString cDIBSection::DIBClipboardMessage()
{
    return QStringLiteral("I don't know how to put a DIB on the clipboard! Copy as bitmap instead!!!");
}

bool cDIBSection::CopyToClipboard(bool bAsDIB)
{
    // Only a GUI application has a clipboard. Without an application object, or with a plain
    // QCoreApplication, the cast gives null and the call answers false before showing a message.
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard)
        return false;
    if (bAsDIB) {
        services::msgBox(DIBClipboardMessage(), services::vbOKOnly);
        return false;
    }
    if (m_bits.empty())
        return false;
    clipboard->setImage(ToImage());
    return true;
}

// A size that is refused leaves the earlier picture in place. A failed allocation empties the
// buffer but not the width and height, which is why Create calls ClearUp after a failure.
bool cDIBSection::CreateDIB(int32_t lWidth, int32_t lHeight, quintptr &hDib)
{
    hDib = 0;
    // Keeps width * 3 + 3 in BytesPerScanLineOf within int32_t: the largest width let through,
    // 715827879, gives 2147483640.
    if (lWidth <= 0 || lHeight <= 0 || lWidth > std::numeric_limits<int32_t>::max() / 3 - 3)
        return false;
    // Multiplied in 64 bits, because 30000 x 30000 needs 2700000000 bytes, which would overflow
    // int32_t before kMaxBytes could refuse it.
    const int64_t bytes = int64_t(BytesPerScanLineOf(lWidth)) * lHeight;
    if (bytes > kMaxBytes)
        return false;
    try {
        m_bits.assign(std::size_t(bytes), 0);
    } catch (const std::bad_alloc &) {
        m_bits.clear();
        return false;
    }
    m_width = lWidth;
    m_height = lHeight;
    hDib = this->hDib();
    return hDib != 0;
}

// The old buffer goes first, so the two are not held at once; after a failure there is no picture
// at all, not the earlier one.
bool cDIBSection::Create(int32_t lWidth, int32_t lHeight)
{
    ClearUp();
    quintptr handle = 0;
    if (!CreateDIB(lWidth, lHeight, handle)) {
        ClearUp();
        return false;
    }
    return true;
}

// A null image is turned away before Create runs, so the earlier picture survives it.
bool cDIBSection::CreateFromHDC(const QImage &picHdc)
{
    if (picHdc.isNull() || !Create(picHdc.width(), picHdc.height()))
        return false;
    return LoadPictureBlt(picHdc, 0, 0, -1, -1, SRCCOPY);
}

bool cDIBSection::LoadPictureBlt(const QImage &lhDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                                 int32_t lSrcHeight, int32_t eRop)
{
    if (m_bits.empty() || lhDC.isNull() || eRop != SRCCOPY)
        return false;
    if (lSrcWidth < 0)
        lSrcWidth = m_width;
    if (lSrcHeight < 0)
        lSrcHeight = m_height;
    // What lies outside either picture is not copied.
    const QRect source = QRect(lSrcLeft, lSrcTop, std::min(lSrcWidth, m_width), std::min(lSrcHeight, m_height))
                             .intersected(lhDC.rect());
    // No overlap counts as success, with nothing written.
    if (source.isEmpty())
        return true;
    // Format_BGR888 has the buffer's own byte order, so whole rows can be copied as they are.
    const QImage rows = lhDC.copy(source).convertToFormat(QImage::Format_BGR888);
    // How far clipping moved the corner. With lSrcLeft = -10 the source starts at column 0, so
    // offsetX is 10 and columns 0 to 9 here keep what they held.
    const int32_t offsetX = source.left() - lSrcLeft;
    const int32_t offsetY = source.top() - lSrcTop;
    for (int y = 0; y < rows.height(); ++y) {
        const int32_t line = m_height - 1 - (offsetY + y);
        std::copy_n(rows.constScanLine(y), std::size_t(rows.width()) * 3,
                    m_bits.data() + std::size_t(line) * std::size_t(BytesPerScanLine()) + std::size_t(offsetX) * 3);
    }
    return true;
}

// The destination size is also the size of the source rectangle, so the picture is never scaled.
bool cDIBSection::PaintPicture(QImage &lhDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                               int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t eRop) const
{
    if (m_bits.empty() || lhDC.isNull() || eRop != SRCCOPY)
        return false;
    if (lDestWidth < 0)
        lDestWidth = m_width;
    if (lDestHeight < 0)
        lDestHeight = m_height;
    QPainter painter(&lhDC);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(lDestLeft, lDestTop), ToImage(), QRect(lSrcLeft, lSrcTop, lDestWidth, lDestHeight));
    return true;
}

// The image does not own its pixels, so it must not be used after Create, ClearUp or the
// destructor has released the buffer.
QImage cDIBSection::hdc()
{
    if (m_bits.empty())
        return {};
    return QImage(m_bits.data(), m_width, m_height, BytesPerScanLine(), QImage::Format_BGR888);
}

// Flipping and converting give the result its own pixels, so it outlives the buffer.
QImage cDIBSection::ToImage() const
{
    if (m_bits.empty())
        return {};
    const QImage stored(m_bits.data(), m_width, m_height, BytesPerScanLine(), QImage::Format_BGR888);
    return stored.mirrored(false, true).convertToFormat(QImage::Format_RGB888);
}

void cDIBSection::RandomiseBits(bool bGray)
{
    if (m_bits.empty())
        return;
    // Two calls within the same millisecond of the day produce the same noise.
    QRandomGenerator random(quint32(services::nowLocal().time().msecsSinceStartOfDay()));
    const auto value = [&random] { return uint8_t(std::nearbyint(random.generateDouble() * 255.0)); };
    for (int32_t line = 0; line < m_height; ++line) {
        uint8_t *p = m_bits.data() + std::size_t(line) * std::size_t(BytesPerScanLine());
        for (int32_t x = 0; x < m_width; ++x, p += 3) {
            if (bGray) {
                p[0] = p[1] = p[2] = value();
            } else {
                p[0] = 0;
                p[1] = value();
                p[2] = value();
            }
        }
    }
}

void cDIBSection::ClearUp()
{
    m_bits.clear();
    // clear alone would keep the memory reserved.
    m_bits.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(int32_t lNewHeight, int32_t lNewWidth) const
{
    auto result = std::make_unique<cDIBSection>();
    if (!result->Create(lNewWidth, lNewHeight))
        return nullptr;
    // Without a source the result is the black picture Create has just made.
    if (m_bits.empty())
        return result;
    // The steps below are under 1 even at equal size (3 / 4 for a width of 4), so going through
    // them would blur the picture.
    if (lNewWidth == m_width && lNewHeight == m_height) {
        result->m_bits = m_bits;
        return result;
    }
    // The steps divide by the new size itself, so the last source column and
    // line are only approached; they are kept in single precision.
    const float xStep = float(double(m_width - 1) / double(lNewWidth));
    const float yStep = float(double(m_height - 1) / double(lNewHeight));
    // Rounding to nearest with ties to even, at every step.
    const auto round = [](double v) { return std::nearbyint(v); };
    const int32_t lastX = m_width - 1;
    const int32_t lastLine = m_height - 1;
    // Both buffers are bottom-up, so line j needs no flip.
    for (int32_t j = 0; j < lNewHeight; ++j) {
        const float t = yStep * float(j);
        const int32_t sy = int32_t(std::floor(t));
        const float fy = t - float(sy);
        const int32_t sy1 = std::min(sy + 1, lastLine);
        uint8_t *out = result->m_bits.data() + std::size_t(j) * std::size_t(result->BytesPerScanLine());
        for (int32_t i = 0; i < lNewWidth; ++i, out += 3) {
            const float s = xStep * float(i);
            const int32_t sx = int32_t(std::floor(s));
            const float fx = s - float(sx);
            const int32_t sx1 = std::min(sx + 1, lastX);
            const uint8_t *p00 = pixel(sx, sy);
            const uint8_t *p10 = pixel(sx1, sy);
            const uint8_t *p01 = pixel(sx, sy1);
            const uint8_t *p11 = pixel(sx1, sy1);
            for (int c = 0; c < 3; ++c) {
                // Blends vertically on each side, then across. With both fractions 0.5, the pairs
                // 11, 12 and 13, 14 round to 12 and 14, giving 13; rounding only once at the end
                // would give 12.
                const double left = round((1.0 - double(fy)) * p00[c] + double(fy) * p01[c]);
                const double right = round((1.0 - double(fy)) * p10[c] + double(fy) * p11[c]);
                const double value = round((1.0 - double(fx)) * left + double(fx) * right);
                out[c] = uint8_t(std::clamp(value, 0.0, 255.0));
            }
        }
    }
    return result;
}

} // namespace desk
