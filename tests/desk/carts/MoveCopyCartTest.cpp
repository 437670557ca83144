// The move or copy dialog over a real audio store of tones, the directory's
// logged-on user and the players on the null device: the refusals of OK with
// their texts, the confirmation, the store's move or copy, what the
// requesting window hears, and the proposals, buttons and keys.

#include "carts/frmMoveCopyCart.h"
#include "SystemDirectory.h"

#include "carts/AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audio/AudioFixtures.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/IAudioCallback.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "hditem/uHDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/AudioDevice.h"
#include "playout/PlayoutPlayers.h"
#include "waveform/uWaveform.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using AudioManipulation_FN::frmMoveCopyCart;

namespace {

struct Heard {
    int32_t event;
    QString cart;
    bool operator==(const Heard &other) const = default;
};

class Receiver : public audiostore::IAudioCallback {
public:
    int32_t Callback(int32_t event, QString &cart, QString &, int32_t, bool &) override
    {
        heard.append({event, cart});
        return 0;
    }
    QList<Heard> heard;
};

// A key typed into a widget, as the keyboard gives it.
void type(QWidget *widget, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        type(widget, Qt::Key(QKeySequence(QString(c).toUpper())[0].key()), QString(c));
}

} // namespace

class MoveCopyCart : public ::testing::Test {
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
        ASSERT_EQ(m_directory->LoginWithPassword("ann", "pw", directory::kNewsApplication, "Kelvane"),
                  directory::LoginResult::LoggedIn);
        desk::programObjects().Directory = m_directory;
        ASSERT_TRUE(m_store->Open(m_folder.path() + "/store")) << m_store->LastError().toStdString();
        desk::programObjects().DuzoRazAudio = m_store;
        desk::programObjects().AudioSettings = m_settings;
        for (const char *cart : {"9001", "9002", "500"})
            makeCart(cart);
        testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        AudioPlayer_FN::TerminateAudio();
        AudioPlayer_FN::setPlayersMaker({});
        playout::AudioDevice::setNullOnly(false);
        desk::programObjects().Directory.reset();
        desk::programObjects().DuzoRazAudio.reset();
        desk::programObjects().AudioSettings.reset();
    }
    void makeCart(const QString &cart)
    {
        const QString tone = m_folder.path() + "/tone" + cart + ".wav";
        ASSERT_TRUE(audiotest::writeWav(tone, audiotest::Tone{}));
        ASSERT_TRUE(m_store->ImportAudioFile(cart, tone, 0)) << m_store->LastError().toStdString();
        auto item = m_store->GetHDItem(cart);
        item->setTitle("Tone " + cart);
        ASSERT_EQ(m_store->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
    }
    void startPlayers()
    {
        playout::AudioDevice::setNullOnly(true, true);
        AudioPlayer_FN::setPlayersMaker([] {
            playout::PlayoutPlayers::Options options;
            options.count = 4;
            return std::make_shared<playout::PlayoutPlayers>(options);
        });
        int16_t value = -1;
        ASSERT_TRUE(AudioPlayer_FN::InitialiseAudio(value));
    }
    void cue(const QString &cart)
    {
        ASSERT_GT(AudioManipulation_FN::QuickCueHDItemsListFromHDItem(*m_store->GetHDItem(cart), 0), 0) << cart.toStdString();
    }
    QString title(const QString &cart) { return m_store->GetHDItem(cart)->Title(); }

    QTemporaryDir m_folder;
    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<audiostore::DuzoRazAudio> m_store = std::make_shared<audiostore::DuzoRazAudio>();
    std::shared_ptr<audiostore::RunAudioSettings> m_settings = std::make_shared<audiostore::RunAudioSettings>();
};

