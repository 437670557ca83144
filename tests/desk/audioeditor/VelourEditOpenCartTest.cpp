// Opening a cart from the editor pool: the stored length mended when the
// file's differs, a new cart's defaults, the file's mark, the navigation and
// whether the players hold the cart.
#include "VelourEditRun.h"

#include "TestPlayers.h"

#include "directory/DirectoryUser.h"
#include "hoverbutton/uHoverButton.h"
#include "players/AudioPlayer_FN.h"
#include "playout/AudioDevice.h"

#include <QComboBox>
#include <QLabel>

using namespace velouredittest;
using playerstest::TestPlayers;
using playerstest::TestRecorder;

namespace {

// Opens carts in the editor window and compares what the window shows with what the store holds
// afterwards. The cart helper writes a tone file whose real length can differ from the stored one,
// which is what the mending test needs. The last test puts its own players and recorder behind
// AudioPlayer_FN, so the tear-down has to restore that global state as well as the device mode.
// Both are shared by the whole process and would otherwise reach later tests.
class VelourEditOpenCartTest : public VelourEditRun {
protected:
    void SetUp() override
    {
        // The device mode is set before the base class sets up its run, so whatever that opens
        // already gets the null device.
        playout::AudioDevice::setNullOnly(true, true);
        VelourEditRun::SetUp();
    }
    void TearDown() override
    {
        VelourEditRun::TearDown();
        // The maker of the last test captures a local variable by reference and must not be called
        // once that test's body has ended, so an empty one replaces it.
        AudioPlayer_FN::setPlayersMaker({});
        playout::AudioDevice::setNullOnly(false);
    }
    // A cart whose file lasts `file` seconds and whose stored length and
    // extro are as given.
    void cart(const QString &number, double file, float stored, float extro)
    {
        makeToneCart(number, file, [&](audiostore::HDItem &item) {
            item.setLength(stored);
            item.setExtro(extro);
            // An intro end other than 0 makes it visible when opening the cart clears the points.
            item.setIntroEnd(2);
        });
    }
};

class RecorderHolding : public TestRecorder {
public:
    // Carts are compared as numbers, so 09070 matches 9070. The empty check is needed because an
    // empty text converts to 0 and would match a cart 0 or any text that is no number.
    bool HoldsCart(const QString &c) const override { return !cart.isEmpty() && c.toInt() == cart.toInt(); }
    QString cart;
};

} // namespace

TEST_F(VelourEditOpenCartTest, AStoredLengthThatNoLongerFitsTheFileIsMended)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    struct Case {
        const char *cart;
        double file;
        float stored, extro;
        float storedAfter, extroAfter; // in the store afterwards
        float shownExtro;              // in the window
        bool mended;
    };
    // A difference of 0.04 s is tolerated and one of 0.06 s is mended. An extro that stood at the
    // old end, 12.00, moves with it to 12.06, while one at 8 stays. With a stored length of -5 the
    // store is left alone, and the window puts the extro at the file's end, 12.04.
    for (const Case &c : {Case{"9040", 12.04, 12.00f, 12.00f, 12.00f, 12.00f, 12.00f, false},
                         Case{"9041", 12.06, 12.00f, 12.00f, 12.06f, 12.06f, 12.06f, true},
                         Case{"9042", 12.06, 12.00f, 8.0f, 12.06f, 8.0f, 8.0f, true},
                         Case{"9043", 12.04, -5.0f, 8.0f, -5.0f, 8.0f, 12.04f, false}}) {
        SCOPED_TRACE(c.cart);
        cart(QString::fromLatin1(c.cart), c.file, c.stored, c.extro);
        // Traces add up over the cases, so the count before opening is subtracted from the one
        // after it.
        const int mends = traceCount(QStringLiteral("Updating Cart header due to length mismatch"));
        ASSERT_TRUE(editor->OpenHDItem(QString::fromLatin1(c.cart), 1, false));
        // The item is fetched again from the store, as the window's copy may differ from it: the
        // last case has 8 stored and 12.04 shown.
        const auto stored = store()->GetHDItem(QString::fromLatin1(c.cart));
        EXPECT_NEAR(stored->Length(), c.storedAfter, 0.001);
        EXPECT_NEAR(stored->Extro(), c.extroAfter, 0.001);
        EXPECT_EQ(traceCount(QStringLiteral("Updating Cart header due to length mismatch")) - mends, c.mended ? 1 : 0);
        const auto &shown = *editor->mclsAudioInformation;
        EXPECT_NEAR(shown.Extro(), c.shownExtro, 0.001);
        EXPECT_NEAR(shown.AudioEnd(), c.file, 0.001);
        // A negative stored length clears every point.
        if (c.stored < 0) {
            EXPECT_FLOAT_EQ(shown.IntroEnd(), 0);
        }
        // Mending the header is not an edit by the user, so the window must not count the cart as
        // changed.
        EXPECT_FALSE(editor->bEdited);
        EXPECT_EQ(editor->lblCartNumber->text(), QStringLiteral(" Cart No: ") + QString::fromLatin1(c.cart));
    }
}

