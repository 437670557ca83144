// Users of the directory on both engines: the structure, login names that
// meet whatever their case, and identity, rights and personal edit areas
// that another workstation reads back as saved.

#include "DirectoryFixture.h"

#include "directory/store/DirectoryTables.h"

using directory::UserCartRights;

class DirectoryUsersTest : public DirectoryFixture {};

TEST_P(DirectoryUsersTest, StructureIsCompleteAndAnotherRunAddsNothing)
{
    database::SchemaReport report;
    EXPECT_EQ(directory::ValidateDirectoryStructure(connection().get(), &report), 0);
    EXPECT_TRUE(report.added.isEmpty()) << report.added.join(", ").toStdString();
    EXPECT_EQ(directory::ValidateDirectoryStructure(nullptr), database::kNoConnection);
}

TEST_P(DirectoryUsersTest, LoginNamesAreUniqueAndMeetWhateverTheirCase)
{
    auto anna = newUser(QStringLiteral("Anna"));
    auto emile = newUser(QStringLiteral("Émile"));
    ASSERT_TRUE(anna && emile);
    EXPECT_GT(anna->UserNumber(), 0);
    EXPECT_NE(anna->UserNumber(), emile->UserNumber());

    for (const char *spelling : {"anna", "  ANNA ", "aNnA"}) {
        auto found = dir().FindUser(QString::fromUtf8(spelling));
        ASSERT_TRUE(found) << spelling;
        EXPECT_EQ(found->UserNumber(), anna->UserNumber());
        EXPECT_EQ(found->Name(), "Anna") << "the name keeps the case it was made with";
    }
    ASSERT_TRUE(dir().FindUser(QStringLiteral("éMILE")));
    EXPECT_EQ(dir().User(emile->UserNumber())->FullName(), QStringLiteral("Émile Smith"));

    EXPECT_FALSE(dir().CreateUser(QStringLiteral("ANNA")));
    EXPECT_TRUE(dir().LastError().contains("already a user")) << dir().LastError().toStdString();
    EXPECT_FALSE(dir().CreateUser(QStringLiteral("   ")));
    EXPECT_FALSE(dir().CreateUser(QString(65, QLatin1Char('x'))));
    EXPECT_TRUE(dir().CreateUser(QString(64, QLatin1Char('x'))));

    EXPECT_FALSE(dir().FindUser(QStringLiteral("nobody")));
    EXPECT_TRUE(dir().LastError().isEmpty()) << "not finding a user is no failure";
    EXPECT_FALSE(dir().User(9999));

    QStringList names;
    for (const auto &user : dir().Users())
        names << user->Name();
    EXPECT_EQ(names, QStringList({"Anna", QString(64, QLatin1Char('x')), QStringLiteral("Émile")}));
}

TEST_P(DirectoryUsersTest, IdentityRightsAndPersonalAreaAreReadBackAsSaved)
{
    auto user = newUser(QStringLiteral("journalist"));
    ASSERT_TRUE(user);
    // A new user may do nothing.
    EXPECT_EQ(user->Rights(), directory::UserRights());
    EXPECT_FALSE(user->CartRights().HasPersonalArea());
    EXPECT_FALSE(user->CartRightsExempt());

    user->setFullName(QStringLiteral("Jo O'Brien"));
    user->setSystemAccount(QStringLiteral(" jobrien "));
    user->setCartRightsExempt(true);
    user->CartRights().setPersonalArea(9400, 9599);
    directory::UserRights &r = user->Rights();
    r.setDirectoryAdministration(true);
    r.setCreateWebSites(true);
    r.setNewsAdministration(true);
    r.setCreateStories(true);
    r.setEditBulletins(true);
    r.setSaveSharedInstantCarts(true);
    r.setAudioRights(3);
    ASSERT_TRUE(dir().SaveUser(*user)) << dir().LastError().toStdString();

    auto other = reopen();
    ASSERT_TRUE(other);
    auto read = other->User(user->UserNumber());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->FullName(), "Jo O'Brien");
    EXPECT_EQ(read->SystemAccount(), "jobrien");
    EXPECT_TRUE(read->CartRightsExempt());
    EXPECT_EQ(read->CartRights(), UserCartRights(9400, 9599));
    EXPECT_EQ(read->Rights(), user->Rights());
    EXPECT_FALSE(read->Rights().CreateContacts());
    EXPECT_TRUE(read->Rights().CreateAudio());

    // Clearing is stored too (while another keeps the directory's
    // administration).
    auto keeper = newUser(QStringLiteral("keeper"));
    keeper->Rights().setDirectoryAdministration(true);
    ASSERT_TRUE(other->SaveUser(*keeper));
    read->CartRights().clearPersonalArea();
    read->setSystemAccount(QString());
    read->Rights() = directory::UserRights();
    ASSERT_TRUE(other->SaveUser(*read));
    auto again = dir().User(user->UserNumber());
    EXPECT_FALSE(again->CartRights().HasPersonalArea());
    EXPECT_TRUE(again->SystemAccount().isEmpty());
    EXPECT_EQ(again->Rights(), directory::UserRights());
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryUsersTest);

TEST(UserCartRights, TheUserMayEditTheCartsOfThePersonalAreaOnly)
{
    struct Case {
        int32_t first, last, cart;
        bool allowed;
    };
    const Case cases[] = {
        {9400, 9599, 9400, true},  {9400, 9599, 9599, true}, {9400, 9599, 9500, true},
        {9400, 9599, 9399, false}, {9400, 9599, 9600, false}, {9400, 9599, 0, false},
        {0, 0, 0, false},          // no area: not even cart 0
        {9599, 9400, 9500, false}, // reversed: no area
        {-5, 10, 0, false},        // an area starts at cart 1 or later
    };
    for (const Case &c : cases) {
        const UserCartRights rights(c.first, c.last);
        EXPECT_EQ(rights.CanEditCart(c.cart), c.allowed) << c.first << ".." << c.last << " cart " << c.cart;
    }
    EXPECT_EQ(UserCartRights(9599, 9400).PersonalAreaFirst(), 0);
    EXPECT_EQ(UserCartRights(9400, 9599).PersonalAreaFirst(), 9400);
}
