// Drives plugged in while the program runs: lists of mounted volumes handed
// to the watcher as a table, then the main window's offer with its switches,
// the import wizard busy or missing, and Yes opening the wizard on the drive.
#include "KelvaneRun.h"

#include "forms/Form.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/VolumeWatcher.h"
#include "interfaces/IfrmImportAudio.h"
#include "interfaces/WindowKinds.h"

#include "setup/cSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using desk::MountedVolume;
using desk::VolumeWatcher;
using namespace kelvanetest;

namespace {

// Each volume is given as mount point, file system type and device. These two are the disks
// mounted from the start.
const MountedVolume kRoot{QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/sda2")};
const MountedVolume kBoot{QStringLiteral("/boot/efi"), QStringLiteral("vfat"), QStringLiteral("/dev/sda1")};
// This account's removable media, where the desktop mounts them.
const QString kMedia = QStringLiteral("/media/") + VolumeWatcher::ThisAccount();
const MountedVolume kStick{kMedia + QStringLiteral("/STICK"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1")};
// B stands on sdc1 and A on sdc2, so device order and mount point order disagree. An offer for A
// therefore shows that the mount point decides which comes first.
const MountedVolume kStickB{kMedia + QStringLiteral("/B-SIDE"), QStringLiteral("exfat"), QStringLiteral("/dev/sdc1")};
const MountedVolume kStickA{kMedia + QStringLiteral("/A-SIDE"), QStringLiteral("ntfs"), QStringLiteral("/dev/sdc2")};
// Gives /run/media/<account>/CARD, the other place where a person's own media may appear.
const MountedVolume kRunStick{QStringLiteral("/run") + kMedia + QStringLiteral("/CARD"), QStringLiteral("exfat"),
                              QStringLiteral("/dev/mmcblk0p1")};
// What others mount: a chroot's bind mount of a disk, a colleague's stick,
// a memory file system under the media folder.
const MountedVolume kBind{QStringLiteral("/srv/chroot/bookworm/home"), QStringLiteral("ext4"), QStringLiteral("/dev/sda2")};
// Differs from kStick in nothing that matters except the account folder, so only the path can rule
// it out.
const MountedVolume kTheirs{QStringLiteral("/media/zz-colleague/STICK"), QStringLiteral("vfat"), QStringLiteral("/dev/sdd1")};
// Lies in this account's own media folder, so the path alone would let it through; the file system
// type or the device has to rule it out.
const MountedVolume kMediaTmp{kMedia + QStringLiteral("/scratch"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs")};
const MountedVolume kNfs{QStringLiteral("/mnt/archive"), QStringLiteral("nfs4"), QStringLiteral("store:/archive")};
const MountedVolume kSmb{QStringLiteral("/mnt/share"), QStringLiteral("cifs"), QStringLiteral("//store/share")};
const MountedVolume kSshfs{QStringLiteral("/mnt/remote"), QStringLiteral("fuse.sshfs"), QStringLiteral("anna@store:")};
// Both discs sit in the account's media folder on a real device, so a check of the path alone
// would offer them as well.
const MountedVolume kCd{kMedia + QStringLiteral("/AUDIO_CD"), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0")};
const MountedVolume kDvd{kMedia + QStringLiteral("/DVD"), QStringLiteral("udf"), QStringLiteral("/dev/sr0")};
const MountedVolume kSnap{QStringLiteral("/snap/core/1"), QStringLiteral("squashfs"), QStringLiteral("/dev/loop3")};
const MountedVolume kTmp{QStringLiteral("/run/user/1000"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs")};

// Each row starts from the same two disks, changes the list once and looks twice. At most one
// offer may come out of a row, even when two sticks arrive together.
TEST(VolumeWatcher, NewVolumesMakeOneOfferForTheFirstAndTheRestAreSkipped)
{
    struct Case {
        const char *what;
        QList<MountedVolume> after;
        bool enabled;
        bool busy;
        QStringList offers;
    };
    const QList<MountedVolume> before = {kRoot, kBoot};
    const QList<Case> cases = {
        {"a USB stick", {kRoot, kBoot, kStick}, true, false, {kStick.mountPoint}},
        {"two new volumes, the lower mount point first",
         {kRoot, kStickB, kBoot, kStickA},
         true,
         false,
         {kStickA.mountPoint}},
        {"nothing new", {kRoot, kBoot}, true, false, {}},
        {"a volume gone", {kRoot}, true, false, {}},
        {"network file systems", {kRoot, kBoot, kNfs, kSmb, kSshfs}, true, false, {}},
        {"a CD and a DVD", {kRoot, kBoot, kCd, kDvd}, true, false, {}},
        {"a system image and a memory file system", {kRoot, kBoot, kSnap, kTmp}, true, false, {}},
        {"a network share beside a stick", {kRoot, kBoot, kNfs, kStick}, true, false, {kStick.mountPoint}},
        {"a card where some desktops mount it", {kRoot, kBoot, kRunStick}, true, false, {kRunStick.mountPoint}},
        {"a bind mount, another account's stick, a memory file system",
         {kRoot, kBoot, kBind, kTheirs, kMediaTmp},
         true,
         false,
         {}},
        {"offers switched off", {kRoot, kBoot, kStick}, false, false, {}},
        {"the import wizard shown", {kRoot, kBoot, kStick}, true, true, {}},
    };
    for (const Case &c : cases) {
        QList<MountedVolume> mounted = before;
        QStringList offers;
        // The callbacks go by position: the mounted volumes, whether offers are on, whether the
        // wizard is busy, and what to do with an offer. The list is captured by reference, so
        // assigning to it later is what plugs a drive in or pulls it out.
        VolumeWatcher watcher({[&mounted] { return mounted; }, [&c] { return c.enabled; }, [&c] { return c.busy; },
                               [&offers](const QString &mountPoint) { offers << mountPoint; }});
        // Takes the present list as the starting point, so it has to run before the new volumes
        // are put in.
        watcher.Reset();
        mounted = c.after;
        watcher.Poll();
        EXPECT_EQ(offers, c.offers) << c.what;
        // The same volumes at the next look make no second offer, whether
        // the first was made or not.
        watcher.Poll();
        EXPECT_EQ(offers, c.offers) << c.what << " (second look)";
    }
}

// Being switched off silences the VolumesChanged signal as well as the offer. The stick comes and
// goes unheard; once the switch is on, the same stick arriving makes one offer and one signal.
TEST(VolumeWatcher, SwitchedOffNoRoadHearsOfAChange)
{
    QList<MountedVolume> mounted = {kRoot};
    bool enabled = false;
    int offers = 0;
    QStringList told;
    VolumeWatcher watcher({[&mounted] { return mounted; }, [&enabled] { return enabled; }, [] { return false; },
                           [&offers](const QString &) { ++offers; }});
    QObject::connect(&watcher, &VolumeWatcher::VolumesChanged,
                     [&told](int, const QStringList &points) { told << points; });
    watcher.Reset();
    mounted = {kRoot, kStick};
    watcher.Poll();
    // The stick is taken out again before the switch goes on, so that the later look finds a real
    // arrival and not a drive that was there all along.
    mounted = {kRoot};
    watcher.Poll();
    EXPECT_EQ(offers, 0);
    EXPECT_TRUE(told.isEmpty()) << "the import wizard's list heard of it";
    enabled = true;
    mounted = {kRoot, kStick};
    watcher.Poll();
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(told, QStringList{kStick.mountPoint});
}

TEST(VolumeWatcher, AMemoryFileSystemOrABindMountMadeMeanwhileIsNoArrival)
{
    // Ordinary accounts may not mount, so the test is skipped for them and does not fail.
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    // This thread's own mounts, so nobody else sees them.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of the test's own";
    QTemporaryDir dir;
    // mount() wants the path as bytes in the file system's encoding, and the arrays must live
    // until the unmounting at the end.
    const QByteArray memory = QFile::encodeName(dir.filePath("memory"));
    const QByteArray bound = QFile::encodeName(dir.filePath("bound"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("memory")) && QDir().mkpath(dir.filePath("bound")));
    const QList<MountedVolume> before = VolumeWatcher::SystemVolumes();
    ASSERT_EQ(mount("tmpfs", memory.constData(), "tmpfs", 0, "size=1m"), 0);
    // Shows the root file system a second time under another path. For a bind mount the kernel
    // ignores the type, hence the null.
    ASSERT_EQ(mount("/", bound.constData(), nullptr, MS_BIND, nullptr), 0);
    const QList<MountedVolume> after = VolumeWatcher::SystemVolumes();
    // Without this check the next one could pass merely because SystemVolumes never saw the two
    // mounts.
    EXPECT_GT(after.size(), before.size()) << "the mounts are seen";
    EXPECT_TRUE(VolumeWatcher::Arrived(before, after).isEmpty()) << VolumeWatcher::Arrived(before, after).join(' ').toStdString();
    // Both mounts must be gone before dir is destroyed, since QTemporaryDir deletes everything
    // beneath it and "bound" shows the whole root file system. After the bind mount use EXPECT and
    // not ASSERT: a failed ASSERT returns at once and would skip these lines. MNT_DETACH takes the
    // mount out of the tree even if it is in use.
    umount2(bound.constData(), MNT_DETACH);
    umount2(memory.constData(), MNT_DETACH);
}

// The fifth callback, left out in the tests above, tells whether the person is typing. An arrival
// seen meanwhile is kept and offered at the first look after the typing stops, although by then
// the stick is no longer new to the list.
TEST(VolumeWatcher, WhileThePersonTypesTheOfferWaitsForAPause)
{
    QList<MountedVolume> mounted = {kRoot};
    bool typing = true;
    QStringList offers;
    VolumeWatcher watcher({[&mounted] { return mounted; }, [] { return true; }, [] { return false; },
                           [&offers](const QString &mountPoint) { offers << mountPoint; }, [&typing] { return typing; }});
    watcher.Reset();
    mounted = {kRoot, kStick};
    watcher.Poll();
    // A second look while still typing must neither ask nor forget the waiting stick.
    watcher.Poll();
    EXPECT_TRUE(offers.isEmpty()) << "asked while typing";
    typing = false;
    watcher.Poll();
    EXPECT_EQ(offers, QStringList{kStick.mountPoint});
    watcher.Poll();
    EXPECT_EQ(offers.size(), 1) << "asked once";
    // A stick pulled out while the person typed is not asked about.
    typing = true;
    // kStickB arrives during the typing and is gone before the next look, so the count stays at
    // the one offer made for kStick.
    mounted = {kRoot, kStick, kStickB};
    watcher.Poll();
    mounted = {kRoot, kStick};
    typing = false;
    watcher.Poll();
    EXPECT_EQ(offers.size(), 1);
}

TEST(VolumeWatcher, AKeyPressedAnywhereCountsAsTypingForTwoSeconds)
{
    // The answer is not used: keys sent by earlier tests may still count, as the state is shared
    // by the whole process.
    VolumeWatcher::TypingNow();
    QWidget window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers the key before it returns, so the check below falls well within the two
    // seconds. The window need not be shown or have the focus.
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_TRUE(VolumeWatcher::TypingNow());
}

TEST(VolumeWatcher, APluggedInAgainStickIsOfferedAgain)
{
    QList<MountedVolume> mounted = {kRoot};
    int offers = 0;
    VolumeWatcher watcher({[&mounted] { return mounted; }, [] { return true; }, [] { return false; },
                           [&offers](const QString &) { ++offers; }});
    // The interval is far longer than the test takes, so only the Poll calls below make the
    // watcher look.
    watcher.Start(60000);
    EXPECT_TRUE(watcher.Running());
    // In, out, in again: the first and third steps each make an offer, which gives 2. The step
    // without the stick needs its own look, or the watcher would see no change between the other
    // two.
    for (const auto &step :
         {QList<MountedVolume>{kRoot, kStick}, QList<MountedVolume>{kRoot}, QList<MountedVolume>{kRoot, kStick}}) {
        mounted = step;
        watcher.Poll();
    }
    EXPECT_EQ(offers, 2);
    watcher.Stop();
    EXPECT_FALSE(watcher.Running());
}

// An import wizard that records how it was shown.
class TestImportWizard : public QWidget, public desk::Form, public desk::IfrmImportAudio {
public:
    // Form is handed the widget part of this same object. Bases are built in the order they are
    // declared, so QWidget has to stay ahead of Form in the list.
    TestImportWizard()
        : Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QString::fromLatin1(desk::WindowKinds::frmImportAudio));
    }
    int32_t DisplayWizard(QWidget *, int32_t type, const QString &firstCart, const QStringList &files,
                          const QString &path, int32_t flags) override
    {
        // Joins the arguments into one line for comparing. Type 2 with no cart, no files, a path
        // and flags 1 gives "2|||path|1".
        shown << QStringLiteral("%1|%2|%3|%4|%5").arg(type).arg(firstCart, files.join(u';'), path).arg(flags);
        return 0;
    }
    // Tells the program whether the wizard is in use; a test sets the flag directly.
    bool Active() const override { return active; }
    bool active = false;
    // Static because the catalogue's factory makes the window and the test holds no pointer to it.
    // It outlives each window, so TearDown has to empty it.
    inline static QStringList shown;
};

const QString kQuestion =
    QStringLiteral("A new device has been plugged in, would you like to import any Audio Files from it?");

class NewDriveOffer : public ::testing::Test {
protected:
    // Other windows are unloaded first, while the main window still runs; run.stop() then deals
    // with that one. The catalogue and the record of shown wizards are shared by the whole
    // process, so they are emptied to keep one test's wizard out of the next.
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get())
                form->Unload(desk::vbFormCode);
        run.stop();
        desk::windowCatalogue().Clear();
        TestImportWizard::shown.clear();
    }
    // Starts the main window with the switches, then plugs in the stick
    // and has the watcher look once; the question gets `reply`.
    void plugInStick(QStringList switches = {}, bool settingOn = true, int reply = services::vbNo)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(run.firstRun(switches)) << run.trace().toStdString();
        // Forgets what was asked during the start, so that prompts() holds only what follows. The
        // reply has to be set before the look, because the question is asked within Poll.
        run.answerer().clear();
        run.answerer().answer(reply);
        desk::newsProgram().ProgramSettings->DetectDeviceInsertion = settingOn;
        VolumeWatcher *watcher = run.window->DeviceWatcher();
        // The test's list replaces the machine's real drives before Reset, so the starting point
        // is kRoot alone and the stick added afterwards is the one arrival.
        watcher->setVolumeSource([this] { return mounted; });
        watcher->Reset();
        mounted << kStick;
        // The person has stopped typing (keys of the logon, or of a test
        // before, make the offer wait).
        ASSERT_TRUE(QTest::qWaitFor([] { return !VolumeWatcher::TypingNow(); }, 3000));
        watcher->Poll();
    }
    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }

    // Declared before run and so destroyed after it, because the volume source given to the main
    // window's watcher reads this list.
    QList<MountedVolume> mounted = {kRoot};
    KelvaneRun run;
};

TEST_F(NewDriveOffer, YesOpensTheImportWizardOnTheDrive)
{
    // Registered before the main window starts. Yes then has a wizard to open; without this entry
    // the program says that it is not available.
    desk::windowCatalogue().Register(desk::WindowKinds::frmImportAudio,
                                     [](QWidget *) -> desk::Form * { return new TestImportWizard; });
    plugInStick({}, true, services::vbYes);
    ASSERT_EQ(prompts(), QStringList{kQuestion});
    EXPECT_EQ(run.answerer().shown(QStringLiteral("msgbox")).first().style,
              int(services::vbYesNo | services::vbQuestion));
    // Type 2, no cart, no files, the stick's mount point as the path, and flags 1. One entry also
    // means the wizard was opened once.
    EXPECT_EQ(TestImportWizard::shown, QStringList{QStringLiteral("2|||%1|1").arg(kStick.mountPoint)});
}

TEST_F(NewDriveOffer, WithoutTheWizardYesSaysItIsNotAvailableAndNoDoesNothing)
{
    plugInStick({}, true, services::vbYes);
    // The brackets around the list are needed, since the macro would otherwise split its arguments
    // at the comma inside the braces.
    EXPECT_EQ(
        prompts(),
        (QStringList{kQuestion, QStringLiteral("The audio import wizard is not available in this version yet.")}));
    run.answerer().clear();
    run.answerer().answer(int(services::vbNo));
    // kStick stays mounted while the second stick arrives, so a single question shows both that No
    // adds no message and that the first stick is not asked about again.
    mounted << kStickA;
    run.window->DeviceWatcher()->Poll();
    EXPECT_EQ(prompts(), QStringList{kQuestion});
}

TEST_F(NewDriveOffer, NothingIsAskedWithTheNoDeviceDetectionSwitch)
{
    // The setting stays on by default here, so the switch alone must keep the question away.
    plugInStick({QStringLiteral("/NoDeviceDetection")});
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(NewDriveOffer, NothingIsAskedWithTheSettingOff)
{
    // The reverse case: no switch is given, and the setting alone must be enough.
    plugInStick({}, false);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(NewDriveOffer, NothingIsAskedWhileTheImportWizardIsShown)
{
    desk::windowCatalogue().Register(desk::WindowKinds::frmImportAudio,
                                     [](QWidget *) -> desk::Form * { return new TestImportWizard; });
    (new TestImportWizard)->active = true;
    // The stick arrives as in the other tests, but a wizard marked active exists already, so
    // neither a question nor a second wizard may appear.
    plugInStick();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(TestImportWizard::shown.isEmpty());
}

} // namespace
