// Shows each small common window on a real X server (Xvfb) and saves a
// picture of it as <folder>/<window name>.png, for a person to look at.
//   xvfb-run -a common_window_screenshots <folder>

#include "TestEnvironment.h"
#include "WindowPicture.h"
#include "WindowDriver.h"
#include "icons/CategoryIcons.h"
#include "services/Clock.h"
#include "config/RegistryUtility.h"
#include "widgets/windows/GoodInputBox.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/frmAbout.h"
#include "widgets/windows/frmDatePicker.h"
#include "widgets/windows/frmGoodInputBox.h"
#include "widgets/windows/frmPrintPreview.h"
#include "widgets/windows/frmProgress.h"
#include "widgets/windows/frmSelectCategory.h"
#include "widgets/windows/frmZipStatus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

using testwindows::whenShown;

// Set in main before the first picture is taken. The temporary RTF document is written here too.
QString g_folder;
int g_failures = 0;

// A failed picture is only counted, so the remaining windows are still shown and saved; main turns
// the count into the exit code.
void save(QWidget *window, const QString &name)
{
    if (!testsupport::saveWindowPicture(window, g_folder, name))
        ++g_failures;
}

// The least a host can offer the category chooser: no main window, window notices ignored, keys
// handed back unchanged, and icons copied from a list that main builds.
class ScreenshotHost : public ql::MainWindowServices {
public:
    explicit ScreenshotHost(const ql::ImageList &icons) : m_icons(icons) {}
    QWidget *MainForm() const override { return nullptr; }
    void WindowOpened(const QString &, QWidget *) override {}
    void WindowClosed(QWidget *) override {}
    void UpdateWindowCaption(const QString &, QWidget *) override {}
    int16_t ProcessGlobalKey(int16_t key, int16_t, const QString &, bool, bool) override { return key; }
    void AddToMRUWebsites(int32_t &) override {}
    bool CopyCategoryIcons(ql::ImageList &target) const override { return ql::CopyCategoryIcons(m_icons, target); }

private:
    // Not owned: the list in main must stay alive for as long as this host is installed.
    const ql::ImageList &m_icons;
};

} // namespace

