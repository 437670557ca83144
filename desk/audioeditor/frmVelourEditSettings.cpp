// Settings (devices, temporary folder, options) and the four display
// properties.
#include "frmVelourEdit.h"

#include "run/ProgramObjects.h"

#include "files/DiskSpace.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

namespace desk {

namespace {

// Applies the program's settings to the editing surface, the preview player and the window's
// controls, and switches the parts of the window that can be shown or hidden. LoadSettings works
// from what is configured and falls back to defaults when the settings or the store are absent. A
// temporary folder given through SetTempLocationOverride takes precedence over the configured one.
// The display setters keep their flag, the visible panels and the matching toolbar button in step,
// then lay the window out again.
constexpr double kTempFreeBytes = 786432000.0;

// Returns a reference to a function-local static, so one check serves every window and
// setDiskSpaceCheck can replace it by assignment.
frmVelourEdit::DiskSpaceCheck &diskSpaceCheck()
{
    static frmVelourEdit::DiskSpaceCheck check = [](const QString &path, double bytes, bool silent) {
        return qlGeneral::CheckDiskSpace(path, bytes, silent);
    };
    return check;
}

// Gives null when there is no store, so callers test the result before using it.
std::shared_ptr<audiostore::DarirarerSettings> wallSettings()
{
    const auto &store = programObjects().DuzoRazAudio;
    return store ? store->DarirarerSettings() : nullptr;
}

} // namespace

void frmVelourEdit::setDiskSpaceCheck(DiskSpaceCheck check)
{
    // An empty argument brings back the standard check. The stored function is thus never empty,
    // and callers can call it without testing.
    diskSpaceCheck() = check ? std::move(check) : [](const QString &path, double bytes, bool silent) {
        return qlGeneral::CheckDiskSpace(path, bytes, silent);
    };
}

void frmVelourEdit::LoadSettings()
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:LoadSettings"), 10);
    QFont plain = hovScanAudio->font();
    plain.setUnderline(false);
    hovScanAudio->setFont(plain);

    const auto &settings = programObjects().AudioSettings;
    // Device 0 is used when no settings are available.
    const int32_t first = settings ? settings->EditorDevice(1) : 0;
    const int32_t second = settings ? settings->EditorDevice(2) : 0;
    qlGeneral::WriteTrace(QStringLiteral("Settings Devices to %1, %2").arg(first).arg(second), -1);
    ctlEditor->Device(1).setDeviceNumber(first);
    ctlEditor->Device(2).setDeviceNumber(second);

    qlGeneral::WriteTrace(QStringLiteral("Disabling Mouse Marker Events"), -1);
    ctlEditor->setMouseMarkerEvents(false);

    // An override set earlier leaves the surface's folder alone, however often the settings are
    // loaded.
    if (mstrTempLocationOverride.isEmpty()) {
        QString folder = settings ? settings->TempFolder() : QString();
        if (folder.isEmpty())
            folder = QDir::tempPath();
        qlGeneral::WriteTrace(QStringLiteral("Setting Temporary Directory to ") + folder, -1);
        ctlEditor->setTempFolder(folder + QLatin1Char('/'));
        // The result is not used, so loading goes on whatever the check finds. The amount passed
        // is 750 times 1024 times 1024 bytes.
        diskSpaceCheck()(folder, kTempFreeBytes, false);
    }

    qlGeneral::WriteTrace(QStringLiteral("Setting Transform Parameters"), -1);
    ctlEditor->Transforms().setProcessOption(true);
    ctlEditor->Transforms().setQuality(3);
    // The preview player shares the surface's second device.
    ctlVelourPlayer->setDevice(second);