TEST_F(MoveCopyCart, OkRefusesWithItsTextsAndChangesNothing)
{
    startPlayers();
    cue("9002");
    struct Case {
        const char *name;
        bool move;
        const char *source;
        const char *destination;
        const char *text;
        int icon;
    };
    const char *range = "must be from 00001 to 99999";
    const QString inPlayer = QStringLiteral("is currently in a player - you must wait for it to finish before it can be ");
    for (const Case &c : {
             Case{"out of range", false, "9001", "100000", "The Destination Cart ", services::vbExclamation},
             Case{"source out of range", true, "0", "9003", "The Original Cart ", services::vbExclamation},
             Case{"not the user's", false, "9001", "600", "You are not allowed to edit cart 600",
                  services::vbExclamation},
             Case{"source playing, move", true, "9002", "9003", "The Original Cart ", services::vbExclamation},
             Case{"destination playing, copy", false, "9001", "9002", "The Destination Cart ",
                  services::vbExclamation},
             Case{"destination playing, move", true, "9001", "9002", "The Destination Cart ",
                  services::vbExclamation},
             Case{"one cart in two spellings", false, "09001", "9001", "You cannot copy an item onto itself",
                  services::vbInformation},
             Case{"may not move another's cart", true, "500", "9003", "You are not allowed to edit cart 500",
                  services::vbExclamation},
         }) {
        auto &answerer = testsupport::freshAnswerer();
        frmMoveCopyCart dialog;
        Receiver receiver;
        dialog.UpdateRequestForm = &receiver;
        dialog.setMoveMode(c.move);
        dialog.setSourceCartNumber(c.source);
        dialog.txtDestinationCartNumber->setText(c.destination);
        EXPECT_FALSE(dialog.Confirm()) << c.name;
        const auto boxes = answerer.shown("msgbox");
        ASSERT_EQ(boxes.size(), 1) << c.name;
        QString expected = QString::fromLatin1(c.text);
        if (expected.endsWith(' ')) {
            const bool sourceFault = expected.contains("Original");
            const bool rangeFault = QString::fromLatin1(c.name).contains("range");
            expected += rangeFault ? QString::fromLatin1(range)
                                   : inPlayer + (sourceFault ? "moved" : "overwritten");
        }
        EXPECT_EQ(boxes[0].prompt, expected) << c.name;
        EXPECT_EQ(boxes[0].style & 0x70, c.icon) << c.name;
        EXPECT_TRUE(receiver.heard.isEmpty()) << c.name;
        EXPECT_TRUE(dialog.Tag().isEmpty()) << c.name;
        EXPECT_EQ(dialog.UpdateRequestForm, &receiver) << c.name; // still open, still set up
    }
    EXPECT_EQ(title("9001"), "Tone 9001");
    EXPECT_EQ(title("9002"), "Tone 9002");

    // A playing source may still be copied.
    auto &answerer = testsupport::freshAnswerer();
    answerer.answer(services::vbNo);
    frmMoveCopyCart dialog;
    dialog.setMoveMode(false);
    dialog.setSourceCartNumber("9002");
    dialog.txtDestinationCartNumber->setText("9004");
    EXPECT_FALSE(dialog.Confirm());
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_EQ(answerer.shown("msgbox")[0].prompt, "Do you definitely want to COPY \nCart 9002 to Cart 9004");
}

TEST_F(MoveCopyCart, TheDestinationDecidesWhichChoicesAreOffered)
{
    struct Case {
        const char *source;
        const char *destination;
        bool copy;
        bool move;
    };
    for (const Case &c : {Case{"9001", "9003", true, true}, Case{"500", "9003", true, false},
                          Case{"9001", "600", false, false}, Case{"9001", "100000", false, false},
                          Case{"9001", "", false, false}}) {
        frmMoveCopyCart dialog;
        dialog.setSourceCartNumber(c.source);
        dialog.txtDestinationCartNumber->setText(c.destination);
        EXPECT_EQ(dialog.optCopy->isEnabled(), c.copy) << c.source << " " << c.destination;
        EXPECT_EQ(dialog.optMove->isEnabled(), c.move) << c.source << " " << c.destination;
    }
}

TEST_F(MoveCopyCart, MoveAndCopyTellTheRequestingWindow)
{
    struct Case {
        bool move;
        bool jump;
        const char *source; // as the caller spells it
        const char *destination;
        QList<Heard> heard;
    };
    for (const Case &c : {Case{true, false, "09002", "9005", {{2, "09002"}, {2, "9005"}}},
                          Case{false, false, "9001", "9006", {{2, "9006"}}},
                          Case{false, true, "9001", "9007", {{0, "9007"}}},
                          Case{true, true, "9002", "9008", {{0, "9008"}}}}) {
        const QString sourceTitle = title(c.source);
        auto &answerer = testsupport::freshAnswerer();
        answerer.answer(services::vbYes);
        frmMoveCopyCart dialog;
        Receiver receiver;
        dialog.UpdateRequestForm = &receiver;
        dialog.JumpToDestinationOnMove = c.jump;
        dialog.setMoveMode(c.move);
        dialog.setSourceCartNumber(c.source);
        dialog.txtDestinationCartNumber->setText(c.destination);
        ASSERT_TRUE(dialog.Confirm()) << c.destination;
        const auto boxes = answerer.shown("msgbox");
        ASSERT_EQ(boxes.size(), 1) << c.destination;
        EXPECT_EQ(boxes[0].prompt, QStringLiteral("Do you definitely want to %1 \nCart %2 to Cart %3")
                                       .arg(c.move ? "MOVE" : "COPY", c.source, c.destination));
        EXPECT_EQ(boxes[0].style & 0x0F, services::vbYesNo);
        EXPECT_EQ(receiver.heard, c.heard) << c.destination;
        EXPECT_EQ(dialog.Tag(), c.destination);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.UpdateRequestForm);
        EXPECT_FALSE(dialog.JumpToDestinationOnMove);
        EXPECT_EQ(title(c.destination), sourceTitle);
        // Moved away, or kept.
        EXPECT_EQ(m_store->GetHDItem(c.source)->Length() < 0, c.move) << c.destination;
        if (c.move)
            makeCart(c.source);
    }
}

