// Music scheduler exports: the kind of item read, the fields of an item, the
// question where the files are, and documents that are not such an export.
#include "ImportListRun.h"

#include "import/ImportListScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace desk::importwizard;
using importlisttest::ListRun;

// An export whose songs lie in `location` (links in the same place).
QByteArray exportIn(const QString &location)
{
    // Each item is there for one rule: a link beside songs, artists out of order, an intro3 that
    // is no number, media under another prefix, and songs with no media, no file name or a missing
    // file.
    QByteArray xml =
        "<?xml version=\"1.0\"?>\n"
        "<Selector xmlns:s=\"urn:s\" xmlns:m=\"urn:m\" xmlns:pe=\"urn:pe\" xmlns:l=\"urn:l\">\n"
        " <l:Link title=\"a link\"><m:Media fileName=\"link.wav\"><m:Location path=\"@\"/></m:Media></l:Link>\n"
        " <s:Song title=\"HELLO wORLD\" ID=\"S100\" category=\"Pop\" ending=\" F \">\n"
        "  <s:Artist sequenceNumber=\"2\" name=\"second\"/><s:Artist sequenceNumber=\"1\" name=\"THE BAND\"/>\n"
        "  <m:Media fileName=\"one.wav\" trimStart=\"2\" trimEnd=\"180.5\" intro1=\"8\" intro3=\"x\"\n"
        "   hookStart=\"20\" hookEnd=\"25\" runTime=\"170\"><m:Location path=\"@\"/></m:Media>\n"
        " </s:Song>\n"
        " <s:Song title=\"second song\">\n"
        "  <pe:Media fileName=\"two.wav\" intro1=\"3\"><pe:Location path=\"@\"/></pe:Media>\n"
        " </s:Song>\n"
        " <s:Song title=\"no media\"/>\n"
        " <s:Song title=\"no file\"><m:Media fileName=\"\"/></s:Song>\n"
        " <s:Song title=\"gone\"><m:Media fileName=\"gone.wav\"/></s:Song>\n"
        "</Selector>\n";
    // The quotes are part of what is replaced, so only whole "@" values change. An empty location
    // leaves path="", which the location test uses.
    return xml.replace("\"@\"", "\"" + location.toUtf8() + "\"");
}

TEST(SchedulerList, SongsAreReadWithTheirFieldsFromTheirOwnLocation)
{
    ListRun run;
    // link.wav exists as well, so its absence from the rows comes from the songs being preferred,
    // not from a missing file.
    for (const char *name : {"own/one.wav", "own/two.wav", "own/link.wav"})
        run.file(QString::fromLatin1(name));
    run.list("export.xml", exportIn(run.path("own")));
    run.answerer().answer(services::vbYes);
    ASSERT_EQ(ReadSchedulerList(run.load), ListRead::Completed);
    EXPECT_EQ(run.prompts("msgbox"), QStringList{"Do you want to use the audio file locations in the XML File (e.g. '" +
                                                 run.path("own") + "')?"});
    // The three songs without a usable file add no row and do not stop the load.
    ASSERT_EQ(run.paths(), QStringList({run.path("own/one.wav"), run.path("own/two.wav")}));
    const ImportRowRequest &one = run.rows[0], &two = run.rows[1];
    // Titles and artists are put in capitals at the start of words only. The artist is the one
    // with sequence number 1, though it stands second in the XML.
    EXPECT_EQ(one.Title, "Hello World");
    EXPECT_EQ(one.Artist, "The Band");
    EXPECT_EQ(one.CutID, "S100");
    EXPECT_EQ(one.Category, "Pop");
    EXPECT_EQ(one.EndType, "F");
    EXPECT_TRUE(one.Description.isEmpty());
    EXPECT_FLOAT_EQ(one.AudioStart, 2);
    EXPECT_FLOAT_EQ(one.AudioEnd, 180.5);
    // Points inside the media count from trimStart, here 2: the intro 8 gives 10, the hook 20 and
    // 25 give 22 and 27, and the run time 170 gives an extro of 172. trimEnd is taken as it is.
    EXPECT_FLOAT_EQ(one.IntroStart, 10);
    EXPECT_FLOAT_EQ(one.IntroEnd, 2); // no number: only the audio start
    EXPECT_FLOAT_EQ(one.HookStart, 22);
    EXPECT_FLOAT_EQ(one.HookEnd, 27);
    EXPECT_FLOAT_EQ(one.Extro, 172);
    EXPECT_EQ(two.Title, "Second Song");
    EXPECT_TRUE(two.Artist.isEmpty());
    // A missing point is -1. It is not added to the others, so the intro stays 3 and not 2.
    EXPECT_FLOAT_EQ(two.AudioStart, -1);
    EXPECT_FLOAT_EQ(two.IntroStart, 3);
    EXPECT_FLOAT_EQ(two.IntroEnd, -1);
}

