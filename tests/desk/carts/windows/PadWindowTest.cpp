// The pad window on both database engines: stories and audio items dropped
// on the pad put their carts onto it, other news items are welcome but give
// nothing, and the pad's request for a cart goes to the cart browser window,
// starting at the next free personal cart and keeping the old cart when the
// person cancels or may not edit the chosen one.

#include "CartStoreFixture.h"
#include "CartWindowsRun.h"

#include "startup/NewsProgram.h"

#include "audiobrowser/uAudioBrowser.h"
#include "newscore/controls/DragText.h"
#include "pad/uPad.h"
#include "widgets/windows/WindowPlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>

namespace {

class PadWindowTest : public CartStoreFixture {
protected:
    void SetUp() override
    {
        CartStoreFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run.ok);
        openStore({"9001", "9002", "9003", "9004"});
        desk::programObjects().DuzoRazAudio = m_store;
        desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
        ASSERT_TRUE(desk::ShowPadWindow());
        window = run.pad();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        desk::newsProgram() = desk::NewsProgram();
        CartStoreFixture::TearDown();
    }

    struct Drop {
        int effect = -1;
        bool handled = false;
    };
    // A news item's drag text over the pad and dropped at `position`.
    Drop drop(int32_t reference, int32_t type, int position, Drop *over = nullptr)
    {
        QMimeData data;
        newscore::NewsItemDragText text;
        text.Reference = reference;
        text.ItemType = type;
        newscore::setDragText(data, text.text());
        Drop result;
        if (over)
            window->ctlPad_OLEDragOver(position, &data, over->effect, 1, 0, 0, 0, 2, over->handled);
        window->ctlPad_OLEDragDrop(position, &data, result.effect, 1, 0, 0, 0, result.handled);
        return result;
    }
    QStringList entries() const
    {
        QStringList list;
        // The carts by number, whatever width the store gives them.
        for (int i = 1; i <= window->ctlPad->ItemCount(); ++i)
            list << QString::number(window->ctlPad->Entry(i).toInt());
        return list;
    }

    cartwindowstest::CartWindowsRun run;
    desk::frmPad *window = nullptr;
};

} // namespace

TEST_P(PadWindowTest, DroppedStoriesAndAudioItemsPutTheirCartsOnThePad)
{
    EXPECT_EQ(window->windowTitle(), "Pad");
    EXPECT_EQ(window->minimumSize(), QSize(ql::twips(window, 3480), ql::twips(window, 3675)));
    EXPECT_EQ(window->maximumSize(), QSize(ql::twips(window, 4575), ql::twips(window, 20000)));
    ASSERT_TRUE(window->ctlPad->AddEntry("9004"));
    QSignalSpy changed(window->ctlPad, &controls::uPad::ItemsChanged);

    Drop story = drop(addStory("Flood", {"9001", "9002", "9003"}), newscore::nitStory, 1);
    EXPECT_EQ(story.effect, 1);
    EXPECT_TRUE(story.handled);
    EXPECT_EQ(entries(), (QStringList{"9001", "9002", "9003", "9004"})) << "at successive positions";
    EXPECT_EQ(changed.size(), 3);

    struct Case {
        const char *what;
        int32_t reference;
        int32_t type;
    };
    const Case nothing[] = {{"a story without carts", addStory("Quiet"), newscore::nitStory},
                            {"a story that is gone", 999, newscore::nitStory},
                            {"an audio item without a cart", addAudio(""), newscore::nitAudio},
                            {"a bulletin", 7, newscore::nitBulletin}};
    for (const Case &c : nothing) {
        Drop over;
        const Drop dropped = drop(c.reference, c.type, 2, &over);
        EXPECT_EQ(over.effect, 1) << c.what << ": every news item looks welcome";
        EXPECT_TRUE(over.handled) << c.what;
        EXPECT_EQ(dropped.effect, 0) << c.what;
        EXPECT_TRUE(dropped.handled) << c.what;
    }
    EXPECT_EQ(window->ctlPad->ItemCount(), 4);

    const Drop audio = drop(addAudio("9002"), newscore::nitAudio, 5);
    EXPECT_EQ(audio.effect, 1);
    EXPECT_EQ(entries().last(), "9002");

    // A drag that is no news item is the pad's own.
    QMimeData plain;
    plain.setText("hello");
    int effect = -1;
    bool handled = false;
    window->ctlPad_OLEDragOver(1, &plain, effect, 1, 0, 0, 0, 2, handled);
    EXPECT_EQ(effect, 0);
    EXPECT_FALSE(handled);
}

TEST_P(PadWindowTest, TheBrowserAnswersThePadsRequestForACart)
{
    desk::frmAudioBrowser &browser = run.browser();
    // Cancelled: the browser started at the next free personal cart, the
    // pad window waited disabled, and the cart stays empty.
    QString startedAt;
    bool padDisabled = false;
    QTimer::singleShot(50, [&] {
        startedAt = browser.HDReference();
        padDisabled = !window->isEnabled();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&browser, &escape);
    });
    QString cart;
    window->ctlPad_BrowseForCart(cart);
    EXPECT_EQ(startedAt.toInt(), 9005);
    EXPECT_TRUE(padDisabled);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(cart, "");

    // A chosen cart the person may edit is taken; one outside the personal
    // area is refused with the warning and the old cart kept.
    for (const auto &[chosen, expected] : {std::pair{"9003", "9003"}, std::pair{"2", "9001"}}) {
        QTimer::singleShot(50, [&, chosen = QString(chosen)] {
            browser.setHDReference(chosen);
            emit browser.ctlBrowser->CartChosen(browser.HDReference());
        });
        // The database fixture's answerer hears the messages.
        m_answerer->clear();
        cart = "9001";
        window->ctlPad_BrowseForCart(cart);
        EXPECT_EQ(cart.toInt(), QString(expected).toInt()) << chosen;
        const auto boxes = m_answerer->shown("msgbox");
        EXPECT_EQ(boxes.size(), QString(chosen) == "2" ? 1 : 0) << chosen;
        if (!boxes.isEmpty())
            EXPECT_TRUE(boxes[0].prompt.startsWith("You are not allowed to edit cart "));
    }
}

NEWSROOM_ON_BOTH_ENGINES(PadWindowTest);
