// Send-to locations: the variable part and the whole file name for a table
// of tags, item types and file formats, and the folder each workstation
// expands for itself.

#include "newscore/EngineError.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/cSendTo.h"

#include <QDir>
#include <gtest/gtest.h>

using newscore::cSendTo;

namespace {

// The caller owns the item. Cart and title are texts, and the reference is the number that fills
// the REFERENCE tag.
std::unique_ptr<newscore::cNewsAudio> audioItem(const QString &cart, const QString &title, int32_t reference)
{
    auto audio = std::make_unique<newscore::cNewsAudio>();
    audio->setHDReference(cart);
    audio->setTitle(title);
    audio->setReference(reference);
    return audio;
}

} // namespace

// Checks two results for each row: the variable part, with its tags filled in, and the whole file
// name built around it.
TEST(cSendToTest, FileNamesForTagsAndFormats)
{
    // The table below holds plain pointers to these items, so they must stay alive until the loop
    // has ended.
    const auto news = audioItem(QStringLiteral("12345"), QStringLiteral("News"), 77);
    const auto slashed = audioItem(QStringLiteral("12345"), QStringLiteral("Vote 2/3: passed"), 77);
    newscore::cNewsStory story;
    story.setTitle(QStringLiteral("Budget vote"));
    story.AssignReference(9);

    struct Case {
        const char *name;
        newscore::enNewsItemType locationType;
        newscore::enSendToFileType fileType;
        QString formatString;
        QString filenameFormat;
        const newscore::iNewsItem *item;
        QString part;
        QString filename;
    };
    // The type decides the extension: in these rows type 2 gives .wav, type 4 gives .mp3 and type
    // 1 gives none.
    const QString wav = QStringLiteral("type=2;rate=44100;channels=2;bits=16;tag=1");
    const QString mp3 = QStringLiteral("type=4;rate=44100;channels=2;kbps=128");
    const QString unknown = QStringLiteral("type=1;rate=0;channels=0");
    // A whole name is "Audio ", the variable part, " Export" and the extension, so
    // "<CARTNUMBER>-<TITLE>" becomes "Audio 12345-News Export.wav". Tags match in capitals only,
    // and unmatched ones stay as text. An empty format string is taken as WAV. A transport file
    // ends in .zip at an audio location but has no extension at a story location. A missing item
    // or one of the wrong type gives two empty texts.
    const Case cases[] = {
        {"transport file", newscore::nitAudio, newscore::sftAudioTransportFile, {}, "<TITLE>", news.get(), "News",
         "Audio News Export.zip"},
        {"cart and title as WAV", newscore::nitAudio, newscore::sftAudioFile, wav, "<CARTNUMBER>-<TITLE>", news.get(),
         "12345-News", "Audio 12345-News Export.wav"},
        {"every tag as MP3", newscore::nitAudio, newscore::sftAudioFile, mp3,
         "<HDREFERENCE> <REFERENCE> <ITEMTITLE>", news.get(), "12345 77 News", "Audio 12345 77 News Export.mp3"},
        {"default format", newscore::nitAudio, newscore::sftAudioFile, {}, "<TITLE>", news.get(), "News",
         "Audio News Export.wav"},
        {"format without extension", newscore::nitAudio, newscore::sftAudioFile, unknown, "<TITLE>", news.get(),
         "News", "Audio News Export"},
        {"lower-case tag", newscore::nitAudio, newscore::sftAudioTransportFile, {}, "<title>", news.get(), "<title>",
         "Audio <title> Export.zip"},
        {"title kept with slash and colon", newscore::nitAudio, newscore::sftAudioTransportFile, {}, "<TITLE>",
         slashed.get(), "Vote 2/3: passed", "Audio Vote 2/3: passed Export.zip"},
        {"story location keeps cart tags", newscore::nitStory, newscore::sftAudioTransportFile, {},
         "<CARTNUMBER> <REFERENCE> <TITLE>", &story, "<CARTNUMBER> 9 Budget vote", "Audio <CARTNUMBER> 9 Budget vote Export"},
        {"story at an audio location", newscore::nitAudio, newscore::sftAudioTransportFile, {}, "<TITLE>", &story, "", ""},
        {"no item", newscore::nitAudio, newscore::sftAudioTransportFile, {}, "<TITLE>", nullptr, "", ""},
    };
    for (const Case &c : cases) {
        // A new location for each row keeps settings from carrying over to the next.
        cSendTo location;
        location.setItemType(c.locationType);
        location.setFileType(c.fileType);
        location.setFormatString(c.formatString);
        location.setFilenameFormat(c.filenameFormat);
        EXPECT_EQ(location.GetFilenamePart(c.item), c.part) << c.name;
        EXPECT_EQ(location.GetFilename(c.item), c.filename) << c.name;
    }
}

// An unreadable format string throws, unlike the empty one, which falls back to WAV.
TEST(cSendToTest, UnreadableFormatIsAnError)
{
    const auto news = audioItem(QStringLiteral("1"), QStringLiteral("News"), 1);
    cSendTo location;
    // The file type must be an audio file here, since a transport file takes its .zip ending
    // without regard to an audio format.
    location.setFileType(newscore::sftAudioFile);
    location.setFormatString(QStringLiteral("type=banana"));
    EXPECT_THROW(location.GetFilename(news.get()), newscore::EngineError);
}

// Starts from an untouched location and changes one setting at a time, so the order of the steps
// matters to the later expectations.
TEST(cSendToTest, DescriptionsAndDefaults)
{
    cSendTo location;
    EXPECT_EQ(location.Description(), QStringLiteral("New Send-To Location"));
    EXPECT_EQ(location.Reference(), 0);
    EXPECT_EQ(location.ItemTypeDescription(), QStringLiteral("Audio"));
    EXPECT_EQ(location.FileTypeDescription(), QStringLiteral("Transport File"));
    location.setFileType(newscore::sftAudioFile);
    EXPECT_EQ(location.FileTypeDescription(), QStringLiteral("Audio File"));
    location.setItemType(newscore::nitStory);
    EXPECT_EQ(location.ItemTypeDescription(), QStringLiteral("Story"));
    // The file type is still Audio File from the step above, but a story location has no
    // description for it and answers a question mark.
    EXPECT_EQ(location.FileTypeDescription(), QStringLiteral("?"));
    location.setItemType(newscore::nitUnknown);
    EXPECT_EQ(location.ItemTypeDescription(), QStringLiteral("?"));

    // The shared default folder is the sender's own.
    EXPECT_EQ(location.Filepath(), QStringLiteral("~/Send-To"));
    // The stored path keeps its "~", and the home folder is filled in only on expansion, so one
    // stored location leads to a different folder for each user.
    EXPECT_EQ(location.ExpandedFilepath(), QDir::homePath() + QStringLiteral("/Send-To"));
    EXPECT_EQ(cSendTo::ExpandFilepath(QStringLiteral("/srv/export")), QStringLiteral("/srv/export"));
    // Only "~" followed directly by a slash is expanded; "~other" is left as it stands and is not
    // looked up as another user's home.
    EXPECT_EQ(cSendTo::ExpandFilepath(QStringLiteral("~other/x")), QStringLiteral("~other/x"));
}
