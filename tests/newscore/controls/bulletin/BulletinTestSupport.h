/*
 * Builds bulletin items in memory, turns list rows and signals into plain strings that can be
 * compared, and sets up a control over a news database. The item builders write nothing to a
 * database; the fixture's save functions do, and give back the reference or the saved object.
 * EventRecorder hooks into a control and keeps one ordered list of what it emitted. In the fixture
 * the database comes up before the control and goes down after it, because the control is given
 * the database's address.
 */
#pragma once
// What the bulletin control's tests share: items made in memory (stories
// with carts of given lengths, audio items, advert breaks, bulletins), the
// texts of the list's rows, a recorder of the control's events, and a fixture
// of the control over the news database of both engines.

#include "NewsDBSettingsFixture.h"

#include "newscore/controls/bulletin/BulletinTitleBox.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"

#include "TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

namespace bulletintest {

using newscore::cNewsBulletin;
using newscore::iNewsItem;

// Each pair is a cart number and its length in seconds, and becomes one HDItem in the story's own
// list. No reference is set, so the story stands for one that was never saved.
inline std::shared_ptr<newscore::cNewsStory> story(const QString &title, const QList<QPair<QString, float>> &carts = {})
{
    auto item = std::make_shared<newscore::cNewsStory>();
    item->setTitle(title);
    for (const auto &[cart, seconds] : carts) {
        auto hd = std::make_shared<audiostore::HDItem>();
        hd->setReference(cart);
        hd->setLength(seconds);
        item->HDItems()->Add(hd);
    }
    return item;
}

// The cart number and the duration are set independently and no cart is looked up, so the number
// need not exist in a store.
inline std::shared_ptr<newscore::cNewsAudio> audio(const QString &title, const QString &cart, float seconds)
{
    auto item = std::make_shared<newscore::cNewsAudio>();
    item->setTitle(title);
    item->setHDReference(cart);
    item->setAudioDuration(seconds);
    return item;
}

// An advert break names itself after its time: "--Ad. Break 00:00:00 --".
inline std::shared_ptr<newscore::cNewsAdvert> advert(float seconds)
{
    auto item = std::make_shared<newscore::cNewsAdvert>();
    item->setAudioDuration(seconds);
    return item;
}

inline std::shared_ptr<cNewsBulletin> bulletinOf(const QList<std::shared_ptr<iNewsItem>> &items,
                                                 newscore::enBulletinType type = newscore::btDynamic)
{
    auto bulletin = std::make_shared<cNewsBulletin>();
    bulletin->setBulletinType(type);
    for (const auto &item : items)
        bulletin->AppendItem(item);
    // Cleared last, so that building the bulletin does not count as an edit and IsEdited() later
    // tells only what the test itself caused.
    bulletin->setEdited(false);
    return bulletin;
}

// A row as "title|audio|duration".
inline QString rowText(const newscore::uBulletin &control, int index)
{
    // topLevelItem gives null for an index out of range. A missing row then reads as "<no row>"
    // and fails the comparison instead of crashing the test.
    const QTreeWidgetItem *row = control.lvwItems->topLevelItem(index);
    return row ? row->text(0) + "|" + row->text(1) + "|" + row->text(2) : QStringLiteral("<no row>");
}
inline QStringList rowTexts(const newscore::uBulletin &control)
{
    QStringList rows;
    for (int i = 0; i < control.lvwItems->topLevelItemCount(); ++i)
        rows << rowText(control, i);
    return rows;
}

// The control's events, in order, as "ItemSelected(2)", "BulletinEdited(true)" ...
struct EventRecorder {
    QStringList events;
    // The control is the context object of the connections, so they end with the control and not
    // with the recorder. The handlers capture this, so the recorder has to stay alive and in place
    // for as long as the control may emit.
    explicit EventRecorder(newscore::uBulletin *control)
    {
        using newscore::uBulletin;
        QObject::connect(control, &uBulletin::ItemSelected, control,
                         [this](int16_t i) { events << QStringLiteral("ItemSelected(%1)").arg(i); });
        QObject::connect(control, &uBulletin::ItemDoubleClicked, control,
                         [this](int16_t i) { events << QStringLiteral("ItemDoubleClicked(%1)").arg(i); });
        QObject::connect(control, &uBulletin::EditItem, control, [this](std::shared_ptr<iNewsItem> &item) {
            events << QStringLiteral("EditItem(%1)").arg(item ? item->Title() : QStringLiteral("<none>"));
        });
        QObject::connect(control, &uBulletin::BulletinEdited, control, [this](bool edited) {
            events << QStringLiteral("BulletinEdited(%1)").arg(edited ? "true" : "false");
        });
        QObject::connect(control, &uBulletin::LoadBulletin, control, [this] { events << "LoadBulletin"; });
        QObject::connect(control, &uBulletin::SaveBulletin, control, [this](bool saveAs) {
            events << QStringLiteral("SaveBulletin(%1)").arg(saveAs ? "true" : "false");
        });
        QObject::connect(control, &uBulletin::ViewBulletin, control, [this] { events << "ViewBulletin"; });
    }
    // Hands over the events so far and starts afresh. Ignoring the result is a way to drop the
    // events of a test's setup.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};

} // namespace bulletintest

// The control over a news database of each engine, the clock standing still.
class BulletinFixture : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked before newsDB() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        control = std::make_unique<newscore::uBulletin>();
        control->InitProperties();
        control->resize(500, 400);
        control->setNewsDatabase(&newsDB());
    }
    void TearDown() override
    {
        // The control goes first because it was given the address of the database that the base
        // fixture tears down. After an early return from SetUp the pointer is empty and the reset
        // does nothing.
        control.reset();
        NewsDBSettingsFixture::TearDown();
    }

    int32_t saveStory(const QString &title)
    {
        auto item = newsDB().GetNewStory();
        item->setTitle(title);
        item->setBody("<p>Text</p>");
        item->setCategory(100);
        // EXPECT rather than ASSERT, as a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(newsDB().SaveStory(item)) << title.toStdString();
        return item->Reference();
    }
    int32_t saveAudio(const QString &title, const QString &cart)
    {
        auto item = newsDB().GetNewAudio();
        item->setTitle(title);
        item->setHDReference(cart);
        EXPECT_TRUE(newsDB().SaveAudio(item, false)) << title.toStdString();
        return item->Reference();
    }
    // Returns the very object that was saved, not one read back. A test that wants to see what the
    // database holds must load it again by its reference.
    std::shared_ptr<newscore::cNewsBulletin> saveBulletin(const QString &title,
                                                          const QList<std::shared_ptr<newscore::iNewsItem>> &items = {})
    {
        auto bulletin = newsDB().GetNewBulletin();
        bulletin->setTitle(title);
        for (const auto &item : items)
            bulletin->AppendItem(item);
        EXPECT_TRUE(newsDB().SaveBulletin(bulletin)) << title.toStdString();
        return bulletin;
    }

    std::unique_ptr<newscore::uBulletin> control;
};