    const auto wall = wallSettings();
    // Extended timings are on unless the settings ask for a single list file, and so also on when
    // there are no settings.
    mbExtendedTimings = !(wall && wall->SingleListFile());
    mbShowWebSearchButtons = true;
    for (int i = 1; i <= 3; ++i)
        cmdGoogleDesc[size_t(i)]->setVisible(true);
    cmdImageSearch->setVisible(true);
    if (wall && !wall->ISRCSearchURL().isEmpty()) {
        cmdISRCLookup->setVisible(true);
        cmdISRCLookup->setEnabled(true);
    }
    AudioButton(QStringLiteral("timestretch"))->setVisible(wall && wall->UseTimeStretch());
    fraCommandCover->setVisible(!mbExtendedTimings);
    // Raised above its siblings, because it can only hide the controls beneath it by lying on top
    // of them.
    if (!mbExtendedTimings)
        fraCommandCover->raise();
    // Index 3 in the timing arrays is the intro mid, which exists only with extended timings.
    for (QWidget *control : {static_cast<QWidget *>(hovSetIntroMid), static_cast<QWidget *>(mtxtTiming[3]),
                             static_cast<QWidget *>(hovTimingPlay[3]), static_cast<QWidget *>(hovTimingNudgeLeft[3]),
                             static_cast<QWidget *>(hovTimingNudgeRight[3])})
        control->setVisible(mbExtendedTimings);
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:LoadSettings"), 10);
}

// An empty path is ignored, so an override cannot be taken back this way. The returned value is
// empty in both cases and tells the caller nothing.
QVariant frmVelourEdit::SetTempLocationOverride(const QString &TempPath)
{
    if (TempPath.isEmpty())
        return {};
    // The folder is created first, so that it exists when its free space is checked.
    QDir().mkpath(TempPath);
    diskSpaceCheck()(TempPath, kTempFreeBytes, false);
    ctlEditor->setTempFolder(TempPath + QLatin1Char('/'));
    mstrTempLocationOverride = TempPath;
    return {};
}

void frmVelourEdit::setDisplayDescriptions(bool show)
{
    mbDisplayDescriptions = show;
    fraTitles->setVisible(show);
    fraContentType->setVisible(show);
    pnlCustomColours->setVisible(show);
    MainButton(QStringLiteral("descriptions"))->setChecked(show);
    // The choice is remembered for a logged-on user; without one it holds for this window only.
    if (const auto user = loggedOnUser())
        user->Preferences().SetValue(QStringLiteral("EditorDisplayDescriptions"), show, true);
    // Comes last, so the layout sees which panels are now visible.
    picGeneral_Resize();
}

void frmVelourEdit::setDisplayTimings(bool show)
{
    mbDisplayTimings = show;
    picTimingButtons->setVisible(show);
    picPlaySections->setVisible(show);
    MainButton(QStringLiteral("timing"))->setChecked(show);
    if (const auto user = loggedOnUser())
        user->Preferences().SetValue(QStringLiteral("EditorDisplayTimings"), show, true);
    picAudioDisplay_Resize();
}

// Hides only the toolbar button and leaves an open descriptions panel alone. SetupEditor also
// reads the flag to decide whether the surface gets timing markers.
void frmVelourEdit::setAllowEditInformation(bool allow)
{
    mbAllowEditInformation = allow;
    MainButton(QStringLiteral("descriptions"))->setVisible(allow);
}

// Switches between editing a cart and editing a plain file. The flag also decides which way
// SaveItem saves.
void frmVelourEdit::setStandaloneMode(bool standalone)
{
    mbStandaloneMode = standalone;
    if (standalone)
        UpdateCaption();
    picNavigation->setVisible(!standalone);
    pnlCartNumber->setVisible(!standalone);
    pnlPictures->setVisible(!standalone);
    Form_Resize();
    for (const char *key : {"edit", "editsep", "cartnumbersep", "import", "exporttransport", "delete", "deletesep"})
        MainButton(QString::fromLatin1(key))->setVisible(!standalone);
    // The opposite of the list above: these commands work on files and appear only without a cart.
    for (const char *key : {"new", "opensep", "open", "saveas"})
        MainButton(QString::fromLatin1(key))->setVisible(standalone);
    for (const char *key : {"copytocart#menu", "copytocartsep#menu", "pastecart#menu", "mixpastecart#menu"})
        if (QAction *entry = AudioButton(QString::fromLatin1(key)))
            entry->setVisible(!standalone);
    AudioButton(QStringLiteral("exportsectiontohditem"))->setVisible(!standalone);
    AudioButton(QStringLiteral("exportsectiontopad"))->setVisible(!standalone);
    Form_Resize();
}

} // namespace desk
