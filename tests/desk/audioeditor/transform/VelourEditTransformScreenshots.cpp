// The effect dialog's time-stretch frame with the default presets, one of
// them chosen with the pitch kept, so the caution shows, on a real X server.
#include "audioeditor/frmVelourEditTransform.h"
#include "forms/ModalShow.h"

#include "WindowPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    bool saved = false;
    desk::setModalShower([&](QDialog &dialog) {
        auto &form = static_cast<desk::frmVelourEditTransform &>(dialog);
        form.show();
        form.listStretchPresets->setCurrentRow(1);
        form.chkTimeStretchPreservePitch->setChecked(true);
        saved = testsupport::saveWindowPicture(&form, folder, QStringLiteral("velouredit-transform"));
        form.cmdCancel->click();
        return form.result();
    });
    float length = 32.5f;
    bool pitch = true;
    desk::frmVelourEditTransform::Stretch(31.25f, length, pitch, static_cast<int32_t>(0x8000000F));
    return saved ? 0 : 1;
}
