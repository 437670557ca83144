// What a file's sidecars and embedded details give the import row, as one
// table of files made in the test: ".bcx", ".xml", ".csv" and ".tsv" in
// their layouts, and broken or locked sidecars that give nothing.
#include "FilePageRun.h"

#include "import/ImportMetadata.h"

#include "audiostore/HDItem.h"

#include <gtest/gtest.h>

namespace {

using desk::importwizard::ImportMetadata;
using importwizardtest::FilePageRun;

// Flattens a whole record into one line, so a single comparison covers every listed field and a
// failure prints both sides. Texts keep their order between bars and times follow with two
// decimals, which hides float rounding: 3723.04f prints as 3723.04. PlayingLength is not part of
// the line, so a test that cares about it has to check it separately.
std::string describe(const ImportMetadata &m)
{
    const QStringList texts{m.Title,     m.Artist,    m.Description, m.Album,       m.ContentType,
                            m.Category,  m.CutID,     m.Composer,    m.Performer,   m.Publisher,
                            m.RecordLabel, m.WorkTitle, m.ISRC,      m.EndType};
    QStringList times;
    for (float t : {m.AudioStart, m.AudioEnd, m.IntroStart, m.IntroEnd, m.Extro, m.HookStart, m.HookEnd})
        times << QString::number(t, 'f', 2);
    return (texts.join('|') + " @ " + times.join(' ')).toStdString();
}

// What the file itself gave before the sidecars.
ImportMetadata embedded()
{
    ImportMetadata m;
    m.Title = "Embedded title";
    m.Artist = "Embedded artist";
    m.ContentType = "Jingle";
    // The layoutb.wav row relies on this length: its Extro of 12 lies past these ten seconds and
    // is missing from the values expected there.
    m.PlayingLength = 10;
    return m;
}

TEST(ImportSidecars, EachSidecarGivesWhatItHolds)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    // One row of the table. The sidecars are written beside the name in audio, and expect changes
    // only the fields they should set, so a value it leaves alone must come through as embedded()
    // gave it. The audio file itself is not made here; its path is enough.
    struct Case {
        const char *audio;
        std::vector<std::pair<const char *, QByteArray>> sidecars;
        std::function<void(ImportMetadata &)> expect;
        bool bounded = true;
    };
    const Case cases[] = {
        {"bcx.wav",
         {{"bcx.bcx", "[INFO]\r\nTitle= Rock Song \r\nArtist=The Band\r\nGenre=Rock\r\n[MARKERS]\r\n"
                      "Auto Start Point=1500ms\r\nAuto Out Point=0\r\nIntro=\r\n"}},
         [](ImportMetadata &m) {
             // The blanks around the title are trimmed, and 1500ms becomes 1.5 seconds. A genre
             // fills Category and also turns the embedded type "Jingle" into "Music". The out
             // point of 0 and the empty intro set nothing.
             m.Title = "Rock Song";
             m.Artist = "The Band";
             m.Category = "Rock";
             m.ContentType = "Music";
             m.AudioStart = 1.5f;
         }},
        {"xml.wav",
         {{"xml.xml", "<TAKE><GENERIC><GENE_TITLE>Xml Title</GENE_TITLE><GENE_COMPOSERS>Comp</GENE_COMPOSERS>"
                      "<GENE_LABEL></GENE_LABEL><GENE_ISRC>IS1</GENE_ISRC></GENERIC></TAKE>"}},
         [](ImportMetadata &m) {
             // The empty GENE_LABEL sets no label, and without an artist element the embedded
             // artist stays.
             m.Title = "Xml Title";
             m.Composer = "Comp";
             m.ISRC = "IS1";
         }},
        {"both.wav",
         {{"both.csv", "Title,Artist\r\nCsv Title,Csv Artist\r\n"}, {"both.tsv", "Title\tArtist\nTsv Title\tTsv Artist\n"}},
         [](ImportMetadata &m) {
             // With both sidecars present the .csv is the one used, and nothing of the .tsv shows.
             m.Title = "Csv Title";
             m.Artist = "Csv Artist";
         }},
        {"emptycsv.wav",
         {{"emptycsv.csv", ""}, {"emptycsv.tsv", "Title\tArtist\nTsv Title\tTsv Artist\n"}},
         [](ImportMetadata &m) {
             // An empty .csv does not stand in the way: the .tsv beside it is read instead.
             m.Title = "Tsv Title";
             m.Artist = "Tsv Artist";
         }},
        {"layoutb.wav",
         {{"layoutb.csv", "ItemTitle,Title,Song Title,Artist,Artist Name,Description,Desc,AudioStart,AudioEnd,Ending,"
                          "EndType,CutID,Genre,ContentType,Label,IntroEnd,Intro,Extro,Composers\r\n"
                          "A,B,C,,Named Artist,D1,D2,2,1,,Fades,X9,Pop,Music,Lbl,3,4,12,Bach\r\n"}},
         [](ImportMetadata &m) {
             // Where several columns feed one field, the later filled one counts: A, B and C give
             // C, D1 and D2 give D2, and the intro's 3 and 4 give 4. The blank Artist does not
             // stop Artist Name. AudioEnd 1 lies before AudioStart 2 and is not taken.
             m.Title = "C";
             m.Artist = "Named Artist";
             m.Description = "D2";
             m.AudioStart = 2;
             m.EndType = "Fades";
             m.CutID = "X9";
             m.Category = "Pop";
             m.ContentType = "Music";
             m.RecordLabel = "Lbl";
             m.IntroEnd = 4;
             m.Composer = "Bach";
         }},
        {"layouta.wav",
         {{"layouta.csv", "Title,Interpret,Author,Composer,Intro\r\nSong A, Singer ,Auth,,0'12.5\r\n"}},
         [](ImportMetadata &m) {
             m.Title = "Song A";
             m.Artist = "Singer";
             // Author and Composer share the album, joined by a slash. The separator stays even
             // when the composer is blank, hence the open end.
             m.Album = "Auth / ";
             // Minutes stand before the apostrophe: 0 * 60 + 12.5 seconds.
             m.IntroEnd = 12.5f;
         }},
        {"layoutafirst.wav",
         {{"layoutafirst.tsv", "Interpret\tComposer\tIntro\nSinger\tComp\t1:02:03.04\n"}},
         [](ImportMetadata &m) {
             m.Artist = "Singer";
             // Without an Author column the composer stands alone, with no separator.
             m.Album = "Comp";
             // Hours, minutes and seconds: 1 * 3600 + 2 * 60 + 3.04 = 3723.04. This row passes
             // false for bounded, as the value is far beyond the ten seconds embedded() sets.
             m.IntroEnd = 3723.04f;
         },
         false},
        {"broken.wav", {{"broken.xml", "<TAKE><GENERIC><GENE_TITLE>x"}, {"broken.csv", "Title\r\n"}},
         [](ImportMetadata &) {}},
    };
    // A folder with a sidecar's name cannot be opened as a file, which plays the locked sidecar
    // for locked.wav below.
    QDir(run.folder()).mkpath("locked.bcx");
    for (const Case &c : cases) {
        for (const auto &[name, content] : c.sidecars)
            ASSERT_FALSE(run.text(QString::fromLatin1(name), content).isEmpty()) << name;
        ImportMetadata actual = embedded();
        desk::importwizard::ReadSidecars(QDir(run.folder()).filePath(c.audio), actual, c.bounded);
        // Both sides start from the same embedded values, so for broken.wav, whose XML is cut off
        // and whose .csv has only a header, the two must be equal unchanged.
        ImportMetadata expected = embedded();
        c.expect(expected);
        EXPECT_EQ(describe(actual), describe(expected)) << c.audio;
    }
    ImportMetadata locked = embedded();
    desk::importwizard::ReadSidecars(QDir(run.folder()).filePath("locked.wav"), locked, true);
    EXPECT_EQ(describe(locked), describe(embedded()));
}

