#pragma once
// The fixture of the deletion, cart synchronisation and audio-store callback
// tests: the news database object on each engine with a real audio store in a
// temporary folder (carts made from a tone written in the test), the clock
// standing still one hour east of UTC (now is 15:07:09 local, 14:07:09 UTC,
// on 5 March 2024), rows written directly, and every event of the news
// database object and of the store recorded in order.

#include "AudioFixtures.h"
#include "LoggedOnUser.h"
#include "NewsDBSettingsFixture.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"

#include "audiostore/DuzoRazAudio.h"
#include "database/Connection.h"

#include <QTemporaryDir>

class CartStoreFixture : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        runOneHourEastOfUtc();
        // The defaults, as an open loads them: carts 9001 to 9999 may be
        // altered, and the store's changes are followed.
        ASSERT_TRUE(settings().LoadSettings());
        ASSERT_TRUE(settings().UpdateStoriesWithAudioChanges());
        ASSERT_EQ(settings().AlterAudioRangeStart(), 9001);
        using newscore::cNewsDB;
        QObject::connect(&newsDB(), &cNewsDB::ItemDeleted, [this](int32_t type, int32_t reference) {
            m_events << QStringLiteral("ItemDeleted %1 %2").arg(type).arg(reference);
        });
        QObject::connect(&newsDB(), &cNewsDB::StorySaved,
                         [this](int32_t reference, std::shared_ptr<newscore::cNewsStory> story, bool edited) {
                             m_events << QStringLiteral("StorySaved %1%2%3")
                                             .arg(reference)
                                             .arg(story ? " object" : "", edited ? "" : " not edited");
                         });
        QObject::connect(&newsDB(), &cNewsDB::AudioSaved,
                         [this](int32_t reference, std::shared_ptr<newscore::cNewsAudio> audio, bool edited) {
                             m_events << QStringLiteral("AudioSaved %1%2%3")
                                             .arg(reference)
                                             .arg(audio ? " object" : "", edited ? "" : " not edited");
                         });
    }
    void TearDown() override
    {
        if (m_store) {
            m_store->UnregisterCallback(&m_storeEvents);
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        NewsDBSettingsFixture::TearDown();
    }

    // A store (cart width 5) whose carts in `withAudio` hold a second of a
    // tone, titled "Tone <cart>" with the extro 0.5 s, and whose carts in
    // `detailsOnly` are saved with a title but no audio. The news database
    // object is registered with it afterwards, so the making is not followed.
    void openStore(const QStringList &withAudio, const QStringList &detailsOnly = {})
    {
        ASSERT_TRUE(m_storeFolder.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.filePath("store"))) << m_store->LastError().toStdString();
        const QString wav = m_storeFolder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
        for (const QString &cart : withAudio) {
            ASSERT_TRUE(m_store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
                << m_store->LastError().toStdString();
            saveCart(cart, "Tone " + cart, 0.5f);
        }
        for (const QString &cart : detailsOnly)
            saveCart(cart, "Details " + cart, 0);
        m_store->RegisterCallback(&m_storeEvents);
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }
    void saveCart(const QString &cart, const QString &title, float extro)
    {
        auto item = m_store->GetHDItem(cart);
        ASSERT_TRUE(item);
        item->setTitle(title);
        item->setExtro(extro);
        ASSERT_EQ(m_store->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK)
            << m_store->LastError().toStdString();
    }
    // True when the cart holds audio.
    bool holdsAudio(const QString &cart)
    {
        const auto item = m_store->GetHDItem(cart);
        return item && item->Length() >= 0;
    }

    // A logged-on user free of cart rights (so the person at the editing
    // program may alter the carts of the alter range, 9001 to 9999).
    void logOn() { ASSERT_TRUE(m_user.logOn(newsDB())); }

    // A story row listing `carts` in order; its Reference.
    int32_t addStory(const QString &title, const QStringList &carts = {})
    {
        database::Query q = db().query(
            R"(INSERT INTO "Stories" ("GUID", "Title", "Priority", "LastModified") VALUES (?, ?, 1, ?) RETURNING "Reference")",
            {title + "-guid", title, kOldTime});
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        const int32_t reference = q.value(0).toInt();
        for (int i = 0; i < carts.size(); ++i)
            EXPECT_TRUE(db().exec(
                R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference") VALUES (?, ?, ?))",
                {reference, i + 1, carts[i]}))
                << db().lastError().toStdString();
        return reference;
    }
    // An [Audio] row; its Reference.
    int32_t addAudio(const QString &cart, const QString &title = "Old title")
    {
        database::Query q =
            db().query(R"(INSERT INTO "Audio" ("HDReference", "Title", "TitleSoundEx", "Category", "OutCue", "Author",)"
                       R"( "AudioDuration", "Created", "LastModified") VALUES (?, ?, 'T000', 5, 'Cue', 'Ann', 9, ?, ?))"
                       R"( RETURNING "Reference")",
                       {cart, title, kOldTime, kOldTime});
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        return q.value(0).toInt();
    }

    // Rows as text, "|" between columns, NULL as "<null>", dates as stored.
    QStringList rowsOf(const QString &sql, const QVariantList &values = {})
    {
        database::Query q = db().query(sql, values);
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant value = q.value(i);
                const QDateTime date = value.isNull() ? QDateTime() : q.dateValue(i);
                fields << (value.isNull()   ? QStringLiteral("<null>")
                           : date.isValid() ? date.toString("yyyy-MM-dd hh:mm:ss")
                                            : value.toString());
            }
            rows << fields.join('|');
        }
        return rows;
    }
    QStringList storyCarts(int32_t story)
    {
        return column(R"(SELECT "HDReference" FROM "StoriesAudio" WHERE "StoryReference" = ? ORDER BY "Position")",
                      {story});
    }
    // "cart|title" of every [Audio] row, by cart.
    QStringList audioRows() { return rowsOf(R"(SELECT "HDReference", "Title" FROM "Audio" ORDER BY "HDReference")"); }
    // "type|reference|note" of every edit-history row, oldest first.
    QStringList history()
    {
        return rowsOf(R"(SELECT "ItemType", "ItemReference", "Notes" FROM "EditHistory" ORDER BY "Reference")");
    }
    QString lastModified(const char *table, int32_t reference)
    {
        const QStringList rows =
            rowsOf(QStringLiteral(R"(SELECT "LastModified" FROM "%1" WHERE "Reference" = ?)").arg(table), {reference});
        return rows.value(0, QStringLiteral("<no row>"));
    }

    // What the store tells its registered objects: "event cart[>new]".
    class StoreEvents : public audiostore::IAudioCallback {
    public:
        int32_t Callback(int32_t event, QString &cart, QString &newCart, int32_t, bool &) override
        {
            seen << QStringLiteral("%1 %2%3").arg(event).arg(cart, newCart.isEmpty() ? "" : ">" + newCart);
            return 0;
        }
        QStringList seen;
    };

    // A moment long before the tests' now, in UTC.
    const QDateTime kOldTime{QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc()};
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;
    StoreEvents m_storeEvents;
    QStringList m_events;

private:
    QTemporaryDir m_storeFolder;
    LoggedOnUser m_user;
};
