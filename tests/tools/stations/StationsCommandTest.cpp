// The station databases' command line: what it refuses, and a station
// database made in a profile's default folder and then listed.

#include "StationsCommand.h"

#include "ScopedConfigFolders.h"
#include "config/ProfileLocations.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

Outcome run(const QStringList &arguments)
{
    Outcome result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = tools::RunStationsCommand(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}

} // namespace

TEST(StationsCommand, RefusesWhatItCannotDo)
{
    testsupport::ScopedConfigFolders config;
    struct Case {
        QStringList arguments;
        int code;
        const char *error;
    };
    const Case cases[] = {
        {{}, 2, "usage:"},
        {{"list", "more"}, 2, "usage:"},
        {{"create", "Coast"}, 2, "usage:"},
        {{"--profile"}, 2, "usage:"},
        {{"--profile", "../x", "list"}, 1, "cannot be the name of a profile"},
        {{"list"}, 1, "has no data folder yet"},
        {{"--folder", config.path(), "create", "Coast", "  "}, 1, "needs a name"},
        {{"--folder", config.path(), "create", "../Coast", "Coast FM"}, 1, "could not be made"},
    };
    for (const Case &c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(c.error))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST(StationsCommand, MakesAStationDatabaseInTheProfilesDataFolder)
{
    testsupport::ScopedConfigFolders config;
    QTemporaryDir data;
    ASSERT_TRUE(config::SetProfileLocation(QStringLiteral("Profile1"), config::plDataFolder, data.path()));

    Outcome made = run({"create", "coast", "Coast FM"});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(data.path() + QStringLiteral("/Stations")));
    ASSERT_EQ(run({"create", "valley", "Valley Radio"}).code, 0);

    // A second database of the same name is refused, and the first kept.
    const Outcome again = run({"create", "coast", "Other"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QLatin1String("'coast' could not be made")));

    const Outcome listed = run({"--profile", "Profile1", "list"});
    ASSERT_EQ(listed.code, 0);
    EXPECT_EQ(listed.out, QStringLiteral("coast\tCoast FM\nvalley\tValley Radio\n"));
    // Another folder holds none of them.
    EXPECT_EQ(run({"--folder", config.path(), "list"}).out, QString());
}
