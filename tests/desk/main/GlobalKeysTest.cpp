// The studio keys every studio window shares, as a table over a logged-on
// main window with a test players engine, instant carts and quick recording
// that only note what they were asked; and the keys before anyone logs in.
#include "../players/TestPlayers.h"
#include "KelvaneRun.h"

#include "dispatch/Desk4_FN.h"
#include "players/AudioPlayer_FN.h"
#include "carts/InstantCartsFN.h"

#include "audiostore/DuzoRazAudio.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "ScopedTraceFolder.h"

#include <QTextEdit>
#include <optional>

using namespace kelvanetest;
using desk::Desk4_FN::ProcessGlobalKey;

namespace {

struct Played {
    int16_t index;
    bool cueOnly;
    bool operator==(const Played &) const = default;
};

struct KeyCase {
    const char *name;
    int16_t key;
    int16_t shift;
    const char *cart;
    bool allowInstantCarts;
    int16_t result;
    std::optional<Played> played;
    bool recorded = false;
    const char *functionKeyCart = nullptr; // the item's cart the players got; "" none; null not asked
    bool playersUseFunctionKey = false;
};

class GlobalKeys : public KelvaneRunTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker([this] { return engine; });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
        InstantCartsFN::setPlayInstantCartHandler([this](int16_t index, bool &cueOnly, int16_t &source) {
            played.push_back({index, cueOnly});
            EXPECT_EQ(source, 1);
            return int16_t(1);
        });
        AudioPlayer_FN::setQuickRecordHandler([this](QString &cart, QString &, float &, bool &skip) {
            recordedCarts << cart;
            EXPECT_FALSE(skip);
            return true;
        });
    }
    void TearDown() override
    {
        InstantCartsFN::setPlayInstantCartHandler({});
        AudioPlayer_FN::setQuickRecordHandler({});
        AudioPlayer_FN::setPlayersMaker({});
        KelvaneRunTest::TearDown();
    }

    std::shared_ptr<playerstest::TestPlayers> engine = std::make_shared<playerstest::TestPlayers>(2);
    std::vector<Played> played;
    QStringList recordedCarts;
};

} // namespace

