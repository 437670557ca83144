#pragma once
// The picture editor: turns a picture file into a story picture of a fixed
// output size. The host sets the size, the canvas colour and the output file,
// loads a picture and calls Save when the person confirms; in between the
// person pans the picture inside a red dotted frame, zooms it with the slider
// or the fit buttons, drags a selection that is then zoomed to fill the frame,
// picks the canvas colour from the preview or the colour chooser, and can
// preview exactly what will be saved.
//
//   editor.SetOutputSize(640, 480);
//   editor.setCanvasBackColour(Qt::black);
//   editor.setOutputFile(target);
//   editor.LoadImage(source);
//   ...
//   editor.Save();   // throws EngineError; the old file stays as it was
//
// The preview is drawn into an image of its own, which the preview's paint
// event shows. The arithmetic is in ImageEditorGeometry, the pointer modes in
// uImageEditorPointer.cpp.

#include "ImageEditorGeometry.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QSlider;

namespace newscore {

class uImageEditor : public QWidget {
    Q_OBJECT
public:
    using EdgeRect = pictures::EdgeRect;

    explicit uImageEditor(QWidget *parent = nullptr);
    ~uImageEditor() override;

    void FitToHeight();
    void FitToWidth();
    void SetOutputSize(int WidthOut, int HeightOut);
    void Reset();
    void Redraw(bool AutoCentre = false);
    // True when the picture was loaded. An empty path, a missing or empty file
    // and an extension outside the accepted ones are refused silently (False,
    // nothing changed); a file of an accepted extension that cannot be read
    // raises EngineError, the picture and ImageFile staying as they were.
    bool LoadImage(const QString &sPath);
    // Writes the framed picture to OutputFile as an uncompressed 24-bit BMP
    // of exactly the output size, through a new file renamed over the old
    // one; raises EngineError when it cannot, the old file untouched.
    void Save();

    QColor CanvasBackColour() const { return m_canvasBackColour; }
    void setCanvasBackColour(const QColor &colour);
    int OutputWidth() const { return m_outputWidth; }
    void setOutputWidth(int width);
    int OutputHeight() const { return m_outputHeight; }
    void setOutputHeight(int height);
    QString ImageFile() const { return m_imageFile; }
    double Zoom() const { return m_zoom; }
    // Sets the zoom within 1..5000 without moving the picture or redrawing.
    void setZoom(double zoom);
    // Sets the zoom keeping the picture's centre in place; the clamped value
    // is written back. No redraw.
    void ZoomAroundImageCentre(double &zoom);
    QString OutputFile() const { return m_outputFile; }
    void setOutputFile(const QString &path) { m_outputFile = path; }
    bool FixedImageSize() const { return m_fixedImageSize; }
    void setFixedImageSize(bool fixed) { m_fixedImageSize = fixed; }

    // The pointer on the preview (button 1 left, 2 right, 4 middle; x and y in
    // preview pixels).
    void picPreview_MouseDown(int Button, int Shift, double X, double Y);
    void picPreview_MouseMove(int Button, int Shift, double X, double Y);
    void picPreview_MouseUp(int Button, int Shift, double X, double Y);

    // What the control holds, for its host's tests and screenshots.
    int32_t CanvasLeft() const { return m_canvasLeft; }
    int32_t CanvasTop() const { return m_canvasTop; }
    int32_t OffsetX() const { return m_offsetX; }
    int32_t OffsetY() const { return m_offsetY; }
    EdgeRect ImageRect() const { return m_imageRect; }
    EdgeRect CropRect() const { return m_cropRect; }
    bool CropMode() const { return m_cropMode; }
    bool ColourPicking() const { return m_colourPicking; }
    bool PreviewMode() const { return m_previewMode; }
    bool KeepCentred() const { return m_keepCentred; }
    const QImage &PreviewImage() const { return m_preview; }
    QWidget *Preview() const { return picPreview; }
    // Redraws that ran to the end (a throttled one does not count).
    int RedrawCount() const { return m_redrawCount; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void CalculateCanvasPosition();
    void DrawCanvasBackground(QPainter &painter);
    void RenderImage(QPainter &painter, bool AutoCentre);
    void DrawCanvas(QPainter &painter);
    void DrawWhiteBackground(QPainter &painter);
    void showZoom();
    void fitCentred(double zoom);
    void sliderZoom_Change(int position);
    void chkPreview_Click();
    void paintButton(QPushButton *button, const QColor &colour);
    // Pointer modes (uImageEditorPointer.cpp).
    void cmdCrop_Click();
    void cmdPickColour_Click();
    void cmdSelectColour_Click();
    void SetCropMode(bool on);
    void SetColourPickingMode(bool on);
    void DrawCropLines(double x, double y, const EdgeRect &selection);
    void ZoomToFit(const EdgeRect &selection);

    // State.
    double m_zoom = 100;
    int32_t m_outputWidth = 0;
    int32_t m_outputHeight = 0;
    QColor m_canvasBackColour = QColor(0, 0, 0);
    int32_t m_canvasLeft = 0;
    int32_t m_canvasTop = 0;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    EdgeRect m_imageRect;
    EdgeRect m_cropRect;
    double m_cropStartX = 0;
    double m_cropStartY = 0;
    double m_dragStartX = 0;
    double m_dragStartY = 0;
    double m_dragDX = 0;
    double m_dragDY = 0;
    bool m_previewMode = false;
    bool m_cropMode = false;
    bool m_cropping = false;
    bool m_dragging = false;
    bool m_colourPicking = false;
    bool m_keepCentred = false;
    bool m_saving = false;
    QString m_imageFile;
    QString m_outputFile;
    bool m_fixedImageSize = false;
    float m_lastMouseX = 0;
    float m_lastMouseY = 0;
    qint64 m_lastRedrawTick = 0;
    int m_redrawCount = 0;

    QImage m_picture; // picImageOriginal: the loaded picture at its own size
    QImage m_preview; // what picPreview shows
    QImage m_output;  // the output surface, only while saving

    // Child controls.
    QGroupBox *fraBackground = nullptr;
    QPushButton *cmdSelectColour = nullptr;
    QPushButton *cmdPickColour = nullptr;
    QLabel *lblBackColour = nullptr;
    QGroupBox *fraFit = nullptr;
    QPushButton *cmdFitWidth = nullptr;
    QPushButton *cmdFitHeight = nullptr;
    QGroupBox *fraCrop = nullptr;
    QPushButton *cmdCrop = nullptr;
    QGroupBox *fraPreview = nullptr;
    QCheckBox *chkPreview = nullptr;
    QPushButton *cmdReset = nullptr;
    QGroupBox *fraZoom = nullptr;
    QLabel *lblZoom = nullptr;
    QSlider *sliderZoom = nullptr;
    QWidget *picPreview = nullptr;
};

} // namespace newscore
