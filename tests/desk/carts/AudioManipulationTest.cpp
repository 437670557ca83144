// Who may edit a cart: the carts of the user's personal edit area, every cart
// for a user exempt from cart rights, none without a directory, a user or a
// cart; a refusal shown only when asked for, with the cart as it was given.

#include "carts/AudioManipulation_FN.h"
#include "SystemDirectory.h"

#include "run/ProgramObjects.h"

#include "directory/Applications.h"
#include "directory/Directory.h"

#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class AudioManipulationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        m_directory = testsupport::openDirectoryAsSystem(database::DatabaseAddress{m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        auto user = m_directory->CreateUser("ann");
        ASSERT_TRUE(user);
        user->CartRights().setPersonalArea(9001, 9999);
        ASSERT_TRUE(m_directory->SaveUser(*user));
        ASSERT_TRUE(m_directory->SetPassword(*user, "pw"));
        auto exempt = m_directory->CreateUser("chief");
        ASSERT_TRUE(exempt);
        exempt->setCartRightsExempt(true);
        ASSERT_TRUE(m_directory->SaveUser(*exempt));
        ASSERT_TRUE(m_directory->SetPassword(*exempt, "pw"));
    }
    void TearDown() override { desk::programObjects().Directory.reset(); }

    void login(const QString &name)
    {
        ASSERT_EQ(m_directory->LoginWithPassword(name, "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
    }

    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
};

TEST_F(AudioManipulationTest, TheRunsUserMayEditThePersonalAreaOnly)
{
    // No directory in the run: no cart, and nothing shown.
    auto &answerer = testsupport::freshAnswerer();
    EXPECT_FALSE(AudioManipulation_FN::CanEditCart("9001", true));
    desk::programObjects().Directory = m_directory;
    EXPECT_FALSE(AudioManipulation_FN::CanEditCart("9001", true)); // nobody logged in
    EXPECT_TRUE(answerer.shown().isEmpty());
    login("ann");

    struct Case {
        const char *cart;
        bool allowed;
    };
    for (const Case &c : {Case{"9001", true}, Case{"9999", true}, Case{"09500", true}, Case{"9000", false},
                          Case{"10000", false}, Case{" 9001x", true}, Case{"9000.5", false}, Case{"9001.5", true},
                          Case{"NEWS1", false}, Case{"", false}}) {
        auto &shown = testsupport::freshAnswerer();
        EXPECT_EQ(AudioManipulation_FN::CanEditCart(c.cart, false), c.allowed) << c.cart;
        EXPECT_TRUE(shown.shown().isEmpty()) << c.cart;
        EXPECT_EQ(AudioManipulation_FN::CanEditCart(c.cart, true), c.allowed) << c.cart;
        const auto boxes = shown.shown("msgbox");
        if (c.allowed || !*c.cart) {
            EXPECT_TRUE(boxes.isEmpty()) << c.cart;
        } else {
            ASSERT_EQ(boxes.size(), 1) << c.cart;
            EXPECT_EQ(boxes[0].prompt, QStringLiteral("You are not allowed to edit cart ") + c.cart);
            EXPECT_EQ(boxes[0].style & 0x70, services::vbExclamation);
        }
    }
}

TEST_F(AudioManipulationTest, AnExemptUserMayEditEveryCartAndAMissingUserNone)
{
    login("chief");
    EXPECT_TRUE(AudioManipulation_FN::CanEditCartInDirectory(m_directory.get(), "1", false));
    EXPECT_TRUE(AudioManipulation_FN::CanEditCartInDirectory(m_directory.get(), "NEWS1", false));
    EXPECT_FALSE(AudioManipulation_FN::CanEditCartInDirectory(m_directory.get(), "", false));
    EXPECT_FALSE(AudioManipulation_FN::CanEditCartInDirectory(nullptr, "1", false));
    EXPECT_FALSE(AudioManipulation_FN::CanUserEditCart(nullptr, "1", true));
    EXPECT_TRUE(AudioManipulation_FN::CanUserEditCart(m_directory->FindUser("ann").get(), "9002", true));
    EXPECT_FALSE(AudioManipulation_FN::CanUserEditCart(m_directory->FindUser("ann").get(), "1", false));
}