TEST(SchedulerList, TheLocationQuestionIsSettledOnceALoad)
{
    // One way through the questions. Two songs are loaded each time, so a folder count of 1 shows
    // that the second song reuses the first one's answer. Ended marks a load the user broke off.
    struct Case {
        const char *what;
        QString location;
        QVariantList answers;
        QStringList added; // relative to the test folder
        ListRead end;
        int folderQuestions;
    };
    const Case cases[] = {
        {"No, then a folder",
         "own",
         {services::vbNo, "chosen"},
         {"chosen/one.wav", "chosen/two.wav"},
         ListRead::Completed,
         1},
        {"No, then no folder", "own", {services::vbNo, QVariant()}, {}, ListRead::Ended, 1},
        {"Cancel", "own", {services::vbCancel}, {}, ListRead::Ended, 0},
        {"no location: a folder", "", {"chosen"}, {"chosen/one.wav", "chosen/two.wav"}, ListRead::Completed, 1},
    };
    for (const Case &c : cases) {
        ListRun run;
        for (const char *name : {"own/one.wav", "own/two.wav", "chosen/one.wav", "chosen/two.wav"})
            run.file(QString::fromLatin1(name));
        run.list("export.xml", exportIn(c.location.isEmpty() ? QString() : run.path(c.location)));
        // Text answers are folder names and get the test folder put before them; button values and
        // the invalid value of a cancelled dialog pass unchanged.
        for (const QVariant &answer : c.answers)
            run.answerer().answer(answer.typeId() == QMetaType::QString ? QVariant(run.path(answer.toString()))
                                                                        : answer);
        EXPECT_EQ(ReadSchedulerList(run.load), c.end) << c.what;
        QStringList expected;
        for (const QString &name : c.added)
            expected << run.path(name);
        EXPECT_EQ(run.paths(), expected) << c.what;
        const auto folders = run.shown("folder");
        ASSERT_EQ(folders.size(), c.folderQuestions) << c.what;
        if (!folders.isEmpty()) {
            // The wording depends on how the question is reached: after a No it speaks of all the
            // files, with no location it names the one being looked for.
            EXPECT_EQ(folders[0].prompt, c.location.isEmpty() ? "Where is the file 'one.wav' stored?"
                                                              : "Where are the files (e.g. 'one.wav') stored?")
                << c.what;
        }
    }
}

TEST(SchedulerList, OnlyASelectorExportIsRead)
{
    // The second document leaves its song open before the root closes, so it has the right root
    // but fails to parse.
    const std::pair<const char *, QByteArray> documents[] = {
        {"another root", "<Playlist><s:Song title=\"x\"/></Playlist>"},
        {"not well-formed", "<Selector><s:Song title=\"x\"></Selector>"},
        {"not XML", "just text"},
    };
    for (const auto &[what, content] : documents) {
        ListRun run;
        run.list("export.xml", content);
        // An unsupported document still counts as Completed, unlike the missing file below, which
        // is Ended.
        EXPECT_EQ(ReadSchedulerList(run.load), ListRead::Completed) << what;
        EXPECT_EQ(run.prompts("msgbox"), QStringList{"This XML Format is not supported"}) << what;
        EXPECT_TRUE(run.rows.empty());
    }
    // Links are read when the export holds no songs; a file that is not
    // there cannot be read at all.
    ListRun links;
    links.file("own/link.wav");
    // The empty t:Spot is another kind of item beside the link and adds no row.
    links.list("export.xml", "<Selector><l:Link title=\"l\"><m:Media fileName=\"link.wav\"><m:Location path=\"" +
                                 links.path("own").toUtf8() + "\"/></m:Media></l:Link><t:Spot/></Selector>");
    links.answerer().answer(services::vbYes);
    ReadSchedulerList(links.load);
    EXPECT_EQ(links.paths(), QStringList{links.path("own/link.wav")});
    ListRun gone;
    // Only the path is set and no file is made, so opening it must fail.
    gone.load.listPath = gone.path("gone.xml");
    EXPECT_EQ(ReadSchedulerList(gone.load), ListRead::Ended);
    const QStringList shown = gone.prompts("msgbox");
    // Stops here when there is no message, because the next line reads the first one.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("There was a problem opening the XML file to read the contents"));
}

} // namespace
