#pragma once
// The picture editor's fixture: an editor shown with a preview of a chosen
// size, an output size, and pictures made in a temporary folder; the pointer
// driven on the preview as a person drives it.

#include "PictureTestSupport.h"

#include "newscore/controls/pictures/uImageEditor.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

class uImageEditorTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The preview takes 1440 twips of the width (the buttons' column and its
    // margin) and 600 of the height (the slider and margins).
    void show(int previewWidth, int previewHeight, int outputWidth, int outputHeight)
    {
        editor.SetOutputSize(outputWidth, outputHeight);
        editor.resize(previewWidth + picturetests::pixelsOf(1440), previewHeight + picturetests::pixelsOf(600));
        editor.show();
        ASSERT_EQ(editor.Preview()->size(), QSize(previewWidth, previewHeight));
    }
    QString load(const QString &name, int width, int height, const QColor &colour = QColor(40, 160, 60))
    {
        const QString path = picturetests::writePicture(folder, name, width, height, colour);
        EXPECT_TRUE(editor.LoadImage(path));
        // What the host's showing of the window would render.
        editor.Redraw(editor.KeepCentred());
        return path;
    }
    QWidget *child(const char *name) { return editor.findChild<QWidget *>(QLatin1String(name)); }
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton); }

    // The preview's pointer events go straight to it, at fractional positions
    // and without the moves a window system would add between them.
    void pointer(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, editor.Preview()->mapToGlobal(at), button, held, {});
        QCoreApplication::sendEvent(editor.Preview(), &event);
    }
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        pointer(QEvent::MouseButtonPress, at, button, button);
    }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        pointer(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void move(QPointF at, Qt::MouseButtons held = Qt::LeftButton)
    {
        pointer(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void drag(QPointF from, QPointF to)
    {
        press(from);
        move(to);
        release(to);
    }

    QTemporaryDir folder;
    newscore::uImageEditor editor;
};