TEST_F(MoveCopyCart, CopyWithoutConfirmationAsksNothingAndOverwritesWhatTheDestinationHeld)
{
    makeCart("9003");
    auto &answerer = testsupport::freshAnswerer();
    frmMoveCopyCart dialog;
    dialog.DontAskForConfirmation = true;
    dialog.setMoveMode(false);
    dialog.setSourceCartNumber("9001");
    dialog.txtDestinationCartNumber->setText("9003");
    ASSERT_TRUE(dialog.Confirm());
    EXPECT_TRUE(answerer.shown().isEmpty());
    EXPECT_EQ(title("9003"), "Tone 9001");
    EXPECT_FALSE(dialog.DontAskForConfirmation);

    // Cancel leaves no destination and lets go of the set-up.
    frmMoveCopyCart cancelled;
    Receiver receiver;
    cancelled.UpdateRequestForm = &receiver;
    cancelled.setSourceCartNumber("9001");
    cancelled.cmdCancel->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled.Tag().isEmpty());
    EXPECT_FALSE(cancelled.UpdateRequestForm);
    EXPECT_TRUE(receiver.heard.isEmpty());
}

TEST_F(MoveCopyCart, ProposesFindsAndTakesItsKeys)
{
    makeCart("9004");
    frmMoveCopyCart dialog;
    // The first free cart after the first of the user's own.
    EXPECT_EQ(dialog.txtDestinationCartNumber->text(), "09003");
    dialog.txtDestinationCartNumber->setText("9003");
    dialog.FindNextEmptyCart();
    EXPECT_EQ(dialog.txtDestinationCartNumber->text(), "09005");
    dialog.txtDestinationCartNumber->setText("1");
    dialog.FindNextPersonalCart();
    EXPECT_EQ(dialog.txtDestinationCartNumber->text(), "09003");

    // Both sides show their carts, with waveforms from the peak data.
    dialog.setSourceCartNumber("9001");
    EXPECT_EQ(dialog.hdSource->CartReference(), "09001");
    EXPECT_TRUE(dialog.waveSource->PeakData());
    dialog.txtDestinationCartNumber->setText("9001");
    EXPECT_EQ(dialog.hdDest->CartReference(), "09001");
    dialog.txtDestinationCartNumber->setText("9003");
    EXPECT_FALSE(dialog.hdDest->HDItem());
    EXPECT_FALSE(dialog.waveDestination->PeakData());

    // The letters choose; this store's carts may hold letters, so the
    // destination box keeps them.
    dialog.cmdOK->setFocus();
    type(dialog.cmdOK, Qt::Key_M, "m");
    EXPECT_TRUE(dialog.MoveMode());
    EXPECT_TRUE(dialog.optMove->Pressed());
    type(dialog.cmdOK, Qt::Key_C, "C", Qt::ShiftModifier);
    EXPECT_FALSE(dialog.MoveMode());
    EXPECT_TRUE(dialog.optCopy->Pressed());
    dialog.txtDestinationCartNumber->setText("9003");
    type(dialog.cmdOK, Qt::Key_N, "n");
    EXPECT_EQ(dialog.txtDestinationCartNumber->text(), "09005");
    dialog.txtDestinationCartNumber->clear();
    typeText(dialog.txtDestinationCartNumber, "news");
    EXPECT_EQ(dialog.txtDestinationCartNumber->text(), "news");
}

TEST_F(MoveCopyCart, NumericCartsTakeAtMostTheHighestCartsDigits)
{
    ASSERT_TRUE(m_store->setOptions(m_store->Options() | audiostore::soWholeNumbersOnly));
    frmMoveCopyCart dialog;
    EXPECT_EQ(dialog.txtDestinationCartNumber->maxLength(), 5);
    dialog.txtDestinationCartNumber->clear();
    typeText(dialog.txtDestinationCartNumber, "12a3456");
    EXPECT_EQ(dialog.txtDestinationCartNumber->text(), "12345");
    // Here the letters choose even in the destination box.
    type(dialog.txtDestinationCartNumber, Qt::Key_M, "m");
    EXPECT_TRUE(dialog.MoveMode());
}
