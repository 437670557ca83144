// The effect dialog's time-stretch frame with the default presets, one of
// them chosen with the pitch kept, so the caution shows, and the frames of
// the other effects with the most text, on a real X server.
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
    QString name;
    bool saved = true;
    desk::setModalShower([&](QDialog &dialog) {
        auto &form = static_cast<desk::frmVelourEditTransform &>(dialog);
        form.show();
        if (name == QLatin1String("velouredit-transform")) {
            form.listStretchPresets->setCurrentRow(1);
            form.chkTimeStretchPreservePitch->setChecked(true);
        }
        saved = testsupport::saveWindowPicture(&form, folder, name) && saved;
        form.cmdCancel->click();
        return form.result();
    });
    constexpr int32_t face = static_cast<int32_t>(0x8000000F);
    name = QStringLiteral("velouredit-transform");
    float length = 32.5f;
    bool pitch = true;
    desk::frmVelourEditTransform::Stretch(31.25f, length, pitch, face);
    name = QStringLiteral("velouredit-transform-silence");
    int32_t threshold = 60, attack = 250, release = 500;
    desk::frmVelourEditTransform::DeleteSilence(threshold, attack, release, face);
    name = QStringLiteral("velouredit-transform-flanger");
    int32_t mix = 50, repeat = 40, rate = 10, depth = 70, sweep = 30;
    desk::frmVelourEditTransform::Flanger(mix, repeat, rate, depth, sweep, false, face);
    name = QStringLiteral("velouredit-transform-normalise");
    int32_t level = 98;
    bool bias = true;
    desk::frmVelourEditTransform::Normalise(level, bias, face);
    return saved ? 0 : 1;
}
