// The splash window: its step icons, the logo file it picks and the fade of
// "News".
#include "splash/frmSplash.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using desk::frmSplash;

namespace {
// The picture keys the icons start with; kKeys[i] belongs to icon i + 1.
const QString kKeys[] = {QStringLiteral("local"), QStringLiteral("playout"), QStringLiteral("security"),
                         QStringLiteral("validate"), QStringLiteral("opendatabase")};

// Brings a splash to the state the icon tests start from: five icons, each with a key and a
// caption from Step 1 to Step 5.
void fiveIcons(frmSplash &splash)
{
    // The count has to come first, because SetIconInfo ignores an index above it.
    splash.setNumberIcons(5);
    for (int i = 0; i < 5; ++i)
        splash.SetIconInfo(int16_t(i + 1), kKeys[i], QStringLiteral("Step %1").arg(i + 1));
}
} // namespace

TEST(frmSplash, IconsOutsideTheCountChangeNothing)
{
    frmSplash splash;
    fiveIcons(splash);
    // Filling the icons left this index at 5. Setting it to 3 gives a value that stays only if a
    // refused call leaves it alone.
    splash.setLastIconChangedIndex(3);
    // Icons are numbered from 1, so 0 and -1 lie below the range and 6 is the first number above
    // the count of five.
    for (const int16_t index : {int16_t(0), int16_t(-1), int16_t(6)}) {
        splash.SetIconInfo(index, QStringLiteral("localon"), QStringLiteral("changed"));
        EXPECT_EQ(splash.LastIconChangedIndex(), 3) << index;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(splash.lblIconDescription[i]->text(), QStringLiteral("Step %1").arg(i + 1));

    // A valid index changes key, caption and last index together. The method counts from 1 and the
    // label list from 0, so icon 2 has its caption in lblIconDescription[1].
    splash.SetIconInfo(2, QStringLiteral("playouton"), QStringLiteral("Audio Systems"));
    EXPECT_EQ(splash.IconKey(2), QStringLiteral("playouton"));
    EXPECT_EQ(splash.LastIconChangedIndex(), 2);
    // A key the pictures lack keeps the picture; caption and index still change.
    splash.SetIconInfo(2, QStringLiteral("nosuchkey"), QStringLiteral("Renamed"));
    EXPECT_EQ(splash.IconKey(2), QStringLiteral("playouton"));
    EXPECT_EQ(splash.lblIconDescription[1]->text(), QStringLiteral("Renamed"));

    // With a count of 0 even icon 1 is out of range: its key reads as empty and the last index
    // keeps the 2 of the calls above.
    splash.setNumberIcons(0);
    splash.SetIconInfo(1, QStringLiteral("localon"), QStringLiteral("x"));
    EXPECT_TRUE(splash.IconKey(1).isEmpty());
    EXPECT_EQ(splash.LastIconChangedIndex(), 2);
}

TEST(frmSplash, FewerIconsHideTheRestWhichComeBackWithoutPictures)
{
    frmSplash splash;
    // The height without icons, taken before the row of icons makes the window grow.
    const int shortHeight = splash.height();
    fiveIcons(splash);
    EXPECT_GT(splash.height(), shortHeight);
    splash.setNumberIcons(2);
    for (int i = 0; i < 5; ++i) {
        // The splash is never shown here, so isVisible would be false for every icon; isVisibleTo
        // tells whether the icon would appear if the splash did.
        EXPECT_EQ(splash.imgIcon[i]->isVisibleTo(&splash), i < 2) << i;
        EXPECT_EQ(splash.lblIconDescription[i]->isVisibleTo(&splash), i < 2) << i;
    }
    splash.setNumberIcons(5);
    EXPECT_EQ(splash.imgIcon.size(), 5); // the icons are reused, never made twice
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(splash.imgIcon[i]->isVisibleTo(&splash)) << i;
        // Icons 1 and 2 stayed in use and keep their keys. Icons 3 to 5 return with an empty key
        // but with their old captions.
        EXPECT_EQ(splash.IconKey(i + 1).isEmpty(), i >= 2) << i;
        EXPECT_EQ(splash.lblIconDescription[i]->text(), QStringLiteral("Step %1").arg(i + 1));
    }
    // Five slots across the width, left to right.
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(splash.imgIcon[i]->x(), splash.imgIcon[i - 1]->x() + splash.imgIcon[i - 1]->width());
    EXPECT_LE(splash.imgIcon[4]->x() + splash.imgIcon[4]->width(), splash.width());

    // Unloading leaves no icons and no running sequence.
    splash.setLastIconChangedIndex(4);
    // Five icons and a last index of 4 are in place before this call, so the zeros below are the
    // work of the unloading.
    splash.Unload(desk::vbFormCode);
    EXPECT_EQ(splash.NumberIcons(), 0);
    EXPECT_EQ(splash.LastIconChangedIndex(), 0);
}

