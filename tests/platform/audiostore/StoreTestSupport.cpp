#include "StoreTestSupport.h"

#include "AudioFixtures.h"

#include "audiostore/CartField.h"

namespace storetest {

using namespace audiostore;

void fillItem(HDItem &item, int seed)
{
    int n = seed;
    for (const CartFieldInfo &info : CartFields()) {
        ++n;
        if (info.group == cfgAudioFile)
            continue;
        switch (info.kind) {
        case CartValueKind::Text:
            item.setValue(info.field, info.size == 1 ? QStringLiteral("P")
                                                     : QStringLiteral("%1 é%2\nline").arg(info.column.toString()).arg(n));
            break;
        case CartValueKind::Integer:
            item.setValue(info.field, n * 3);
            break;
        case CartValueKind::Real:
            item.setValue(info.field, float(n) * 0.125f);
            break;
        case CartValueKind::Boolean:
            item.setValue(info.field, true);
            break;
        }
    }
    for (int set = 1; set <= 3; ++set) {
        for (int point = 0; point < kTimingPointCount; point += 2) {
            const auto action = item.Action(static_cast<ActionPoint>(point), set);
            action->setCommand(QStringLiteral("CMD%1-%2").arg(set).arg(point));
            action->setHardwareLine(set * 100 + point);
            action->setHardwareType(point % 4);
        }
    }
    item.ClearLog();
    item.AddLogEntry(QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15, 250)), QStringLiteral("Played"));
    item.AddLogEntry(QDateTime(QDate(2024, 3, 2), QTime(18, 0)), QStringLiteral("Edited | twice"));
}

QStringList differences(const HDItem &expected, const HDItem &actual)
{
    QStringList found;
    for (const CartFieldInfo &info : CartFields()) {
        if (info.group == cfgAudioFile || info.group == cfgPictures)
            continue;
        if (expected.value(info.field) != actual.value(info.field))
            found << QStringLiteral("%1: %2 / %3")
                         .arg(info.column.toString(), expected.value(info.field).toString(),
                              actual.value(info.field).toString());
    }
    for (int set = 1; set <= 3; ++set) {
        for (int point = 0; point < kTimingPointCount; ++point) {
            if (!(*expected.Action(static_cast<ActionPoint>(point), set) ==
                  *actual.Action(static_cast<ActionPoint>(point), set)))
                found << QStringLiteral("action %1.%2").arg(set).arg(point);
        }
    }
    if (expected.LogEntryCount() != actual.LogEntryCount()) {
        found << QStringLiteral("log count");
    } else {
        for (int i = 1; i <= expected.LogEntryCount(); ++i) {
            if (expected.LogEntryText(i) != actual.LogEntryText(i) ||
                expected.LogEntryDate(i).toString(Qt::ISODateWithMs) !=
                    actual.LogEntryDate(i).toString(Qt::ISODateWithMs))
                found << QStringLiteral("log %1").arg(i);
        }
    }
    return found;
}

void StoreTest::SetUp()
{
    DatabaseFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    open(store);
}

void StoreTest::open(DuzoRazAudio &target)
{
    // SQLite: the store's own catalogue file in its folder; PostgreSQL: the
    // test's fresh database.
    const database::DatabaseAddress catalogue = isServer() ? address() : database::DatabaseAddress{};
    ASSERT_TRUE(target.Open(storeFolder(), catalogue)) << target.LastError().toStdString();
}

QString StoreTest::toneFile(const QString &name, int kind)
{
    const QString path = folder() + QLatin1Char('/') + name;
    const QString error = audiotest::writeTone(path, static_cast<audiotest::Kind>(kind));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return path;
}

} // namespace storetest
