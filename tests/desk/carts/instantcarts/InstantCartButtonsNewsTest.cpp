// News items dropped on an instant-cart button, on both database engines: a
// story gives its first cart, an audio item its cart, anything else nothing.

#include "CartStoreFixture.h"
#include "SystemDirectory.h"

#include "carts/InstantCartsFN.h"
#include "carts/frmInstantCarts.h"
#include "forms/Forms.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "directory/Applications.h"
#include "directory/Directory.h"
#include "newscore/controls/DragText.h"
#include "newscore/items/NewsItemTypes.h"

#include <QMimeData>

using namespace InstantCartsFN;

namespace {

// Drops news items on instant-cart buttons and checks which cart each button ends up holding in
// the store. SetUp opens a store with two carts, connects it, the news database and a directory
// with a logged-in user to the program's global objects, and only then creates the window that
// uses them. The test sends each drop through the window's own drag handlers and reads the set
// back from the store. TearDown unloads the forms before it clears those objects, and the base
// fixture goes last.
class InstantCartButtonsNews : public CartStoreFixture {
protected:
    void SetUp() override
    {
        CartStoreFixture::SetUp();
        // A skip or fatal failure in the base returns only from the base's SetUp, so it has to be
        // checked here before the store is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        openStore({"9001", "9002"});
        desk::programObjects().DuzoRazAudio = m_store;
        // The deleter does nothing because the database does not belong to this pointer; a normal
        // one would delete an object owned elsewhere.
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
        QString error;
        m_directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(m_directory) << error.toStdString();
        auto user = m_directory->CreateUser("ann");
        ASSERT_TRUE(user && m_directory->SaveUser(*user) && m_directory->SetPassword(*user, "pw"));
        ASSERT_EQ(m_directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
        desk::programObjects().Directory = m_directory;
        window = new desk::frmInstantCarts;
        ASSERT_TRUE(window->ProcessAction(0, -1, false));
    }
    void TearDown() override
    {
        // Unloads every open form, the instant-cart window among them, which is why the raw
        // pointer is never deleted here.
        for (desk::Form *form : desk::Forms::All())
            form->Unload(desk::vbFormCode);
        // Fresh objects drop the global references to the store, directory and news database
        // before the base tears its own parts down.
        desk::programObjects() = desk::ProgramObjects();
        desk::newsProgram() = desk::NewsProgram();
        CartStoreFixture::TearDown();
    }

    // Declared before the directory, so it is destroyed after it and the folder is not removed
    // while this fixture still holds the directory open.
    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    desk::frmInstantCarts *window = nullptr;
};

TEST_P(InstantCartButtonsNews, StoriesAndAudioItemsGiveTheirCart)
{
    struct Case {
        const char *what;
        QString reference;
        int32_t type;
        int index;
        const char *cart; // what the button holds afterwards ("" empty)
    };
    // Each case has its own button, so a cart left by one cannot pass for the result of another.
    // The first story lists 9002 before 9001, which shows that its order decides and not the lower
    // number.
    const Case cases[] = {
        {"a story's first cart", QString::number(addStory("Flood", {"9002", "9001"})), newscore::nitStory, 1, "9002"},
        {"a story without carts", QString::number(addStory("Quiet")), newscore::nitStory, 2, ""},
        {"an audio item's cart", QString::number(addAudio("9001")), newscore::nitAudio, 3, "9001"},
        {"an audio item without a cart", QString::number(addAudio("")), newscore::nitAudio, 4, ""},
        {"a bulletin", "7", newscore::nitBulletin, 5, ""},
        {"a reference that is no whole number", "1.5", newscore::nitStory, 6, ""},
    };
    for (const Case &c : cases) {
        QMimeData data;
        newscore::setDragText(data, QStringLiteral("!QLNewsItem Reference=%1 ItemType=%2").arg(c.reference).arg(c.type));
        // Starts at a value that neither check accepts, so the handler must set it itself.
        int over = -1;
        window->hdItem_DragOver(c.index, &data, over, 0);
        int effect = -1;
        window->hdItem_DragDrop(c.index, &data, effect, 0);
        // Both effects are 1 even for items that give no cart, so acceptance of the drop says
        // nothing about whether one was found.
        EXPECT_EQ(over, 1) << c.what;
        EXPECT_EQ(effect, 1) << c.what;
        ICSetRecord stored;
        ASSERT_TRUE(GetICSet(1, false, stored)) << c.what;
        // Buttons count from 1 and the stored carts from 0. An empty button is turned into an
        // empty string before its field is read.
        const QString cart = IsEmptyCart(stored, c.index) ? QString() : FieldText(stored.Carts[size_t(c.index - 1)]);
        // Comparing as numbers ignores leading zeros, and an empty text becomes 0, so an empty
        // button matches the "" in the table.
        EXPECT_EQ(cart.toInt(), QString::fromLatin1(c.cart).toInt()) << c.what;
    }
}

} // namespace

// A parameterised suite runs no tests until it is instantiated, so without this line the test
// above would not run.
NEWSROOM_ON_BOTH_ENGINES(InstantCartButtonsNews);
