// The spreadsheet reader's answer: what the reader writes reads back as the
// same sheets whatever their texts hold, and anything but a whole answer
// (cut short, with other lines, with an unknown escape) gives no sheets.
#include "import/SpreadsheetAnswer.h"

#include <gtest/gtest.h>

namespace {

using namespace desk::importwizard;

TEST(SpreadsheetAnswer, SheetsReadBackAsTheyWereWhateverTheirTextsHold)
{
    const std::vector<SpreadsheetSheet> sheets = {
        {"Songs", {{"Filename", "Title"}, {"a\tb.wav", "line\nbreak\\ and \r"}, {}, {""}, {"", ""}}, true},
        {"", {}, false},
        {"R\tS 1\nEND", {{"END"}, {"S 1 x"}}, true},
    };
    std::vector<SpreadsheetSheet> read;
    ASSERT_TRUE(DecodeSpreadsheetAnswer(EncodeSpreadsheetAnswer(sheets), read));
    EXPECT_EQ(read, sheets);
    ASSERT_TRUE(DecodeSpreadsheetAnswer(EncodeSpreadsheetAnswer({}), read));
    EXPECT_TRUE(read.empty());
}

TEST(SpreadsheetAnswer, AnythingButAWholeAnswerGivesNoSheets)
{
    const QByteArray whole = EncodeSpreadsheetAnswer({{"Songs", {{"Filename"}, {"a.wav"}}, true}});
    const QByteArray answers[] = {
        whole.left(whole.size() - 4),                         // cut short
        whole.left(whole.indexOf("R")),                       // cut before its rows
        "",
        "ERROR -5\n",
        "NEWSROOM-SHEETS 2\nEND\n",                           // another version
        "NEWSROOM-SHEETS 1\nR\ta.wav\nEND\n",                 // a row before any sheet
        "NEWSROOM-SHEETS 1\nS 1 x\nR\ta\\q\nEND\n",           // an unknown escape
        "NEWSROOM-SHEETS 1\nS 1 x\nRa\nEND\n",                // a row without its tab
        "NEWSROOM-SHEETS 1\nS 2 x\nEND\n",                    // neither readable nor not
        "NEWSROOM-SHEETS 1\nS 1 x\nrm -rf /\nEND\n",          // another line
        "NEWSROOM-SHEETS 1\nS 1 x\r\nEND\n",
        QByteArray(whole).replace("END\n", "END\nEND\n"),
    };
    for (const QByteArray &answer : answers) {
        std::vector<SpreadsheetSheet> read{{"stale", {}, true}};
        EXPECT_FALSE(DecodeSpreadsheetAnswer(answer, read)) << answer.toStdString();
        EXPECT_TRUE(read.empty()) << answer.toStdString();
    }
}

} // namespace
