#include "frmImageEditor.h"

#include "forms/ModalShow.h"
#include "startup/NewsProgram.h"

#include "errors/ErrorReporting.h"
#include "newscore/EngineError.h"
#include "newscore/controls/pictures/uImageEditor.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace desk {

namespace {

double twipsPerPixel(const QWidget *widget)
{
    return 1440.0 / (widget ? widget->logicalDpiX() : 96.0);
}

} // namespace

frmImageEditor::Placement frmImageEditor::PlacementFor(double twipsPerPixelX, double twipsPerPixelY, int imageWidth,
                                                       int imageHeight, int screenWidthTwips, int screenHeightTwips)
{
    Placement placement;
    placement.widthTwips = int(twipsPerPixelX * imageWidth + 3000);
    placement.heightTwips = int(twipsPerPixelY * imageHeight + 3000);
    if (placement.widthTwips > screenWidthTwips || placement.heightTwips > screenHeightTwips) {
        placement.widthTwips = screenWidthTwips / 2;
        placement.heightTwips = screenHeightTwips / 2;
        placement.maximised = true;
    }
    return placement;
}

frmImageEditor::frmImageEditor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageEditor"));
    setWindowTitle(QStringLiteral("Image Editor"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
    ctlEditor = new newscore::uImageEditor(this);
    ctlEditor->setObjectName(QStringLiteral("ctlEditor"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {cmdOK, cmdCancel}) {
        button->setAutoDefault(false);
        button->resize(ql::twips(this, 1215), ql::twips(this, 375));
    }
    cmdOK->setDefault(true);
    setMinimumSize(ql::twips(this, 5000), ql::twips(this, 7470));
    connect(cmdOK, &QPushButton::clicked, this, &frmImageEditor::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImageEditor::cmdCancel_Click);
    // Wheel turns anywhere over the window zoom the picture.
    ctlEditor->installEventFilter(this);
    for (QWidget *child : ctlEditor->findChildren<QWidget *>())
        child->installEventFilter(this);
}

frmImageEditor::~frmImageEditor() = default;

bool frmImageEditor::EditImage(const QString &OriginalImageFilename, const QString &DestinationFile)
{
    if (ql::fileSystemUtility().FileLength(OriginalImageFilename) <= 0 || DestinationFile.isEmpty())
        return false;
    const auto db = newsProgram().NewsDB;
    const newscore::cNewsDBSettings *settings = db ? db->Settings() : nullptr;
    if (!settings)
        return false;
    auto window = std::make_unique<frmImageEditor>(ql::mainForm());
    window->m_cancelled = false;

    const double tppX = twipsPerPixel(window.get());
    const QScreen *screen = window->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const Placement placement =
        PlacementFor(tppX, tppX, settings->ImageWidth(), settings->ImageHeight(), int(screenSize.width() * tppX),
                     int(screenSize.height() * tppX));
    window->resize(std::max(window->minimumWidth(), ql::twips(window.get(), placement.widthTwips)),
                   std::max(window->minimumHeight(), ql::twips(window.get(), placement.heightTwips)));
    if (placement.maximised)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);

    newscore::uImageEditor &editor = *window->ctlEditor;
    editor.setFixedImageSize(settings->FixedImageSize());
    editor.SetOutputSize(settings->ImageWidth(), settings->ImageHeight());
    editor.setCanvasBackColour(ql::oleColourToQColor(settings->ImageBackColour()));
    editor.setOutputFile(DestinationFile);
    try {
        editor.LoadImage(OriginalImageFilename);
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("loading the picture"), error.Description(), false);
        return false;
    }

    window->setWindowModality(Qt::ApplicationModal);
    ShowModal(*window);
    if (window->m_cancelled)
        return false;
    try {
        editor.Save();
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("saving the edited picture"), error.Description(), false);
        return false;
    }
    return true;
}

void frmImageEditor::cmdOK_Click()
{
    m_cancelled = false;
    accept();
}

void frmImageEditor::cmdCancel_Click()
{
    m_cancelled = true;
    reject();
}

void frmImageEditor::closeEvent(QCloseEvent *event)
{
    // The close box is Cancel.
    cmdCancel_Click();
    event->accept();
}

void frmImageEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmImageEditor::Form_Resize()
{
    const int margin = ql::twips(this, 180);
    cmdCancel->move(width() - margin - cmdCancel->width(), height() - margin - cmdCancel->height());
    cmdOK->move(cmdCancel->x() - ql::twips(this, 60) - cmdOK->width(), cmdCancel->y());
    ctlEditor->setGeometry(0, 0, std::max(0, frameGeometry().width() - ql::twips(this, 220)),
                           std::max(0, cmdOK->y() - ql::twips(this, 120)));
}

void frmImageEditor::uHWndGrab_MouseWheel(int direction)
{
    const double zoom = ctlEditor->Zoom();
    const double step = zoom * 0.05;
    double wanted = direction <= 0 ? zoom - step : zoom + step;
    ctlEditor->ZoomAroundImageCentre(wanted);
    ctlEditor->Redraw();
}

bool frmImageEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        const int angle = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (angle != 0) {
            uHWndGrab_MouseWheel(angle);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace desk
