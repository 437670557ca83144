// The directory's contacts on both engines: a new contact stored with its
// details and found by its reference, light and full look-ups, a contact
// who becomes a user, the contact categories' tree, and web sites by
// reference.

#include "DirectoryFixture.h"

#include "directory/DirectoryTree.h"

using directory::DirectoryTree;
using directory::DirectoryUser;

// Checks how contacts are kept by saving them through the directory's own calls and reading them
// back by reference. Several tests read through a second connection, so the answer has to come
// from the database and not from objects still in memory. storedContact supplies a filled-in
// contact, whose reference is usable only after its save. A look-up that finds nothing returns
// null and leaves LastError empty, whereas a refused save or delete sets it. The tests of this
// class run against a database, while the address comparison at the end needs none and is a plain
// test.
class DirectoryContactsTest : public DirectoryFixture {
protected:
    // A stored contact with every detail filled in.
    std::shared_ptr<DirectoryUser> storedContact(const QString &name)
    {
        auto contact = dir().NewEntry(0);
        EXPECT_TRUE(contact);
        // EXPECT_TRUE records a failure but lets the function run on, and a fatal ASSERT cannot be
        // used where a value is returned. The null is therefore handed back, and the callers
        // assert on it.
        if (!contact)
            return nullptr;
        contact->setFullName(name);
        contact->setCategory(3);
        contact->setOwnerReference(0);
        directory::ContactDetails &d = contact->Details();
        d.JobTitle = "Press Officer";
        d.Company = "County Council";
        // The line break inside the address makes the later comparison of all details cover
        // multi-line text too.
        d.Address = "1 High Street\r\nMarket Town";
        d.Telephone1 = "01234 567890";
        d.Telephone2 = "01234 567891";
        d.Fax = "01234 567899";
        d.Mobile = "07700 900123";
        d.EMail1 = "press@council.example";
        d.EMail2 = "name@council.example";
        d.EMail3 = "home@mail.example";
        d.Website1 = "http://council.example";
        d.Website2 = "https://news.council.example";
        // The save gives the contact its reference in the object passed in. A failed save is
        // reported here, but the contact is still returned, so a non-null result alone does not
        // prove that it was stored.
        EXPECT_TRUE(dir().SaveContact(*contact)) << dir().LastError().toStdString();
        return contact;
    }
};

TEST_P(DirectoryContactsTest, NewContactIsStoredWithItsDetailsAndFoundByReference)
{
    auto contact = dir().NewEntry(0);
    ASSERT_TRUE(contact);
    // Reference 0 marks an entry not stored yet; a saved one has a number above 0.
    EXPECT_EQ(contact->Reference(), 0);
    EXPECT_FALSE(contact->IsUser());
    EXPECT_EQ(contact->Category(), 0);
    EXPECT_FALSE(dir().NewEntry(1)) << "only kind 0 is known";
    EXPECT_FALSE(dir().LastError().isEmpty());

    auto first = storedContact("Jo Bloggs");
    auto second = storedContact("Sam Bloggs");
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->Reference(), 0);
    // Both contacts have an empty login name, so the rule that login names are unique must not
    // count empty ones as a clash, or the second save would fail.
    EXPECT_NE(first->Reference(), second->Reference()) << "two contacts without a login name";

    auto workstation = reopen();
    ASSERT_TRUE(workstation);
    auto found = workstation->Entry(first->Reference(), true, true);
    ASSERT_TRUE(found) << workstation->LastError().toStdString();
    EXPECT_EQ(found->FullName(), "Jo Bloggs");
    EXPECT_EQ(found->Category(), 3);
    EXPECT_EQ(found->Details(), first->Details());
    EXPECT_TRUE(found->LoginName().isEmpty());
    EXPECT_TRUE(found->Complete());

    // The database is fresh and holds two entries, so this number cannot have been given out.
    EXPECT_FALSE(workstation->Entry(99999, true, true));
    EXPECT_TRUE(workstation->LastError().isEmpty()) << "no such entry is no failure";

    // Contacts who cannot log in are no users.
    newUser("ann");
    QStringList users;
    for (const auto &user : dir().Users())
        users << user->Name();
    // Three entries are stored by now, two contacts and ann, but only the one with a login name is
    // listed. An empty name must not match the contacts either, though theirs is empty as well.
    EXPECT_EQ(users, QStringList{"ann"});
    EXPECT_FALSE(dir().FindUser(""));
}

