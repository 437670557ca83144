#pragma once
// One 24-bit picture in a buffer of its own, laid out as a Windows
// device-independent bitmap: three bytes a pixel in the order blue, green,
// red, each scan line padded to BytesPerScanLine (a multiple of 4), and scan
// line 0 the BOTTOM line of the picture. The JPEG writer reads the buffer as
// it lies.
//
//   cDIBSection dib;
//   if (dib.CreateFromPicture(edited))            // a QImage, any format
//       SaveDIBAsJPEG(dib, target, 90);
//
// Device contexts are QImages: LoadPictureBlt copies from one, PaintPicture
// paints into one, both with SRCCOPY only (any other raster operation does
// nothing and answers false).
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace desk {

class cDIBSection {
public:
    static constexpr int32_t SRCCOPY = 0xCC0020;
    // The message of CopyToClipboard(true).
    static QString DIBClipboardMessage();

    cDIBSection() = default;
    ~cDIBSection() { ClearUp(); }
    cDIBSection(const cDIBSection &) = delete;
    cDIBSection &operator=(const cDIBSection &) = delete;

    // Puts the picture on the clipboard as an image. bAsDIB true: the
    // message above, nothing on the clipboard, false.
    bool CopyToClipboard(bool bAsDIB);
    // Sizes the header and the buffer for a picture of that size (filled
    // black); hDib receives the buffer's handle. False for a size of 0 or
    // less, or one too large to hold.
    bool CreateDIB(int32_t lWidth, int32_t lHeight, quintptr &hDib);
    // A picture of that size, after releasing the earlier one.
    bool Create(int32_t lWidth, int32_t lHeight);
    // The picture of the image, at its size; false for a null image.
    bool CreateFromHDC(const QImage &picHdc);
    bool CreateFromPicture(const QImage &picThis) { return CreateFromHDC(picThis); }

    int32_t BytesPerScanLine() const { return BytesPerScanLineOf(m_width); }
    static int32_t BytesPerScanLineOf(int32_t width) { return (width * 3 + 3) / 4 * 4; }
    int32_t width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Copies the source rectangle of lhDC (top-down picture coordinates) to
    // the top left of this picture; a negative width or height means this
    // picture's own. False, doing nothing, without a picture or for another
    // raster operation than SRCCOPY.
    bool LoadPictureBlt(const QImage &lhDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0, int32_t lSrcWidth = -1,
                        int32_t lSrcHeight = -1, int32_t eRop = SRCCOPY);
    // Paints a rectangle of this picture into lhDC; negative sizes mean this
    // picture's own. False, doing nothing, without a picture, for a null
    // target or for another raster operation than SRCCOPY.
    bool PaintPicture(QImage &lhDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                      int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                      int32_t eRop = SRCCOPY) const;

    // The buffer as an image, sharing its bytes: its line 0 is scan line 0,
    // so it shows the picture upside down. Null without a picture.
    QImage hdc();
    quintptr hDib() const { return m_bits.empty() ? 0 : reinterpret_cast<quintptr>(m_bits.data()); }
    uint8_t *DIBSectionBitsPtr() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const uint8_t *DIBSectionBitsPtr() const { return m_bits.empty() ? nullptr : m_bits.data(); }

    // Fills every pixel with noise, seeded from the time of day; bGray
    // gives each pixel one value in all three bytes, otherwise blue is 0 and
    // green and red are drawn separately. Padding bytes stay as they are.
    void RandomiseBits(bool bGray);
    void ClearUp();
    // A new picture of lNewWidth x lNewHeight (height first) by bilinear
    // resampling; null when it cannot be made. A source one pixel wide or
    // high uses its last column or line again.
    std::unique_ptr<cDIBSection> Resample(int32_t lNewHeight, int32_t lNewWidth) const;

    // The picture the right way up, for painting and checking.
    QImage ToImage() const;

private:
    const uint8_t *pixel(int32_t x, int32_t line) const
    {
        return m_bits.data() + std::size_t(line) * std::size_t(BytesPerScanLine()) + std::size_t(x) * 3;
    }

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_bits;
};

} // namespace desk
