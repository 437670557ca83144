#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using config::ProfileLibrary;

namespace {

const QString kProfiles = QStringLiteral("Software\\Quenlow\\Orvella v3\\Profiles");

} // namespace

TEST(ProfileLibrary, NamesThatCouldLeaveTheProfileFoldersAreNoProfiles)
{
    for (const char *good : {"Profile1", "Studio 2", "news-room_3", "v4.01"})
        EXPECT_TRUE(ProfileLibrary::IsValidProfileName(good)) << good;
    for (const char *bad : {"", " ", "..", ".hidden", "../etc", "a/b", "a\\b", " lead", "trail ", "x\ny",
                            "12345678901234567890123456789012345678901234567890123456789012345"})
        EXPECT_FALSE(ProfileLibrary::IsValidProfileName(QString::fromUtf8(bad))) << bad;
}

TEST(ProfileLibrary, NoneListedTakesTheSuggestionAndListsIt)
{
    testsupport::ScopedConfigFolders folders;
    auto &answerer = testsupport::freshAnswerer();
    ProfileLibrary library;
    library.setSuggestedProfile("Profile1");
    EXPECT_EQ(library.ChooseProfile(kProfiles), "Profile1");
    EXPECT_EQ(library.ListProfiles(kProfiles), QStringList{"Profile1"});
    EXPECT_TRUE(answerer.shown().isEmpty());

    // One listed: that one, whatever is suggested.
    library.setSuggestedProfile("Other");
    EXPECT_EQ(library.ChooseProfile(kProfiles), "Profile1");
    EXPECT_TRUE(answerer.shown().isEmpty());

    // A suggestion that is no profile name is never listed.
    testsupport::ScopedConfigFolders empty;
    library.setSuggestedProfile("../x");
    EXPECT_EQ(library.ChooseProfile(kProfiles), "");
    EXPECT_TRUE(library.ListProfiles(kProfiles).isEmpty());
}

TEST(ProfileLibrary, SeveralAreChosenFromAListWithTheSuggestionOffered)
{
    testsupport::ScopedConfigFolders folders;
    ProfileLibrary library;
    for (const char *name : {"Studio A", "Studio B", "Newsroom"})
        ASSERT_TRUE(library.AddProfile(kProfiles, name));
    library.setSuggestedProfile("studio b");

    struct Case {
        QVariant answer;
        QString chosen;
    };
    for (const Case &c : {Case{2, "Newsroom"}, Case{"Studio A", "Studio A"}, Case{QVariant(), ""}}) {
        auto &answerer = testsupport::freshAnswerer();
        answerer.answer(c.answer);
        EXPECT_EQ(library.ChooseProfile(kProfiles), c.chosen);
        const auto lists = answerer.shown("list");
        ASSERT_EQ(lists.size(), 1);
        EXPECT_EQ(lists[0].offered.toStringList(), (QStringList{"Studio A", "Studio B", "Newsroom"}));
        EXPECT_EQ(lists[0].style, 1); // the suggestion, found whatever its letter case
    }
}

TEST(ProfileLocations, KeptInTheMachineScopePerProfile)
{
    testsupport::ScopedConfigFolders folders;
    EXPECT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, " /srv/audio "));
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plAudioStoreFolder), "/srv/audio");
    EXPECT_EQ(config::ProfileLocation("Profile2", config::plAudioStoreFolder), "");
    // The directory's folder is the one place a folder is kept as typed.
    EXPECT_TRUE(config::SetProfileLocation("Profile1", config::plDirectoryFolder, "/srv/ Directory "));
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plDirectoryFolder), "/srv/ Directory ");
    EXPECT_EQ(config::ProfileKey("Profile1"), "SOFTWARE\\Quenlow\\Orvella v3\\Profiles\\Profile1");
    // An empty value removes the location; an invalid profile is refused.
    EXPECT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, ""));
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plAudioStoreFolder), "");
    EXPECT_FALSE(config::SetProfileLocation("../x", config::plDataFolder, "/tmp"));
    EXPECT_EQ(config::ProfileKey("../x"), "");
}
