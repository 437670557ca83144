#pragma once
// The picture editor window: the picture editing control over OK and Cancel,
// sized for the news database's fixed picture size. EditImage shows it
// modally on one picture file and, after OK, writes the edited picture (a
// bitmap of the output size) to the destination.
//
//   if (frmImageEditor::EditImage(chosen, temporaryBitmap)) ...
//
// The close box counts as Cancel; a turn of the mouse wheel zooms by 5 % of
// the current zoom.
#include <QDialog>
#include <QSize>

class QPushButton;

namespace newscore {
class uImageEditor;
}

namespace desk {

class frmImageEditor : public QDialog {
    Q_OBJECT
public:
    // The window's size in twips for a fixed picture size: twips per pixel x
    // the picture size + 3000 each way; half the screen, maximised, when that
    // is larger than the screen either way.
    struct Placement {
        int widthTwips = 0;
        int heightTwips = 0;
        bool maximised = false;
    };
    static Placement PlacementFor(double twipsPerPixelX, double twipsPerPixelY, int imageWidth, int imageHeight,
                                  int screenWidthTwips, int screenHeightTwips);

    // False, showing nothing, for a missing or empty picture or an empty
    // destination; false after Cancel or the close box (nothing written);
    // true once the edited picture was written.
    static bool EditImage(const QString &OriginalImageFilename, const QString &DestinationFile);

    explicit frmImageEditor(QWidget *parent = nullptr);
    ~frmImageEditor() override;

    newscore::uImageEditor *ctlEditor;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    bool Cancelled() const { return m_cancelled; }
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_Resize();
    // A wheel turn; a positive direction zooms in.
    void uHWndGrab_MouseWheel(int direction);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_cancelled = false;
};

} // namespace desk
