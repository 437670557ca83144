// The cart browser window and BrowseForCart over a real audio store: the
// window's size per display mode, the close box and Escape as a cancel,
// sending carts to the pad, playing, editing and speaking the selected cart,
// and choosing a cart modally, modeless and not at all.

#include "CartWindowsRun.h"

#include "dispatch/CartBrowsing.h"
#include "interfaces/IfrmVelourEdit.h"
#include "players/AudioPlayer_FN.h"

#include "audiobrowser/CartTableModel.h"
#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "pad/uPad.h"
#include "widgets/windows/WindowPlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>

using cartwindowstest::CartWindowsRun;

namespace {

// An audio editor window that keeps the cart it was asked to open.
class TestEditor : public QWidget, public desk::Form, public desk::IfrmVelourEdit {
public:
    TestEditor() : Form(static_cast<QWidget &>(*this)) { setObjectName("frmVelourEdit"); }
    void SetContentType(int16_t, int16_t) override {}
    void ClearEdits() override {}
    QVariant SetTempLocationOverride(const QString &) override { return {}; }
    void SetDisplayScaleMode(int32_t) override {}
    void setDisplayDescriptions(bool) override {}
    void setDisplayTimings(bool) override {}
    audiostore::IAudioCallback *CallbackForm() const override { return nullptr; }
    void setCallbackForm(audiostore::IAudioCallback *) override {}
    void HideMe() override { hide(); }
    bool OpenHDItem(const QString &HDRef, int32_t, bool) override
    {
        opened << HDRef;
        return true;
    }
    void ClearDetails() override {}
    QString ShownHDRef() const override { return opened.isEmpty() ? QString() : opened.last(); }
    QStringList opened;
};

QSize twips(const QWidget &window, int width, int height)
{
    return {ql::twips(&window, width), ql::twips(&window, height)};
}

void pressEscape(QWidget &window)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
}

} // namespace

TEST(CartBrowserWindowTest, SizeLimitsFollowTheDisplayMode)
{
    CartWindowsRun run;
    ASSERT_TRUE(run.ok);
    desk::frmAudioBrowser &browser = run.browser();
    EXPECT_EQ(browser.windowTitle(), "Audio Browser");
    EXPECT_EQ(browser.DisplayMode(), 2);
    EXPECT_EQ(browser.minimumSize(), twips(browser, 5610, 7060));

    browser.ctlBrowser->detailsAction()->trigger(); // the control's own menu
    EXPECT_EQ(browser.DisplayMode(), 1);
    EXPECT_EQ(browser.minimumSize(), twips(browser, 10950, 9000));
    EXPECT_EQ(browser.maximumSize(), twips(browser, 10950, 9000));
    EXPECT_EQ(browser.size(), twips(browser, 10950, 9000));

    browser.setDisplayMode(3);
    EXPECT_EQ(browser.minimumSize(), twips(browser, 5610, 2000));
    EXPECT_EQ(browser.maximumSize(), twips(browser, 90000, 90000).boundedTo({QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}));
    browser.resize(twips(browser, 20000, 1000));
    EXPECT_EQ(browser.size(), twips(browser, 20000, 2000));

    browser.setDescription("Choose the bed");
    EXPECT_EQ(browser.windowTitle(), "Choose the bed");
}

TEST(CartBrowserWindowTest, CloseBoxAndEscapeHideAsACancelAndActivationClearsIt)
{
    CartWindowsRun run;
    ASSERT_TRUE(run.ok);
    desk::frmAudioBrowser &browser = run.browser();
    for (const bool closeBox : {true, false}) {
        browser.Show();
        ASSERT_TRUE(browser.isVisible());
        if (closeBox)
            browser.close();
        else
            pressEscape(browser);
        EXPECT_FALSE(browser.isVisible()) << closeBox;
        EXPECT_TRUE(browser.Cancelled()) << closeBox;
        EXPECT_TRUE(browser.Loaded()) << "hidden, not unloaded";
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&browser, &activate);
        EXPECT_FALSE(browser.Cancelled()) << closeBox;
    }
    // A cart chosen while a caller waits for the choice hides it with
    // Cancelled False.
    browser.setChoosing(true);
    browser.Show();
    browser.setCancelled(true);
    emit browser.ctlBrowser->CartChosen("2");
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(browser.Cancelled());
}

