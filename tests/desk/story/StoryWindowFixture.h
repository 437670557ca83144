#pragma once
// A running main window (first start, SQLite news database, the audio store
// in the run's folder) with the real story window in its catalogue, a fake
// clock, and helpers to make carts holding a tone and stored stories and to
// close a window while it waits.
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "AudioFixtures.h"

#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "frmStory.h"
#include "StoryWindows.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace storytest {

class StoryWindowTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        m_previousClock = services::installClock(clock);
        // The title box and the options menu run local loops.
        kelvanetest::clearApplicationExit();
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        desk::RegisterStoryWindows();
        // No cart is in the capture range unless a test says so.
        settings().setCaptureAudioRangeStart(0);
        settings().setCaptureAudioRangeEnd(0);
    }
    void TearDown() override
    {
        KelvaneRunTest::TearDown();
        desk::windowCatalogue().Clear();
        services::installClock(m_previousClock);
    }

    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    newscore::cNewsDBSettings &settings() { return *db().Settings(); }
    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    directory::DirectoryUser &user() { return *desk::programObjects().Directory->CurrentUser(); }

    // A cart of the store holding a second of tone, titled.
    QString cartWithAudio(const QString &cart, const QString &title)
    {
        const QString wav = run.root() + QStringLiteral("/tone-") + cart + QStringLiteral(".wav");
        EXPECT_TRUE(audiotest::writeWav(wav, {22050, 1, 22050}));
        EXPECT_TRUE(store().ImportAudioFile(cart, wav, 0)) << store().LastError().toStdString();
        auto item = store().GetHDItem(cart, audiostore::kLoadEverything);
        item->setTitle(title);
        EXPECT_EQ(store().SaveHDItem(cart, *item, audiostore::cfgDescription), audiostore::srOK);
        return store().NormaliseCart(cart);
    }
    // A new story with these carts (which the store holds), saved when asked.
    std::shared_ptr<newscore::cNewsStory> story(const QString &title, const QStringList &carts = {}, bool save = true)
    {
        auto story = db().GetNewStory();
        story->setTitle(title);
        story->setAuthor(kelvanetest::kAdmin);
        story->setBody(QStringLiteral("<p>Crews were called to the old grain store at ten.</p>"));
        for (const QString &cart : carts)
            story->HDItems()->Add(store().GetHDItem(cart, audiostore::kLoadForReading));
        if (save) {
            EXPECT_TRUE(db().SaveStory(story));
        }
        return story;
    }

    // The user's default audio category, made one the news database has.
    int16_t audioCategory()
    {
        const auto categories = db().AudioCategories();
        int16_t number = 100;
        if (!categories || !categories->FindItem(number))
            number = categories && categories->Count() > 0 ? categories->Item(1)->ItemNumber() : 0;
        user().Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), number);
        return number;
    }
    // A stored audio item of that category for the cart.
    int32_t audioItem(const QString &title, const QString &cart)
    {
        auto audio = db().GetNewAudio();
        audio->setTitle(title);
        audio->setHDReference(cart);
        audio->setCategory(audioCategory());
        EXPECT_TRUE(db().SaveAudio(audio, false));
        return audio->Reference();
    }

    // Opens the story through the dispatcher; no story opens a new one.
    desk::frmStory *open(const std::shared_ptr<newscore::cNewsStory> &story)
    {
        return dynamic_cast<desk::frmStory *>(story ? desk::Desk4_FN::OpenStory(story)
                                                    : desk::Desk4_FN::NewStory(-1));
    }

    // Closes a window whose story was never meant to be saved, so the close
    // asks nothing.
    static void closeUnsaved(desk::frmStory &window)
    {
        if (const auto shown = window.NewsStory())
            shown->setEdited(false);
        window.Unload();
    }

    // A cart browser window for a window's choice of a cart: on screen, as
    // while the person looks, until the waiting window has gone (or a few
    // seconds have passed), then answering with `cart`.
    static kelvanetest::TestCartBrowser *browserWaitingFor(QWidget &waiting, const QString &cart)
    {
        auto *browser = new kelvanetest::TestCartBrowser;
        browser->answer = cart;
        const QPointer<QWidget> alive(&waiting);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        browser->visibleWhile = [alive, since] { return alive && since->elapsed() < 5000; };
        return browser;
    }
    // Closes the window, as the person or the program would, once the
    // events run again (inside whatever the window waits in then).
    static void closeSoon(desk::Form &window, const std::function<void()> &unsaved)
    {
        QWidget *widget = &window.window();
        QTimer::singleShot(30, widget, [&window, unsaved] {
            unsaved();
            window.Unload();
        });
    }

    QStringList prompts()
    {
        QStringList texts;
        for (const auto &box : run.answerer().shown(QStringLiteral("msgbox")))
            texts << box.prompt;
        return texts;
    }

    std::shared_ptr<services::FakeClock> clock = std::make_shared<services::FakeClock>(
        QDateTime(QDate(2026, 12, 17), QTime(9, 0, 1), QTimeZone::utc()));

private:
    std::shared_ptr<services::Clock> m_previousClock;
};

} // namespace storytest