TEST_P(DirectoryContactsTest, TheLookUpOptionsSayWhatIsReadAndOnlyAFullEntryIsSaved)
{
    auto user = newUser("ann");
    // One value is set for each part of an entry: the rights and the cart area belong to the login
    // part, the company to the details, and the owner's reference is read whatever the options
    // are.
    user->Rights().setCreateContacts(true);
    user->CartRights().setPersonalArea(100, 199);
    user->Details().Company = "Radio";
    user->setOwnerReference(7);
    ASSERT_TRUE(dir().SaveUser(*user)) << dir().LastError().toStdString();

    struct Case {
        bool details;
        bool login;
    };
    // All four combinations are tried on the same stored user. Parts that were not read show their
    // defaults, an empty company, no right and an area starting at 0, and only the last
    // combination gives a complete entry.
    for (const Case &c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        const std::string which = std::to_string(c.details) + "," + std::to_string(c.login);
        auto entry = dir().Entry(user->Reference(), c.details, c.login);
        ASSERT_TRUE(entry) << which;
        EXPECT_EQ(entry->Name(), "ann") << which;
        EXPECT_EQ(entry->FullName(), "ann Smith") << which;
        EXPECT_EQ(entry->OwnerReference(), 7) << which;
        EXPECT_EQ(entry->Details().Company, c.details ? "Radio" : "") << which;
        EXPECT_EQ(entry->Rights().CreateContacts(), c.login) << which;
        EXPECT_EQ(entry->CartRights().PersonalAreaFirst(), c.login ? 100 : 0) << which;
        EXPECT_EQ(entry->Complete(), c.details && c.login) << which;
        // Saving a part-read entry would overwrite what was not read.
        EXPECT_EQ(dir().SaveContact(*entry), c.details && c.login) << which;
        // Both ways of saving must refuse a part-read entry. With login but no details, for
        // instance, a save that went through would replace "Radio" with an empty company.
        EXPECT_EQ(dir().SaveUser(*entry), c.details && c.login) << which;
    }
    auto after = dir().Entry(user->Reference(), true, true);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->Rights().CreateContacts()) << "nothing was lost to a light save";
    EXPECT_EQ(after->Details().Company, "Radio");
}

TEST_P(DirectoryContactsTest, AContactGivenALoginNameBecomesAUserAndNamesStayUnique)
{
    newUser("ann");
    auto contact = storedContact("Jo Bloggs");
    ASSERT_TRUE(contact);

    // Login names clash regardless of case, so "ANN" meets the stored "ann", and the message is
    // expected to show the name in lower case.
    contact->setLoginName("ANN");
    EXPECT_FALSE(dir().SaveContact(*contact));
    EXPECT_EQ(dir().LastError(), "There is already a user with the login name 'ann'.");
    // An overlong login name is refused, while the overlong telephone number further down is cut
    // to fit.
    contact->setLoginName(QString(65, QLatin1Char('j')));
    EXPECT_FALSE(dir().SaveContact(*contact));

    // The spaces around the name are dropped, and the look-up ignores case. The reference stays
    // the same, which shows that the contact itself became the user and no second entry was made.
    contact->setLoginName("  jo ");
    ASSERT_TRUE(dir().SaveContact(*contact)) << dir().LastError().toStdString();
    auto user = dir().FindUser("JO");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Reference(), contact->Reference());
    EXPECT_EQ(user->Details().Company, "County Council");
    EXPECT_TRUE(user->IsUser());

    // A text longer than its column is cut, not refused.
    contact->Details().Telephone1 = QString(100, QLatin1Char('1'));
    ASSERT_TRUE(dir().SaveContact(*contact));
    // The length is checked on an entry read afresh, with details but without the login part: of
    // 100 digits, 64 were kept.
    EXPECT_EQ(dir().Entry(contact->Reference(), true, false)->Details().Telephone1.size(), 64);
}

TEST_P(DirectoryContactsTest, DeletingRemovesTheEntryAndItsValuesButNeverTheLoggedOnUser)
{
    auto contact = storedContact("Jo Bloggs");
    auto user = newUser("mo");
    ASSERT_TRUE(contact && user);
    // This value is stored only so that the end of the test can show it is gone.
    ASSERT_TRUE(user->Preferences().SetValue("Colour", 3));
    ASSERT_TRUE(dir().SetPassword(*user, "S3cret-enough"));
    ASSERT_EQ(dir().LoginWithPassword("mo", "S3cret-enough", 16, "News"), directory::LoginResult::LoggedIn);

    EXPECT_FALSE(dir().DeleteContact(user->Reference())) << "the user logged in";
    EXPECT_FALSE(dir().LastError().isEmpty());
    // The logout has to come before the loop, which deletes this same user and expects that to
    // succeed.
    dir().LogoutUser();

    for (const int32_t reference : {contact->Reference(), user->Reference()}) {
        EXPECT_TRUE(dir().DeleteContact(reference)) << dir().LastError().toStdString();
        EXPECT_FALSE(dir().Entry(reference, true, true));
        // Unlike a look-up, deleting an entry that does not exist is a failure and sets LastError.
        EXPECT_FALSE(dir().DeleteContact(reference)) << "a second time";
        EXPECT_FALSE(dir().LastError().isEmpty());
    }
    EXPECT_FALSE(dir().FindUser("mo"));
    auto again = newUser("mo");
    ASSERT_TRUE(again);
    // The login name is free again after the delete. If the old value had stayed behind and
    // reached the new user, this would read 3 instead of the default 0.
    EXPECT_EQ(again->Preferences().GetValue("Colour", 0).toInt(), 0) << "the deleted user's values went with it";
}