TEST_F(VelourEditOpenCartTest, ANewCartIsNewsInTheUsersCategory)
{
    desk::frmVelourEdit *editor = open(QStringLiteral("9001"));
    ASSERT_TRUE(editor);
    struct Case {
        QVariant preference;
        int category;
    };
    // The case without a preference has to run first, because the value set by the second stays
    // with the user. Unset gives category 100, and 7 gives 7.
    for (const Case &c : {Case{QVariant(), 100}, Case{QVariant(7), 7}}) {
        if (c.preference.isValid())
            desk::loggedOnUser()->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), c.preference);
        ASSERT_TRUE(editor->OpenHDItem(QStringLiteral("9060"), 1, false));
        const auto &item = *editor->mclsAudioInformation;
        // No cart 9060 was made, so there is no audio to measure and both length and audio end
        // read -1.
        EXPECT_FLOAT_EQ(item.Length(), -1);
        EXPECT_FLOAT_EQ(item.AudioEnd(), -1);
        EXPECT_EQ(item.ContentType(), 18);
        EXPECT_EQ(item.CategoryNumber(), c.category);
        EXPECT_EQ(editor->comboContentType->currentData().toInt(), 18);
        EXPECT_FALSE(editor->bEdited);
    }
    // Blanks open nothing.
    EXPECT_FALSE(editor->OpenHDItem(QStringLiteral("   "), 1, false));
    EXPECT_EQ(traceCount(QStringLiteral("Exit frmVelourEdit:OpenHDItem - No Edit HD Reference")), 1);
    EXPECT_TRUE(editor->EditHDRef.isEmpty());
}

TEST_F(VelourEditOpenCartTest, ThePoolsWindowHoldsTheCartsFileUntilItHides)
{
    makeToneCart(QStringLiteral("9123"), 2, [](audiostore::HDItem &item) { item.setTitle(QStringLiteral("Jingle")); });
    // The second cart gives the navigation somewhere to go: Next is enabled on 9123 because 9124
    // follows it.
    makeToneCart(QStringLiteral("9124"), 2);
    auto *editor = dynamic_cast<desk::frmVelourEdit *>(desk::AudioEditor_FN::EditHDItem(nullptr, QStringLiteral("9123"), 0));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->txtDescription[1]->text(), QStringLiteral("Jingle"));
    EXPECT_TRUE(editor->isVisible());
    // The store reports the file as being edited from the opening of the window until HideMe,
    // which is how the hold is released.
    EXPECT_TRUE(store()->IsCartFileBeingEdited(QStringLiteral("9123")));
    EXPECT_TRUE(editor->hovNavNext->isEnabled());
    // The same cart in another form finds the same window.
    EXPECT_EQ(desk::AudioEditor_FN::EditHDItem(nullptr, QStringLiteral("09123"), 0), editor);
    editor->HideMe();
    EXPECT_FALSE(store()->IsCartFileBeingEdited(QStringLiteral("9123")));
}

TEST_F(VelourEditOpenCartTest, TheCartIsInUseWhileAPlayerOrTheRecorderHoldsIt)
{
    makeToneCart(QStringLiteral("9070"), 2);
    desk::frmVelourEdit *editor = open(QStringLiteral("9070"));
    ASSERT_TRUE(editor);
    std::shared_ptr<TestPlayers> players;
    // InitialiseAudio calls this maker. It keeps a second reference to the players in the local
    // variable, so the test can change what they hold while the audio is running.
    AudioPlayer_FN::setPlayersMaker([&] {
        players = std::make_shared<TestPlayers>(2, false);
        players->recorder = std::make_unique<RecorderHolding>();
        return players;
    });
    // With the audio ended there are no players to ask, and the cart must then count as free.
    AudioPlayer_FN::TerminateAudio();
    EXPECT_FALSE(editor->IsCartInUse());
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    ASSERT_TRUE(players);
    struct Case {
        const char *name;
        QString player, recorder;
        bool inUse;
    };
    // Both holders are set in each case, so nothing carries over. A different cart in either is no
    // use of 9070, and one matching holder is enough.
    for (const Case &c : {Case{"nobody", QString(), QString(), false},
                          Case{"another cart", QStringLiteral("9071"), QStringLiteral("9072"), false},
                          Case{"a player", QStringLiteral("9070"), QString(), true},
                          Case{"the recorder", QString(), QStringLiteral("9070"), true}}) {
        players->player(2).cart = c.player;
        // The cast is valid because the maker above put a RecorderHolding there.
        static_cast<RecorderHolding &>(*players->recorder).cart = c.recorder;
        EXPECT_EQ(editor->IsCartInUse(), c.inUse) << c.name;
    }
    AudioPlayer_FN::TerminateAudio();
}
