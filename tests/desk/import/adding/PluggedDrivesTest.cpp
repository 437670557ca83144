// Volumes plugged in while the wizard is shown, as the watcher of mounted
// volumes reports them from a volume list of the test's own.
#include "FilePageRun.h"

#include "frmMain/VolumeWatcher.h"
#include "wizard/uWizard.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using importwizardtest::FilePageRun;
using importwizardtest::fileNames;

TEST(ImportPluggedDrives, NewLocalVolumesAreScannedInOrderAndRemovedOnesDropTheirRows)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString media = run.folder() + "/media";
    run.wav("media/usb2/Second.wav");
    run.wav("media/usb/First.wav");
    run.wav("media/share/Remote.wav");
    run.wav("media/cdrom/Disc.wav");
    run.wav("media/usb/sub/Deeper.wav");
    const QString local = run.wav("Local.wav");

    QList<desk::MountedVolume> volumes = {{"/", "ext4", "/dev/sda1"}};
    int offers = 0;
    desk::VolumeWatcher watcher({[&] { return volumes; }, [] { return true; }, [] { return true; },
                                 [&](const QString &) { ++offers; }});
    watcher.Reset();
    // The test's folder stands for where the desktop mounts removable media.
    desk::VolumeWatcher::SetMediaFolders({media});
    struct MediaFoldersBack {
        ~MediaFoldersBack() { desk::VolumeWatcher::SetMediaFolders({}); }
    } back;

    // Opened on the source page: an arrival switches to the file page.
    run.display(0, {}, {}, [&](desk::frmImportAudio &wizard) {
        QObject::connect(&watcher, &desk::VolumeWatcher::VolumesChanged, &wizard,
                         &desk::frmImportAudio::HandleDeviceChange);
        wizard.optRipCD->setChecked(true);
        ASSERT_TRUE(wizard.AddFile(local));
        volumes += {{media + "/usb2", "vfat", "/dev/sdc1"},
                    {media + "/usb", "ext4", "/dev/sdb1"},
                    {media + "/share", "nfs", "server:/share"},
                    {media + "/cdrom", "iso9660", "/dev/sr0"}};
        watcher.Poll();
        EXPECT_TRUE(wizard.optImportFiles->isChecked());
        EXPECT_EQ(wizard.ctlWizard->CurrentPage(), wizard.ctlWizard->GetPage(2));
        EXPECT_EQ(fileNames(wizard), (QStringList{"Local.wav", "First.wav", "Deeper.wav", "Second.wav"}));

        volumes.removeIf([&](const desk::MountedVolume &v) { return v.mountPoint == media + "/usb"; });
        watcher.Poll();
        EXPECT_EQ(fileNames(wizard), (QStringList{"Local.wav", "Second.wav"}));
    });
    // The main window's own question waits while the wizard is shown.
    EXPECT_EQ(offers, 0);
}

} // namespace