TEST_P(DirectoryContactsTest, ContactCategoriesAreKeptAsATree)
{
    // A directory without categories still gives a tree to work with, just one without children.
    EXPECT_EQ(dir().ContactCategories()->ChildCount(), 0);

    // The root has number 0 and only holds the top categories; it is not a category itself.
    auto root = DirectoryTree::create(0);
    auto press = DirectoryTree::create(1, "Press");
    auto council = DirectoryTree::create(2, "Council");
    auto police = DirectoryTree::create(3, "Police");
    // Council is added first and has the lower number, but Police has the lower sort key, so only
    // ordering by key puts Police first when the tree is read.
    police->setSortKey(1);
    council->setSortKey(2);
    root->AddChild(press);
    press->AddChild(council);
    press->AddChild(police);
    auto sport = DirectoryTree::create(4, "Sport – Clubs");
    root->AddChild(sport);
    ASSERT_TRUE(dir().SaveContactCategories(*root)) << dir().LastError().toStdString();

    auto read = reopen()->ContactCategories();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->ChildCount(), 2);
    // Child counts from 1, not from 0.
    EXPECT_EQ(read->Child(1)->Description(), "Press");
    EXPECT_EQ(read->Child(2)->Description(), "Sport – Clubs");
    ASSERT_EQ(read->Child(1)->ChildCount(), 2);
    EXPECT_EQ(read->Child(1)->Child(1)->Description(), "Police") << "by sort key";
    // FindItem searches below the top level as well: item 2 sits under item 1.
    ASSERT_TRUE(read->FindItem(2));
    EXPECT_EQ(read->FindItem(2)->Description(), "Council") << "a category's name by its number";
    EXPECT_EQ(read->FindItem(2)->ParentItemNumber(), 1);

    // Saving again replaces the tree.
    auto smaller = DirectoryTree::create(0);
    smaller->AddChild(DirectoryTree::create(5, "Health"));
    ASSERT_TRUE(dir().SaveContactCategories(*smaller));
    // The list holds neither the root's 0 nor any of the four earlier numbers.
    EXPECT_EQ(dir().ContactCategories()->ItemNumbers(), QList<int16_t>{5});

    // Numbers must be above 0 and each its own; the stored tree is kept.
    for (int16_t bad : {int16_t(0), int16_t(5)}) {
        auto wrong = DirectoryTree::create(0);
        wrong->AddChild(DirectoryTree::create(5, "Health"));
        wrong->AddChild(DirectoryTree::create(bad, "Clash"));
        EXPECT_FALSE(dir().SaveContactCategories(*wrong)) << bad;
        EXPECT_FALSE(dir().LastError().isEmpty());
        // The stored tree must survive a refused save, so the old rows may not be lost before the
        // new numbers have been accepted.
        EXPECT_EQ(dir().ContactCategories()->ItemNumbers(), QList<int16_t>{5}) << bad;
    }
}

TEST_P(DirectoryContactsTest, WebSitesAreFoundByReference)
{
    directory::Website site(QStringLiteral("http://www.example.org/"), QStringLiteral("Example"));
    ASSERT_TRUE(dir().SaveWebsite(site));
    directory::Website found;
    // SaveWebsite put the new reference into the object it was given, and the look-up uses it.
    ASSERT_TRUE(dir().FindWebsite(site.Reference(), found)) << dir().LastError().toStdString();
    EXPECT_EQ(found.Reference(), site.Reference());
    EXPECT_EQ(found.Title(), "Example");
    EXPECT_EQ(found.Address(), "http://www.example.org/");
    directory::Website none;
    // Only one site is stored, so the next number is free. The miss leaves the result object at
    // reference 0 and is not an error.
    EXPECT_FALSE(dir().FindWebsite(site.Reference() + 1, none));
    EXPECT_TRUE(dir().LastError().isEmpty());
    EXPECT_EQ(none.Reference(), 0);
}

NEWSROOM_ON_BOTH_ENGINES(DirectoryContactsTest);

// How open web-site windows' addresses are compared.
TEST(WebsiteAddressTest, NormalisedAddressIgnoresCasePlainHttpAndAFinalSlash)
{
    struct Case {
        const char *address;
        const char *normalised;
    };
    for (const Case &c :
         {Case{"http://www.Example.org/News", "www.example.org/news/"},
          Case{"WWW.EXAMPLE.ORG/news/", "www.example.org/news/"}, Case{"HTTP://www.example.org", "www.example.org/"},
          Case{"https://www.example.org", "https://www.example.org/"},
          Case{"https://a.example/?next=http://b.example/", "https://a.example/?next=b.example/"}, Case{"", "/"}}) {
        EXPECT_EQ(directory::Website::NormalisedAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.normalised))
            << c.address;
    }
    EXPECT_EQ(directory::Website::NormalisedAddress("http://Example.org"),
              directory::Website::NormalisedAddress("example.org/"));
    // Only plain http is dropped; https stays, so the two forms of one site count as different
    // addresses.
    EXPECT_NE(directory::Website::NormalisedAddress("https://example.org"),
              directory::Website::NormalisedAddress("http://example.org"));
}
