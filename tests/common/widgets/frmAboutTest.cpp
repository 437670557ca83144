// The about box: its caption and version with the build date, the logo and
// the sound of the shipped-files folder, the support links as whole
// addresses with the subject encoded, and the system information program
// only where the machine's settings name one.

#include "widgets/windows/frmAbout.h"

#include "TestEnvironment.h"

#include "AudioFixtures.h"
#include "playout/OneShotPlayer.h"
#include "config/RegistryUtility.h"
#include "services/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using ql::frmAbout;

class frmAboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        answerer = &testsupport::freshAnswerer();
        frmAbout::shippedFolder() = [this] { return dir.path(); };
        frmAbout::urlOpener() = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        frmAbout::programStarter() = [this](const QString &program) {
            started.append(program);
            return true;
        };
        frmAbout::setVersionInformation({QStringLiteral("Orvella News"), 4, 1, 7, QStringLiteral("Copyright Quenlow")});
        playout::OneShotPlayer::setNullDeviceOnly(true);
    }
    void TearDown() override
    {
        playout::OneShotPlayer::setNullDeviceOnly(false);
        frmAbout::setVersionInformation({});
        config::RegistryUtility registry;
        for (const char *key : {"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                                "SOFTWARE\\Microsoft\\Shared Tools Location", frmAbout::kSupportKey})
            registry.DeleteKey(config::RegistryRoot::LocalMachine, QString::fromLatin1(key));
    }
    static void setMachine(const char *key, const char *value, const QString &text)
    {
        config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine, QString::fromLatin1(key),
                                              QString::fromLatin1(value), text);
    }
    QString soundFile() const
    {
        return dir.path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".abt";
    }

    QTemporaryDir dir;
    services::ScriptedInteraction *answerer = nullptr;
    QList<QUrl> opened;
    QStringList started;
};

TEST_F(frmAboutTest, ShowsTheProductTheVersionWithItsBuildDateAndTheBuiltInLogo)
{
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), "About Orvella News");
    EXPECT_EQ(box.lblProductNameDesc->text(), "Orvella News");
    EXPECT_TRUE(box.lblVersion->text().startsWith("Version 4.1.7 (Build Date: "))
        << box.lblVersion->text().toStdString();
    EXPECT_EQ(box.lblLegalNotice->text(), "Copyright Quenlow");
    EXPECT_TRUE(box.LogoFilename.isEmpty());
    EXPECT_FALSE(box.picLogo->pixmap().isNull());
    // No support addresses set: the links are left out.
    EXPECT_TRUE(box.lblSupportWeb->isHidden());
    EXPECT_TRUE(box.lblSupportEmail->isHidden());

    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.path() + "/about.bmp", "BMP"));
    frmAbout shipped;
    EXPECT_EQ(shipped.LogoFilename, dir.path() + "/about.bmp");
    EXPECT_EQ(shipped.picLogo->pixmap().size(), QSize(40, 30));
}

TEST_F(frmAboutTest, TheLogoPlaysTheSoundFileOnlyWhenItHoldsSomethingAndClosingStopsIt)
{
    {
        ASSERT_TRUE(audiotest::writeBytes(soundFile(), {}));
        frmAbout box;
        EXPECT_FALSE(box.SoundPresent());
        EXPECT_EQ(box.picLogo->cursor().shape(), Qt::ArrowCursor);
        box.picLogo_Click();
        EXPECT_FALSE(box.SoundPlaying());
    }
    audiotest::Tone tone;
    tone.frames = 44100 * 20;
    ASSERT_TRUE(audiotest::writeWav(soundFile(), tone));
    frmAbout box;
    EXPECT_TRUE(box.SoundPresent());
    EXPECT_EQ(box.picLogo->cursor().shape(), Qt::PointingHandCursor);
    box.show();
    QTest::mouseClick(box.picLogo, Qt::LeftButton);
    EXPECT_TRUE(box.SoundPlaying());
    box.close();
    EXPECT_FALSE(box.SoundPlaying());
}

TEST_F(frmAboutTest, SupportLinksOpenAsWholeAddressesWithTheSubjectEncoded)
{
    setMachine(frmAbout::kSupportKey, frmAbout::kSupportWebValue, "https://support.quenlow.example/news");
    setMachine(frmAbout::kSupportKey, frmAbout::kSupportEmailValue, "help@quenlow.example");
    frmAbout box;
    ASSERT_FALSE(box.lblSupportEmail->isHidden());
    box.lblSupportWeb_Click();
    box.lblSupportEmail_Click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("https://support.quenlow.example/news"));
    const QUrl mail = opened[1];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "help@quenlow.example");
    const QUrlQuery query(mail);
    ASSERT_EQ(query.queryItems().size(), 1); // the subject's "&" and "=" make no fields
    EXPECT_TRUE(query.queryItemValue("subject", QUrl::FullyDecoded).startsWith("Orvella News Version 4.1.7"));
}

TEST_F(frmAboutTest, SystemInformationStartsOnlyAProgramTheMachineNames)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> setUp;
        bool starts;
    };
    const QString folder = dir.path();
    const QString program = folder + "/MSINFO32.EXE";
    ASSERT_TRUE(audiotest::writeBytes(program, "#!/bin/sh\n"));
    const Case cases[] = {
        {"nothing named", [](const QString &) {}, false},
        {"a path", [](const QString &p) { setMachine("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", p); }, true},
        {"a folder holding the program",
         [folder](const QString &) { setMachine("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder); },
         true},
        {"a folder without it",
         [folder](const QString &) {
             setMachine("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder + "/elsewhere");
         },
         false},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        started.clear();
        c.setUp(program);
        frmAbout box;
        box.StartSysInfo();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(started.size(), c.starts ? 1 : 0);
        if (c.starts)
            EXPECT_EQ(started.value(0), program);
        const auto boxes = answerer->shown("msgbox");
        ASSERT_EQ(boxes.size(), c.starts ? 0 : 1);
        if (!c.starts) {
            EXPECT_EQ(boxes[0].prompt, "System Information Is Unavailable At This Time");
            EXPECT_EQ(boxes[0].style, 0);
        }
    }
}

} // namespace
