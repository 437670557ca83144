#include "SettingsCatalogue.h"

#include "cNewsDBSettings.h"

#include "newscore/publisher/cNewsWKX.h"

#include <limits>

namespace newscore {

namespace {

using F = SettingForm;
using S = cNewsDBSettings;

constexpr int64_t kIntMin = std::numeric_limits<int16_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int16_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int32_t>::max();

cNewsWKX &wkx(S &s)
{
    return *s.publisher();
}

// Where a value lives, as the get and set of its catalogue row.
#define OWN_BOOL(Name) [](S &s) { return QVariant(s.Name()); }, [](S &s, const QVariant &v) { s.set##Name(v.toBool()); }
#define OWN_TEXT(Name)                                                                                                 \
    [](S &s) { return QVariant(s.Name()); }, [](S &s, const QVariant &v) { s.set##Name(v.toString()); }
#define OWN_NUMBER(Name, Type)                                                                                         \
    [](S &s) { return QVariant(qint64(s.Name())); }, [](S &s, const QVariant &v) { s.set##Name(Type(v.toLongLong())); }
#define FONT_NUMBER(Font, Field)                                                                                       \
    [](S &s) { return QVariant(qint64(s.Font().Field)); },                                                             \
        [](S &s, const QVariant &v) { s.Font().Field = int32_t(v.toLongLong()); }
#define FONT_TEXT(Font, Field)                                                                                         \
    [](S &s) { return QVariant(s.Font().Field); }, [](S &s, const QVariant &v) { s.Font().Field = v.toString(); }
#define WKX_BOOL(Field)                                                                                                \
    [](S &s) { return QVariant(wkx(s).Field); }, [](S &s, const QVariant &v) { wkx(s).Field = v.toBool(); }
#define WKX_TEXT(Field)                                                                                                \
    [](S &s) { return QVariant(wkx(s).Field); }, [](S &s, const QVariant &v) { wkx(s).Field = v.toString(); }
#define RSS_TEXT(Field)                                                                                                \
    [](S &s) { return QVariant(wkx(s).RSSFeed().Field); },                                                             \
        [](S &s, const QVariant &v) { wkx(s).RSSFeed().Field = v.toString(); }

const QVariant kNoText = QString();

} // namespace

std::vector<SettingKey> SettingsCatalogue::makeKeys()
{
    const QVariant off = 0, on = 1, no = false;
    const QString tahoma = QStringLiteral("Tahoma");
    const QString storyTemplate = QStringLiteral("storytemplate.htm");
    const QString http = QStringLiteral("http://");
    return {
        {"Email.Enabled", F::Flag, off, 0, 0, OWN_BOOL(EmailEnabled)},
        {"Email.ServerLogin", F::Flag, off, 0, 0, OWN_BOOL(EmailServerLogin)},
        {"Email.Server", F::Text, kNoText, 0, 0, OWN_TEXT(EmailServer)},
        {"Email.UserName", F::Text, kNoText, 0, 0, OWN_TEXT(EmailUserName)},
        {"Email.Password", F::Secret, kNoText, 0, 0, OWN_TEXT(EmailPassword)},
        {"Stories.ReadWordsPerMinute", F::WholeNumber, 200, kIntMin, kIntMax, OWN_NUMBER(ReadWordsPerMinute, int16_t)},
        {"Stories.NormalTextColour", F::WholeNumber, 0, kLongMin, kLongMax, FONT_NUMBER(StoryBodyFont, Colour)},
        {"Stories.NormalBold", F::WholeNumber, 0, kLongMin, kLongMax, FONT_NUMBER(StoryBodyFont, Bold)},
        {"Stories.NormalItalic", F::WholeNumber, 0, kLongMin, kLongMax, FONT_NUMBER(StoryBodyFont, Italic)},
        {"Stories.NormalUnderLine", F::WholeNumber, 0, kLongMin, kLongMax, FONT_NUMBER(StoryBodyFont, Underline)},
        {"Stories.NormalStrikeThru", F::WholeNumber, 0, kLongMin, kLongMax, FONT_NUMBER(StoryBodyFont, StrikeThru)},
        {"Stories.NormalSize", F::WholeNumber, 3, kLongMin, kLongMax, FONT_NUMBER(StoryBodyFont, Size)},
        {"Stories.NormalFont", F::Text, tahoma, 0, 0, FONT_TEXT(StoryBodyFont, Name)},
        {"Stories.HighLightTextColour", F::WholeNumber, 255, kLongMin, kLongMax,
         FONT_NUMBER(StoryHighlightFont, Colour)},
        {"Stories.HighLightBold", F::WholeNumber, 1, kLongMin, kLongMax, FONT_NUMBER(StoryHighlightFont, Bold)},
        {"Stories.HighLightItalic", F::WholeNumber, 0, kLongMin, kLongMax, FONT_NUMBER(StoryHighlightFont, Italic)},
        {"Stories.HighLightUnderLine", F::WholeNumber, 0, kLongMin, kLongMax,
         FONT_NUMBER(StoryHighlightFont, Underline)},
        {"Stories.HighLightStrikeThru", F::WholeNumber, 0, kLongMin, kLongMax,
         FONT_NUMBER(StoryHighlightFont, StrikeThru)},
        {"Stories.HighLightSize", F::WholeNumber, 3, kLongMin, kLongMax, FONT_NUMBER(StoryHighlightFont, Size)},
        // Keys meet without regard to case: one row whichever spelling wrote it.
        {"Stories.HighLightFont", F::Text, tahoma, 0, 0, FONT_TEXT(StoryHighlightFont, Name)},
        {"Stories.HighlightWords", F::Text, kNoText, 0, 0, [](S &s) { return QVariant(s.heldHighlightWords()); },
         [](S &s, const QVariant &v) { s.setReadHighlightWords(v.toString()); }},
        {"Audio.UpdateAudioWithStoryDetails", F::Flag, off, 0, 0, OWN_BOOL(UpdateAudioWithStoryDetails)},
        {"Audio.DeleteStoryAudio", F::Flag, off, 0, 0, OWN_BOOL(DeleteStoryAudio)},
        {"Audio.UpdateStoriesWithAudioChanges", F::Flag, on, 0, 0, OWN_BOOL(UpdateStoriesWithAudioChanges)},
        {"Audio.WarnForAudioInCaptureRange", F::Flag, on, 0, 0, OWN_BOOL(WarnForAudioInCaptureRange)},
        {"Audio.AlwaysCreatePeakFiles", F::Flag, off, 0, 0, OWN_BOOL(AlwaysCreatePeakFiles)},
        {"Audio.AlterAudioRangeStart", F::WholeNumber, 9001, kLongMin, kLongMax,
         OWN_NUMBER(AlterAudioRangeStart, int32_t)},
        {"Audio.AlterAudioRangeEnd", F::WholeNumber, 9999, kLongMin, kLongMax, OWN_NUMBER(AlterAudioRangeEnd, int32_t)},
        {"Audio.CaptureRangeStart", F::WholeNumber, 0, kLongMin, kLongMax, OWN_NUMBER(CaptureAudioRangeStart, int32_t)},
        {"Audio.CaptureRangeEnd", F::WholeNumber, 0, kLongMin, kLongMax, OWN_NUMBER(CaptureAudioRangeEnd, int32_t)},
        {"Audio.ArchiveRangeStart", F::WholeNumber, 9900, kLongMin, kLongMax,
         OWN_NUMBER(ArchiveAudioRangeStart, int32_t)},
        {"Audio.ArchiveRangeEnd", F::WholeNumber, 9999, kLongMin, kLongMax, OWN_NUMBER(ArchiveAudioRangeEnd, int32_t)},
        {"Stories.SoundExTitle", F::Flag, on, 0, 0, OWN_BOOL(SoundExTitle)},
        {"Stories.SoundExBody", F::Flag, off, 0, 0, OWN_BOOL(SoundExBody)},
        {"Stories.SoundExWebTitle", F::Flag, on, 0, 0, OWN_BOOL(SoundExWebTitle)},
        {"Stories.SoundExWebSubTitle", F::Flag, on, 0, 0, OWN_BOOL(SoundExWebSubTitle)},
        {"Stories.SoundExWebBody", F::Flag, off, 0, 0, OWN_BOOL(SoundExWebBody)},
        {"Stories.SoundExWebBodyShort", F::Flag, off, 0, 0, OWN_BOOL(SoundExWebBodyShort)},
        {"Stories.SoundExNotes", F::Flag, off, 0, 0, OWN_BOOL(SoundExNotes)},
        {"Stories.StripEmptyEdgeParagraphs", F::Flag, on, 0, 0, OWN_BOOL(StripEmptyEdgeParagraphs)},
        {"Stories.WarnBodyNotWebBodyChanged", F::Flag, on, 0, 0, OWN_BOOL(WarnBodyNotWebBodyChanged)},
        {"Stories.WarnTitleNotWebTitleChanged", F::Flag, on, 0, 0, OWN_BOOL(WarnTitleNotWebTitleChanged)},
        {"Stories.WarnNoBody", F::Flag, on, 0, 0, OWN_BOOL(WarnNoBody)},
        {"Stories.WarnNoWebBody", F::Flag, off, 0, 0, OWN_BOOL(WarnNoWebBody)},
        {"Stories.WarnNoWebShortBody", F::Flag, off, 0, 0, OWN_BOOL(WarnNoWebShortBody)},
        {"Stories.WarnNoWebTitle", F::Flag, off, 0, 0, OWN_BOOL(WarnNoWebTitle)},
        {"Stories.WarnNoWebSubTitle", F::Flag, off, 0, 0, OWN_BOOL(WarnNoWebSubTitle)},
        {"Stories.WarnNoAudioOutCue", F::Flag, on, 0, 0, OWN_BOOL(WarnNoAudioOutCue)},
        {"Stories.DisplayImagesPanel", F::Flag, on, 0, 0, OWN_BOOL(DisplayImagesPanel)},
        {"Stories.MaxImages", F::LeadingNumber, 3, kIntMin, kIntMax, OWN_NUMBER(MaxImages, int16_t)},
        {"Stories.FixedImageSize", F::Flag, off, 0, 0, OWN_BOOL(FixedImageSize)},
        {"Stories.ImageWidth", F::LeadingNumber, 800, kLongMin, kLongMax, OWN_NUMBER(ImageWidth, int32_t)},
        {"Stories.ImageHeight", F::LeadingNumber, 600, kLongMin, kLongMax, OWN_NUMBER(ImageHeight, int32_t)},
        {"Stories.ImageBackColour", F::LeadingNumber, 16777215, kLongMin, kLongMax,
         OWN_NUMBER(ImageBackColour, int32_t)},
        {"Twitter.Username", F::Text, kNoText, 0, 0, OWN_TEXT(TwitterUsername)},
        {"Twitter.PostField", F::WholeNumber, 2, kLongMin, kLongMax,
         [](S &s) { return QVariant(qint64(s.m_twitterPostField)); },
         [](S &s, const QVariant &v) { s.setLoadedTwitterPostField(int32_t(v.toLongLong())); }},
        {"Twitter.Prefix", F::Text, kNoText, 0, 0, OWN_TEXT(TwitterPrefix)},
        {"Twitter.Suffix", F::Text, kNoText, 0, 0, OWN_TEXT(TwitterSuffix)},
        {"Twitter.Enabled", F::Boolean, no, 0, 0, OWN_BOOL(TwitterEnabled)},
        {"AudioBoo.Enabled", F::Boolean, no, 0, 0, OWN_BOOL(AudioBooEnabled)},
        {"Facebook.Enabled", F::Boolean, no, 0, 0, OWN_BOOL(FacebookEnabled)},

        {"WKX.WarnIfMissingWebTitle", F::Flag, on, 0, 0, WKX_BOOL(WarnIfMissingWebTitle)},
        {"WKX.WarnIfMissingWebSubTitle", F::Flag, on, 0, 0, WKX_BOOL(WarnIfMissingWebSubTitle)},
        {"WKX.WarnIfMissingWebBody", F::Flag, on, 0, 0, WKX_BOOL(WarnIfMissingWebBody)},
        {"WKX.WarnIfMissingShortWebBody", F::Flag, on, 0, 0, WKX_BOOL(WarnIfMissingShortWebBody)},
        {"WKX.PublishNotifyEmailAddress", F::Text, kNoText, 0, 0, WKX_TEXT(PublishNotifyEmailAddress)},
        {"WKX.PublishAudio", F::Flag, on, 0, 0, WKX_BOOL(PublishAudio)},
        {"WKX.PublishImages", F::Flag, on, 0, 0, WKX_BOOL(PublishImages)},
        {QString(), F::Text, QVariant(), 0, 0, nullptr, nullptr},
        {"WKX.DestinationType", F::WholeNumber, 1, kLongMin, kLongMax,
         [](S &s) { return QVariant(qint64(wkx(s).DestinationType())); },
         [](S &s, const QVariant &v) { wkx(s).setDestinationType(int32_t(v.toLongLong())); }},
        {"WKX.DestinationLocation", F::Text, kNoText, 0, 0, [](S &s) { return QVariant(wkx(s).DestinationLocation()); },
         [](S &s, const QVariant &v) { wkx(s).setDestinationLocation(v.toString()); }},
        // 0 to 65535 (0: the standard port), held in the publisher's 16 bits.
        {"WKX.PortNumber", F::WholeNumber, 21, 0, 65535,
         [](S &s) { return QVariant(qint64(quint16(wkx(s).Portnumber()))); },
         [](S &s, const QVariant &v) { wkx(s).setPortnumber(int16_t(v.toLongLong())); }},
        {"WKX.UserName", F::Text, kNoText, 0, 0, [](S &s) { return QVariant(wkx(s).Username()); },
         [](S &s, const QVariant &v) { wkx(s).setUsername(v.toString()); }},
        {"WKX.Password", F::Secret, kNoText, 0, 0, [](S &s) { return QVariant(wkx(s).Password()); },
         [](S &s, const QVariant &v) { wkx(s).setPassword(v.toString()); }},
        {"WKX.IndividualStoryTemplate", F::Text, storyTemplate, 0, 0, WKX_TEXT(IndividualStoryTemplate)},
        {"WKX.IndividualStoryDestination", F::Text, QStringLiteral("news/story*.htm"), 0, 0,
         WKX_TEXT(IndividualStoryDestination)},
        {"WKX.BulletinStoryTemplate", F::Text, storyTemplate, 0, 0, WKX_TEXT(BulletinStoryTemplate)},
        {"WKX.BulletinStoryDestination", F::Text, QStringLiteral("news/bulletinstory?.htm"), 0, 0,
         WKX_TEXT(BulletinStoryDestination)},
        {"WKX.BulletinListTemplate", F::Text, QStringLiteral("bulletintemplate.htm"), 0, 0,
         WKX_TEXT(BulletinListTemplate)},
        {"WKX.BulletinListDestination", F::Text, QStringLiteral("news/bulletin.htm"), 0, 0,
         WKX_TEXT(BulletinListDestination)},
        {"WKX.RSSDestinationFilename", F::Text, QStringLiteral("news/news.xml"), 0, 0,
         WKX_TEXT(RSSDestinationFilename)},
        {"WKX.PublishedBaseLocation", F::Text, cNewsWKX::kExampleBaseLocation, 0, 0,
         WKX_TEXT(PublishedBaseLocation)},
        {"WKX.RSSTitle", F::Text, kNoText, 0, 0, RSS_TEXT(Title)},
        {"WKX.RSSDescription", F::Text, kNoText, 0, 0, RSS_TEXT(Description)},
        {"WKX.RSSSiteURL", F::Text, http, 0, 0, RSS_TEXT(SiteURL)},
        {"WKX.RSSCopyright", F::Text, kNoText, 0, 0, RSS_TEXT(Copyright)},
        {"WKX.RSSImageURL", F::Text, http, 0, 0, RSS_TEXT(ImageURL)},
        {"WKX.RSSAuthorsNames", F::Text, kNoText, 0, 0, RSS_TEXT(AuthorsNames)},
        {"WKX.RSSAuthorsEmails", F::Text, kNoText, 0, 0, RSS_TEXT(AuthorsEmails)},
    };
}

const std::vector<SettingKey> &SettingsCatalogue::keys()
{
    static const std::vector<SettingKey> catalogue = makeKeys();
    return catalogue;
}

} // namespace newscore