TEST(CartBrowserWindowTest, SendsCartsToThePadPlaysAndEdits)
{
    CartWindowsRun run;
    ASSERT_TRUE(run.ok);
    desk::frmAudioBrowser &browser = run.browser();

    // An empty list shows the pad and adds nothing; a list adds in order.
    browser.ctlBrowser_ItemsToPad(std::make_shared<audiostore::HDItemList>());
    ASSERT_NE(run.pad(), nullptr);
    EXPECT_TRUE(run.pad()->isVisible());
    EXPECT_EQ(run.pad()->ctlPad->ItemCount(), 0);
    auto items = std::make_shared<audiostore::HDItemList>();
    items->Add(audiostore::GetStoredCart(run.store.get(), "9002"));
    items->Add(audiostore::GetStoredCart(run.store.get(), "1"));
    browser.ctlBrowser_ItemsToPad(items);
    EXPECT_EQ(run.pad()->ctlPad->Entry(1), run.store->NormaliseCart("9002"));
    EXPECT_EQ(run.pad()->ctlPad->Entry(2), run.store->NormaliseCart("1"));
    EXPECT_EQ(run.pad()->ctlPad->ItemCount(), 2);

    // With no players collection, play does nothing.
    ASSERT_EQ(AudioPlayer_FN::Players(), nullptr);
    browser.ctlBrowser_PlayCart("1");

    // Edit opens the cart in an audio editor window; a free cart opens none.
    desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                     [](QWidget *) -> desk::Form * { return new TestEditor; });
    browser.ctlBrowser_EditCart("9001");
    browser.ctlBrowser_EditCart("9050");
    auto *editor = dynamic_cast<TestEditor *>(desk::Forms::Find("frmVelourEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->opened, QStringList{"9001"});
    EXPECT_TRUE(run.answerer().shown("msgbox").isEmpty());
}

TEST(CartBrowserWindowTest, EnterAndADoubleClickOpenTheCartUnlessACallerWaitsForAChoice)
{
    CartWindowsRun run;
    ASSERT_TRUE(run.ok);
    desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                     [](QWidget *) -> desk::Form * { return new TestEditor; });
    desk::frmAudioBrowser &browser = run.browser();
    browser.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QTableView *table = browser.ctlBrowser->cartTable();
    const auto rowOf = [&](const QString &cart) {
        auto *model = browser.ctlBrowser->model();
        return table->visualRect(model->index(model->rowOfCart(run.store->NormaliseCart(cart)), 1)).center();
    };
    EXPECT_TRUE(browser.ctlBrowser->Hint().contains(QStringLiteral("opens")));

    // Browsing: the cart opens in the editor and the browser stays.
    browser.setHDReference("9001");
    QTest::keyClick(table, Qt::Key_Return);
    browser.setHDReference("9002");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rowOf("9002"));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rowOf("9002"));
    const auto opened = [] {
        QStringList carts;
        for (desk::Form *form : desk::Forms::All())
            if (auto *editor = dynamic_cast<TestEditor *>(form))
                carts << editor->opened;
        return carts;
    };
    EXPECT_EQ(opened(), (QStringList{run.store->NormaliseCart("9001"), run.store->NormaliseCart("9002")}));
    EXPECT_TRUE(browser.isVisible());

    // A caller waiting for a choice: Enter chooses, nothing opens.
    bool toldToChoose = false;
    QTimer::singleShot(50, [&] {
        toldToChoose = browser.ctlBrowser->Hint().contains(QStringLiteral("chooses"));
        browser.setHDReference("3");
        QTest::keyClick(table, Qt::Key_Return);
    });
    QString initial;
    EXPECT_EQ(AudioManipulation_FN::BrowseForCart(initial, 0), run.store->NormaliseCart("3"));
    EXPECT_TRUE(toldToChoose);
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(opened().size(), 2);
    EXPECT_TRUE(browser.ctlBrowser->Hint().contains(QStringLiteral("opens"))) << "browsing again afterwards";
}

TEST(CartBrowserWindowTest, SpeaksTheSelectedCartOnlyWhileActive)
{
    CartWindowsRun run;
    ASSERT_TRUE(run.ok);
    QStringList said;
    int stops = 0;
    desk::frmAudioBrowser::setSpeech(
        {[&](const QString &text) { said << "speak " + text; }, [&] { ++stops; }});
    desk::frmAudioBrowser &browser = run.browser();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    browser.setHDReference("2"); // a caller's preset while another window is active
    EXPECT_TRUE(said.isEmpty());
    browser.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    said.clear(); // the activation speaks the current cart
    browser.setHDReference("3");
    EXPECT_EQ(said.size(), 1);
    browser.setHDReference("9050"); // a free cart says nothing
    EXPECT_EQ(said.size(), 1);
    pressEscape(browser);
    EXPECT_EQ(stops, 1);
}

TEST(CartRoutinesBrowseTest, ModalModelessAndCancelled)
{
    CartWindowsRun run;
    ASSERT_TRUE(run.ok);
    desk::frmAudioBrowser &browser = run.browser();
    browser.setDisplayMode(3);

    // Modal: the scripted person chooses cart 3 from the preset.
    QString preset;
    desk::setModalShower([&](QDialog &dialog) {
        preset = browser.HDReference();
        browser.setHDReference("3");
        emit browser.ctlBrowser->CartChosen(browser.HDReference());
        return int(dialog.result());
    });
    QString initial = "  2 ";
    EXPECT_EQ(AudioManipulation_FN::BrowseForCart(initial, 1), run.store->NormaliseCart("3"));
    EXPECT_EQ(initial, "2");
    EXPECT_EQ(preset, run.store->NormaliseCart("2"));
    EXPECT_EQ(browser.DisplayMode(), 2) << "the report layout gives way to the list";

    // Modeless with no preset: back only once the window hides.
    bool wasShown = false;
    QTimer::singleShot(50, [&] {
        wasShown = browser.isVisible();
        preset = browser.HDReference();
        browser.setHDReference("9001");
        emit browser.ctlBrowser->CartChosen(browser.HDReference());
    });
    initial.clear();
    EXPECT_EQ(AudioManipulation_FN::BrowseForCart(initial, 0), run.store->NormaliseCart("9001"));
    EXPECT_TRUE(wasShown);
    EXPECT_EQ(preset, run.store->NormaliseCart("3")) << "where the last use ended";

    // Escape: nothing chosen.
    QTimer::singleShot(50, [&] { pressEscape(browser); });
    initial = "1";
    EXPECT_EQ(AudioManipulation_FN::BrowseForCart(initial, 0), "");
    EXPECT_TRUE(browser.Cancelled());
    EXPECT_FALSE(browser.isVisible());
}

TEST(CartRoutinesBrowseTest, WithoutTheWindowThePersonIsTold)
{
    testsupport::freshAnswerer();
    QString initial = "1";
    EXPECT_EQ(AudioManipulation_FN::BrowseForCart(initial, 0), "");
    EXPECT_EQ(testsupport::TestEnvironment::instance().answerer().shown("msgbox").size(), 1);
}
