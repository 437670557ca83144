#include "startup/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, AsTypedQuotesAValueWithASpaceSoItSurvives)
{
    const desk::CommandLine line({QStringLiteral("/silent"), QStringLiteral("/User=Ann Smith"), QStringLiteral("/PLAYERS=4")});
    EXPECT_EQ(line.AsTyped(), QStringLiteral("/silent /User=\"Ann Smith\" /PLAYERS=4"));
    EXPECT_EQ(line.Stored(), QStringLiteral("/SILENT /USER=\"ANN SMITH\" /PLAYERS=4 "));
    EXPECT_EQ(line.Value(QStringLiteral("/User")), QStringLiteral("Ann Smith"));
    EXPECT_EQ(line.Value(QStringLiteral("/PLAYERS")), QStringLiteral("4"));
    EXPECT_TRUE(line.Has(QStringLiteral("/SILENT")));
    EXPECT_FALSE(line.Has(QStringLiteral("/NOSETTINGS")));
    EXPECT_TRUE(line.Value(QStringLiteral("/Profile")).isEmpty());
}