TEST(frmSplash, TheFirstLogoFileThatExistsWins)
{
    QTemporaryDir dir;
    const QStringList candidates = {dir.filePath(QStringLiteral("kelvane.bmp")), dir.filePath(QStringLiteral("tools.bmp")),
                                    dir.filePath(QStringLiteral("logo.bmp"))};
    // Creates an empty file, which is enough because only its existence counts. The file closes
    // when the QFile goes out of scope.
    const auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    EXPECT_TRUE(frmSplash::FirstExisting(candidates).isEmpty());
    // The files appear from the last candidate to the first, so each new one has to win over those
    // already there.
    ASSERT_TRUE(touch(candidates[2]));
    EXPECT_EQ(frmSplash::FirstExisting(candidates), candidates[2]);
    ASSERT_TRUE(touch(candidates[1]));
    EXPECT_EQ(frmSplash::FirstExisting(candidates), candidates[1]);
    ASSERT_TRUE(touch(candidates[0]));
    EXPECT_EQ(frmSplash::FirstExisting(candidates), candidates[0]);

    const QStringList places = frmSplash::LogoCandidates();
    ASSERT_EQ(places.size(), 5);
    EXPECT_TRUE(places[1].endsWith(QStringLiteral("/tools.bmp")));
    EXPECT_TRUE(places[2].endsWith(QStringLiteral("/logo.bmp")));
}

TEST(frmSplash, NewsFadesFromWhiteToDarkGreyInFortyThreeSteps)
{
    frmSplash splash;
    EXPECT_EQ(splash.lblProductName->text(), QStringLiteral("News"));
    // The white start needs a process in which no splash has finished the fade, since
    // ProductNameFaded belongs to the class and outlives the window.
    EXPECT_EQ(splash.lblProductName->palette().color(QPalette::WindowText), QColor(Qt::white));
    int steps = 0;
    // The call that returns false ends the loop without being counted. The limit of 100 stops a
    // fade that never ends, and the count then fails the check.
    while (splash.FadeStep() && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 43);
    EXPECT_EQ(splash.lblProductName->palette().color(QPalette::WindowText), QColor(43, 43, 43));
    EXPECT_TRUE(frmSplash::ProductNameFaded());
    // A later window of the same run starts at the end colour and fades no more.
    frmSplash later;
    EXPECT_EQ(later.lblProductName->palette().color(QPalette::WindowText), QColor(43, 43, 43));
    EXPECT_FALSE(later.FadeStep());
}

TEST(frmSplash, ShowsVersionCompanyAndPlatform)
{
    frmSplash splash;
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 4.1.0"));
    EXPECT_EQ(splash.lblCompany->text(), QStringLiteral("Quenlow "));
    // The platform text depends on the machine, so the test asks only that there is one.
    EXPECT_FALSE(splash.lblPlatform->text().isEmpty());
    EXPECT_EQ(splash.lblStatus->text(), QStringLiteral("Loading"));
    splash.SetCurrentAction(QStringLiteral("Loading Audio Engine"));
    EXPECT_EQ(splash.lblStatus->text(), QStringLiteral("Loading Audio Engine"));
}