TEST_P(GlobalKeys, RouteAsTheTableSays)
{
    const KeyCase &c = GetParam();
    if (c.playersUseFunctionKey)
        engine->functionKeyAnswer = [](int16_t) { return int16_t(0); };
    EXPECT_EQ(ProcessGlobalKey(c.key, c.shift, QString::fromLatin1(c.cart), c.allowInstantCarts, false), c.result);
    if (c.played)
        EXPECT_EQ(played, std::vector<Played>{*c.played});
    else
        EXPECT_TRUE(played.empty());
    EXPECT_EQ(recordedCarts, c.recorded ? QStringList{QString()} : QStringList());
    if (c.functionKeyCart) {
        ASSERT_EQ(engine->functionKeys.size(), 1u);
        EXPECT_EQ(engine->functionKeys[0].key, c.key);
        EXPECT_EQ(engine->functionKeys[0].shift, c.shift);
        const QString cart = QString::fromLatin1(c.functionKeyCart);
        EXPECT_EQ(engine->functionKeys[0].cart,
                  cart.isEmpty() ? cart : desk::programObjects().DuzoRazAudio->NormaliseCart(cart));
    } else {
        EXPECT_TRUE(engine->functionKeys.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlobalKeys,
    ::testing::Values(KeyCase{"ShiftZeroPlaysTwenty", 48, 1, "", true, 0, Played{20, false}},
                      KeyCase{"CtrlShiftZeroCuesTwenty", 48, 3, "", true, 0, Played{20, true}},
                      KeyCase{"DigitPlaysItsCart", 51, 0, "", true, 0, Played{3, false}},
                      KeyCase{"AltAloneChangesNothing", 51, 4, "", true, 0, Played{3, false}},
                      KeyCase{"KeypadSevenPlaysSeven", 103, 0, "", true, 0, Played{7, false}},
                      KeyCase{"KeypadZeroPlaysTen", 96, 0, "", true, 0, Played{10, false}},
                      KeyCase{"CtrlAltFiveSwallowedWithoutInstantCarts", 53, 6, "", false, 0, std::nullopt},
                      KeyCase{"CtrlAltFiveSwallowedWithInstantCarts", 53, 6, "", true, 0, std::nullopt},
                      KeyCase{"CtrlAltShiftFiveCuesFifteen", 53, 7, "", true, 0, Played{15, true}},
                      KeyCase{"DigitComesBackWithoutInstantCarts", 53, 0, "", false, 53, std::nullopt},
                      KeyCase{"CtrlInsertSwallowed", 45, 2, "", true, 0, std::nullopt},
                      KeyCase{"CtrlShiftInsertRecords", 45, 3, "", false, 0, std::nullopt, true},
                      KeyCase{"InsertComesBack", 45, 0, "", true, 45, std::nullopt},
                      KeyCase{"ShiftInsertComesBack", 45, 1, "", true, 45, std::nullopt},
                      KeyCase{"LetterComesBack", 65, 2, "9011", true, 65, std::nullopt},
                      KeyCase{"AltF5HandsTheCartsItem", 116, 4, "9011", true, 116, std::nullopt, false, "9011"},
                      KeyCase{"F5WithoutAltHandsNoItem", 116, 0, "9011", true, 116, std::nullopt, false, ""},
                      KeyCase{"AltF5WithoutACartHandsNoItem", 116, 4, "", true, 116, std::nullopt, false, ""},
                      KeyCase{"F16UsedByThePlayers", 127, 1, "", true, 0, std::nullopt, false, "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GlobalKeysBeforeLogin, EveryKeyComesBackAndTheTraceLineIsStillWritten)
{
    const testsupport::ScopedTraceFolder traceFolder;
    ql::globalUtility().setTraceLevel(10);
    desk::programObjects() = desk::ProgramObjects();
    auto engine = std::make_shared<playerstest::TestPlayers>(1);
    AudioPlayer_FN::setPlayersMaker([engine] { return engine; });
    int16_t value = -1;
    ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    bool played = false;
    InstantCartsFN::setPlayInstantCartHandler([&](int16_t, bool &, int16_t &) {
        played = true;
        return int16_t(1);
    });

    EXPECT_EQ(ProcessGlobalKey(53, 3, QStringLiteral("9001"), true, true), 53);
    EXPECT_EQ(ProcessGlobalKey(116, 4, QString(), false, false), 116);
    EXPECT_FALSE(played);
    EXPECT_TRUE(engine->functionKeys.empty());
    ql::globalUtility().setTraceLevel(5);
    EXPECT_EQ(ProcessGlobalKey(13, 0, QString(), false, false), 13);

    InstantCartsFN::setPlayInstantCartHandler({});
    AudioPlayer_FN::TerminateAudio();
    AudioPlayer_FN::setPlayersMaker({});
    ql::globalUtility().setTraceLevel(0);
    QFile trace(qlGeneral::CurrentTraceFile());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trace.readAll());
    EXPECT_TRUE(text.contains("Key:5 &H35 (+&H3):SC HDRef:9001,CIC=Y,HkH")) << text.toStdString();
    EXPECT_TRUE(text.contains("Key:t &H74 (+&H4):A,CIC=N")) << text.toStdString();
    EXPECT_FALSE(text.contains("&HD")) << "written below level 10";
}

TEST(Desk4_FN, TheCaretGoesToTheStartAndTheSupportFileGetsNoExtraFiles)
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Council vote\nThe council voted last night."));
    QTextCursor end = editor.textCursor();
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    desk::Desk4_FN::MoveCaretToStart(&editor);
    EXPECT_EQ(editor.textCursor().position(), 0);
    EXPECT_FALSE(editor.textCursor().hasSelection());
    desk::Desk4_FN::MoveCaretToStart(nullptr);
    EXPECT_TRUE(desk::Desk4_FN::GetSupportFileExtraFiles().isEmpty());
}
