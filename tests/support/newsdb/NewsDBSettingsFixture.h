#pragma once
// The fixture of the database-wide settings tests: the news database object
// on a fresh database of each engine, a clock standing still (in UTC unless a
// test moves it) and a scripted answerer that records every message.

#include "NewsDBFixture.h"

#include "newscore/settings/cNewsDBSettings.h"

#include "services/Clock.h"
#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"

#include <QTimeZone>

class NewsDBSettingsFixture : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        m_answerer = std::make_shared<services::ScriptedInteraction>();
        m_previousAnswerer = services::installInteraction(m_answerer);
        m_previousClock = services::installClock(m_clock);
    }
    void TearDown() override
    {
        services::installClock(m_previousClock);
        services::installInteraction(m_previousAnswerer);
        NewsDBFixture::TearDown();
    }
    newscore::cNewsDBSettings &settings() { return *newsDB().Settings(); }
    QStringList rows()
    {
        return column(R"(SELECT "Item" || '=' || COALESCE("Value", '<null>') FROM "Settings" ORDER BY "Item")");
    }
    void put(const QString &key, const QString &value)
    {
        ASSERT_TRUE(db().exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES (?, ?))", {key, value}))
            << db().lastError().toStdString();
    }
    // A second workstation on the same database.
    std::unique_ptr<newscore::cNewsDB> otherWorkstation()
    {
        auto other = std::make_unique<newscore::cNewsDB>();
        other->setCaller(directory::Caller::System());
        other->BindOpenDatabase(openAnother(), newsDB().DatabaseInfo(), newscore::natEdit);
        return other;
    }
    QStringList messages()
    {
        QStringList prompts;
        for (const auto &shown : m_answerer->shown("msgbox"))
            prompts << shown.prompt;
        return prompts;
    }

    // Most storage tests run one hour east of UTC, so that a local time and
    // the UTC time stored for it differ: at the fixture's moment, local
    // 15:07:09 on 5 March 2024 is stored as 14:07:09.
    void runOneHourEastOfUtc() { m_clock->setZone(QTimeZone(3600)); }

    std::shared_ptr<services::FakeClock> m_clock = std::make_shared<services::FakeClock>(
        QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc()), QTimeZone::utc());
    std::shared_ptr<services::ScriptedInteraction> m_answerer;

private:
    std::shared_ptr<services::Interaction> m_previousAnswerer;
    std::shared_ptr<services::Clock> m_previousClock;
};