// Takes the windows one after another. Those that stay open on their own are shown, saved and
// unloaded directly. Those that block their caller need a whenShown callback registered
// beforehand, which saves the picture and then clicks Cancel so that the call returns.
int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is created, so this comes first.
    QApplication app(argc, argv);
    g_folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    // A fixed time keeps pictures that depend on the clock the same from run to run.
    services::installClock(std::make_shared<services::FakeClock>(
        QDateTime(QDate(2026, 12, 17), QTime(14, 30), Qt::UTC)));

    {
        // Local to its block, so this window is gone before the next one is made.
        ql::frmProgress progress;
        progress.setShowCancel(true);
        progress.SetWindowCaption(QStringLiteral("Scanning Audio"));
        progress.SetCurrentTaskCaption(QStringLiteral("Peaks of 00412 Mayor on the bypass"));
        progress.SetProgress(65);
        progress.show();
        save(&progress, QStringLiteral("frmProgress"));
        progress.Unload();
    }
    {
        // This points to a shared window that the code here does not own, so it is unloaded at the
        // end and not deleted.
        ql::frmZipStatus *zip = ql::zipStatus();
        zip->setWindowTitle(QStringLiteral("Zipping"));
        zip->lblMinor->setText(QStringLiteral("00412 Mayor on the bypass.wav"));
        zip->setMinorProgress(40);
        zip->setMajorProgress(70);
        zip->show();
        save(zip, QStringLiteral("frmZipStatus"));
        zip->Unload();
    }

    whenShown<ql::frmGoodInputBox>([](ql::frmGoodInputBox *box) {
        // The picture must come before the click, which closes the window.
        save(box, QStringLiteral("frmGoodInputBox"));
        box->cmdCancel->click();
    });
    // Required by the call, but its content does not matter because the box is cancelled.
    QString text;
    ql::GoodInputBox(QStringLiteral("Enter the title of the new story:"), QStringLiteral("New Story"),
                     QStringLiteral("Council approves the bypass"), 60, text, nullptr);

    whenShown<ql::frmDatePicker>([](ql::frmDatePicker *picker) {
        save(picker, QStringLiteral("frmDatePicker"));
        picker->cmdCancel->click();
    });
    ql::frmDatePicker picker;
    ql::DayAndTime chosen;
    // The second part of the pair is seconds since midnight: 14 * 3600 + 30 * 60 is 52200, or
    // 14:30, the same moment as the fixed clock.
    picker.SelectDate({ql::dayNumberOf(QDate(2026, 12, 17)), 14 * 3600 + 30 * 60}, 7, chosen);

    // A small audio category tree with the icons the core engine would draw.
    auto root = directory::DirectoryTree::create(0, QStringLiteral("All Audio Categories"));
    auto local = directory::DirectoryTree::create(100, QStringLiteral("Local Audio"));
    local->setBackColour(0x00C0FF);
    auto interviews = directory::DirectoryTree::create(110, QStringLiteral("Interviews"));
    interviews->setBackColour(0x00FF00);
    auto sport = directory::DirectoryTree::create(120, QStringLiteral("Sport"));
    sport->setBackColour(0xFF8000);
    auto archive = directory::DirectoryTree::create(900, QStringLiteral("Audio Archive"));
    // Interviews and Sport go under Local Audio, so they appear one level deeper than Local Audio
    // and Audio Archive.
    local->AddChild(interviews);
    local->AddChild(sport);
    root->AddChild(local);
    root->AddChild(archive);
    ql::ImageList icons;
    // Runs after the colours are set and the tree is joined up, because the icons are built by
    // walking from the root.
    ql::BuildIconImageList(root, QStringLiteral("acat"), ql::isCircle, icons, 0);
    // Must be in place before the chooser opens, since the chooser gets its category icons through
    // the installed host.
    ql::installMainWindowServices(std::make_shared<ScreenshotHost>(icons));
    whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *chooser) {
        save(chooser, QStringLiteral("frmSelectCategory"));
        chooser->cmdCancel->click();
    });
    ql::frmSelectCategory chooser;
    // Matches the Interviews category, so the picture shows an entry from the second level already
    // chosen.
    int16_t category = 110;
    QString title = QStringLiteral("Mayor on the bypass");
    chooser.SelectCategory(root, 42, category, QStringLiteral("Cart Title"), title);
    // Removes the host while the icon list it refers to still exists.
    ql::installMainWindowServices(nullptr);

    {
        // A formatted RTF document, as the update information shows.
        const QString path = g_folder + QStringLiteral("/Updates.rtf");
        QFile file(path);
        // The sample mixes fonts, sizes, colours, alignment, bold, italic and underline. In an
        // escape such as u252? the number is a Unicode value, and the question mark is what a
        // reader without Unicode support shows instead.
        if (file.open(QIODevice::WriteOnly))
            file.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                       "{\\colortbl;\\red192\\green0\\blue0;\\red0\\green64\\blue160;}"
                       "\\pard\\qc\\f1\\fs32\\b\\cf2 What is new in this version\\par"
                       "\\pard\\f0\\fs18\\b0\\cf0 The rundown now shows the \\i running time\\i0  of each story.\\par"
                       "\\cf1\\b Note:\\b0\\cf0  carts are \\ul locked\\ulnone  while they are on air.\\par"
                       "\\pard\\qr Gr\\u252?\\u223?e, \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? \\endash  the news desk}");
        // Closing flushes the buffered text to disk, so it has to happen before DisplayFile reads
        // the path.
        file.close();
        ql::frmPrintPreview preview;
        preview.DisplayFile(path, QString(), 0, false);
        // DisplayFile returns with the preview still open, so no callback is needed and the
        // picture is taken straight away.
        save(&preview, QStringLiteral("frmPrintPreview"));
        preview.Unload();
        // Deleted once the preview is unloaded, since the document was only input for the picture.
        QFile::remove(path);
    }

    {
        // The about box as a station sees it, with the support addresses set.
        config::RegistryUtility registry;
        // Both support values are stored before the about box is created, so that they are there
        // when it looks for them.
        registry.WriteString(config::RegistryRoot::LocalMachine, QString::fromLatin1(ql::frmAbout::kSupportKey),
                             QString::fromLatin1(ql::frmAbout::kSupportWebValue),
                             QStringLiteral("https://support.quenlow.example/orvella"));
        registry.WriteString(config::RegistryRoot::LocalMachine, QString::fromLatin1(ql::frmAbout::kSupportKey),
                             QString::fromLatin1(ql::frmAbout::kSupportEmailValue),
                             QStringLiteral("newsroom-help@quenlow.example"));
        // Static, and so set for the class before an about box exists.
        ql::frmAbout::setVersionInformation({QStringLiteral("Orvella News"), 4, 1, 0,
                                             QStringLiteral("Copyright \u00a9 Quenlow. All rights reserved.")});
        ql::frmAbout about;
        about.show();
        save(&about, QStringLiteral("frmAbout"));
    }

    // One failed picture is enough to give exit code 1, which lets a calling script notice it.
    return g_failures == 0 ? 0 : 1;
}