TEST(ImportEmbeddedDetails, TheStoresDetailsInAWavAndAnMp3ComeBack)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString wav = run.wav("details.wav", 3);
    const QString mp3 = QDir(run.folder()).filePath("details.mp3");
    // writeTone answers with an error text, so an empty string means the file was made. 3 * 44100
    // frames at 44100 a second are three seconds, like the WAV.
    ASSERT_EQ(audiotest::writeTone(mp3, audiotest::Kind::Mp3, audiotest::Tone{44100, 1, 3 * 44100}), QString());
    audiostore::HDItem details;
    details.setTitle("Weather");
    details.setArtist("Met Office");
    details.setDescription("Morning update");
    details.setCutID("W-100");
    details.setContentTypeName("Commercial");
    details.setCategoryName("Rock");
    // The points all lie within the three seconds and in order: 0.5, 1, 2, 2.5.
    details.setAudioStart(0.5f);
    details.setAudioEnd(2.5f);
    details.setHookStart(1);
    details.setHookEnd(2);
    for (const QString &file : {wav, mp3}) {
        ASSERT_TRUE(details.WriteDetailsToFile(file)) << file.toStdString();
        // Starts blank, so whatever matches below was read from the file.
        ImportMetadata values;
        desk::importwizard::ReadEmbeddedDetails(file, run.store->DarirarerSettings().get(), values);
        ImportMetadata expected;
        expected.Title = "Weather";
        expected.Artist = "Met Office";
        expected.Description = "Morning update";
        expected.CutID = "W-100";
        expected.ContentType = "Commercial";
        expected.Category = "Rock";
        expected.AudioStart = 0.5f;
        expected.AudioEnd = 2.5f;
        expected.HookStart = 1;
        expected.HookEnd = 2;
        EXPECT_EQ(describe(values), describe(expected)) << file.toStdString();
        // The tolerance leaves room for MP3, which is coded in whole frames and seldom ends
        // exactly on the length asked for.
        EXPECT_NEAR(values.PlayingLength, 3.0, 0.1);
    }
    // A file with tags only gives its title, artist and comment.
    const QString tagged = QDir(run.folder()).filePath("tagged.mp3");
    ASSERT_EQ(audiotest::writeTone(tagged, audiotest::Kind::Mp3, {},
                                   {{"title", "Tagged"}, {"artist", "Tag artist"}, {"comment", "Notes"}}),
              QString());
    ImportMetadata values;
    desk::importwizard::ReadEmbeddedDetails(tagged, run.store->DarirarerSettings().get(), values);
    EXPECT_EQ(values.Title, "Tagged");
    EXPECT_EQ(values.Artist, "Tag artist");
    EXPECT_EQ(values.Description, "Notes");
}

} // namespace
