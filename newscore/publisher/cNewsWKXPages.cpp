// Page generation: a story's page, a bulletin's story pages and list page,
// and the bulletin's RSS feed, prepared through the file publisher.
#include "cNewsWKX.h"

#include "TemplateText.h"
#include "cFilePublisher.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "trace/Trace.h"
#include "utility/DayAndTime.h"

#include "services/Clock.h"

#include <cmath>
#include <functional>

namespace newscore {

namespace {

// Callers test the pattern before it is expanded. "Page.XML" counts as well; an empty destination
// does not, so page text returned for printing is treated as HTML.
bool isXmlDestination(const QString &destinationFile)
{
    return TemplateText::Extension(destinationFile).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

// A local OLE date as the same moment's OLE date in UTC; 0 stays 0.
double gmtOf(double localOleDate)
{
    // Zero stands for no date; converted, it would become a real moment in 1899.
    if (localOleDate == 0.0)
        return 0.0;
    // The OLE value carries no zone, so its date and time are read as they stand and placed in the
    // local zone before the conversion. In a zone two hours ahead of UTC, 14:00 becomes 12:00.
    const QDateTime wall = ql::oleToDateTime(localOleDate);
    return ql::dateTimeToOle(QDateTime(wall.date(), wall.time(), services::localZone()).toUTC());
}

// Ends the progress of a generating call on every way out.
class ProgressGuard {
public:
    explicit ProgressGuard(std::function<void()> end) : m_end(std::move(end)) {}
    ~ProgressGuard() { m_end(); }
    // A copied guard would run the end function a second time.
    ProgressGuard(const ProgressGuard &) = delete;
    ProgressGuard &operator=(const ProgressGuard &) = delete;

private:
    std::function<void()> m_end;
};

} // namespace

QString cNewsWKX::ProcessStory(const std::shared_ptr<cNewsStory> &clsStory, const QString &TemplateFile,
                               const QString &DestinationFile, int32_t BulletinPosition, bool StripTags,
                               bool IncludeImages)
{
    // Pictures follow PublishImages alone.
    Q_UNUSED(IncludeImages);
    return processStory(clsStory.get(), TemplateFile, DestinationFile, BulletinPosition, StripTags);
}

QString cNewsWKX::processStory(const cNewsStory *story, const QString &templateFile, const QString &destinationFile,
                               int32_t bulletinPosition, bool stripTags)
{
    if (!story || templateFile.isEmpty())
        return {};
    const QString text = ReadTemplateFile(templateFile);
    if (text.isEmpty())
        return {};
    // An XML page overrides the caller's stripTags, and the same flag picks the escaping of the
    // plain values below.
    const bool xml = isXmlDestination(destinationFile);
    if (xml)
        stripTags = true;
    // Expanded before the tags are filled, since ReplaceStoryTags needs the final name and the
    // pictures and carts are named after it too.
    const QString destinationName = destinationFile.isEmpty()
                                        ? QString()
                                        : ExpandDestinationName(destinationFile, story->Reference(), bulletinPosition);
    const QString page = ReplaceStoryTags(QStringLiteral("STORY"), text, *story, QString(), 0, 0, destinationName,
                                          stripTags, xml ? Markup::Xml : Markup::Html);
    if (destinationName.isEmpty())
        return page;
    // When the page cannot be written, its pictures and carts are not prepared either.
    if (!m_filePublisher->WritePreparedFile(destinationName, page))
        return {};
    if (PublishImages)
        PublishStoryImages(*story, destinationName, true);
    // The result is not looked at: a cart that could not be converted leaves the page and its name
    // standing.
    if (PublishAudio)
        PublishStoryAudio(story, destinationName);
    return destinationName;
}

void cNewsWKX::PublishStoryImages(const cNewsStory &story, const QString &destinationName, bool showProgress)
{
    const int16_t count = story.NumberAttachedImages();
    // generateBulletinPage passes false, so within a bulletin the pictures neither move the bar
    // nor change its text.
    if (showProgress) {
        progressValue(0);
        progressTask(QStringLiteral("Publishing Images..."));
    }
    for (int16_t i = 1; i <= count; ++i) {
        // Counts the pictures already done: with four of them the bar shows 0, 25, 50 and 75, and
        // 100 after the loop. A count of zero never reaches the division.
        if (showProgress)
            progressValue(int(std::lround(100.0 * (i - 1) / count)));
        const QString image = story.AttachedImageFullFileName(i);
        // The number is the picture's place among the attached ones and the extension comes from
        // the picture file: the second picture, a "jpg", of "news/12.htm" becomes
        // "news/12-002.jpg".
        m_filePublisher->AddFileToPrepared(image, TemplateText::WithoutExtension(destinationName) +
                                                      QLatin1Char('-') +
                                                      QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) +
                                                      QLatin1Char('.') + TemplateText::Extension(image));
    }
    if (showProgress) {
        progressValue(100);
        progressTask(QStringLiteral("Published Images."));
    }
}

QString cNewsWKX::GenerateIndividualStory(const std::shared_ptr<cNewsStory> &clsStory, bool IncludeImages)
{
    Q_UNUSED(IncludeImages);
    if (IndividualStoryTemplate.isEmpty() || IndividualStoryDestination.isEmpty())
        return {};
    // A story's publication asks for no feed.
    m_feedProblem.clear();
    progressBegin(QStringLiteral("Publishing individual story..."));
    // Both kinds of error end in the trace instead of reaching the caller, so the progress calls
    // after the block still run and close the display.
    try {
        m_lastPublishedIndividualStory =
            processStory(clsStory.get(), IndividualStoryTemplate, IndividualStoryDestination, 0, false);
    } catch (const EngineError &error) {
        qlGeneral::WriteTrace(QStringLiteral("Publishing the individual story failed: ") + error.Description());
    } catch (const std::exception &error) {
        qlGeneral::WriteTrace(QStringLiteral("Publishing the individual story failed: ") +
                              QString::fromLocal8Bit(error.what()));
    }
    progressValue(100);
    progressTask(QStringLiteral("Published individual story."));
    progressEnd();
    return m_lastPublishedIndividualStory;
}

QString cNewsWKX::GenerateBulletinPage(const std::shared_ptr<cNewsBulletin> &clsBulletin,
                                       const std::shared_ptr<cNewsStory> &clsStory, int32_t BulletinPosition,
                                       const QString &Template, const QString &DestinationFile)
{
    return generateBulletinPage(clsBulletin.get(), clsStory.get(), BulletinPosition, Template, DestinationFile);
}

QString cNewsWKX::generateBulletinPage(const cNewsBulletin *bulletin, const cNewsStory *story,
                                       int32_t bulletinPosition, const QString &templateName,
                                       const QString &destinationFile)
{
    // Either a story or a bulletin is enough: the list page comes without a story, and a story
    // page can be made without a bulletin.
    if ((!story && !bulletin) || templateName.isEmpty())
        return {};
    // A page without a story puts 0 in the place of the reference when its name is expanded.
    const int32_t reference = story ? story->Reference() : 0;
    QString text = ReadTemplateFile(templateName);
    if (text.isEmpty())
        return {};
    const bool xml = isXmlDestination(destinationFile);
    const Markup markup = xml ? Markup::Xml : Markup::Html;
    // The repeat blocks are expanded first, with their own BULLETINSTORY tags. The story and
    // bulletin replacements below then run over the expanded text, so a page-level tag inside a
    // block is filled in every repetition.
    text = ExpandBulletinRepeat(text, bulletin, templateName, xml, markup);
    const QString destinationName =
        destinationFile.isEmpty() ? QString() : ExpandDestinationName(destinationFile, reference, bulletinPosition);
    if (story)
        text = ReplaceStoryTags(QStringLiteral("STORY"), text, *story, QString(), 0, 0, destinationName, xml, markup);
    if (bulletin)
        text = ReplaceBulletinTags(text, *bulletin, markup);
    // Without a destination the filled text itself is the result, and neither the list of prepared
    // files nor the last published name changes.
    if (destinationName.isEmpty())
        return text;
    if (!m_filePublisher->WritePreparedFile(destinationName, text))
        return {};
    if (story) {
        if (PublishImages)
            PublishStoryImages(*story, destinationName, false);
        if (PublishAudio)
            PublishStoryAudio(story, destinationName);
    }
    // Reached only once the page is written. GenerateBulletin makes the list page last, so after a
    // full run this names the list page when one was written, otherwise the last story page.
    m_lastPublishedBulletin = destinationName;
    return destinationName;
}

QString cNewsWKX::GenerateBulletin(const std::shared_ptr<cNewsBulletin> &clsBulletin)
{
    const cNewsBulletin *bulletin = clsBulletin.get();
    if (!bulletin)
        return {};
    progressBegin(QStringLiteral("Generating Bulletin..."));
    // Declared right after the display opens, so an error thrown by a page or the feed still
    // closes it on its way to the caller.
    ProgressGuard guard([this] { progressEnd(); });

    QString lastPage;
    if (!BulletinStoryTemplate.isEmpty() && !BulletinStoryDestination.isEmpty()) {
        // Audio items and advert breaks get no page but count in the positions.
        for (int16_t i = 1; i <= bulletin->NumberItems(); ++i) {
            // The position goes into the page name and must match the one used for the links on
            // the list page and in the feed. For a story, an advert break and another story, the
            // pages get positions 1 and 3.
            if (const cNewsStory *story = publishedStory(bulletin->NewsItem(i)))
                lastPage = generateBulletinPage(bulletin, story, i, BulletinStoryTemplate, BulletinStoryDestination);
        }
    }
    // Generated after the story pages, so its name replaces theirs as the result.
    if (!BulletinListTemplate.isEmpty() && !BulletinListDestination.isEmpty())
        lastPage = generateBulletinPage(bulletin, nullptr, 0, BulletinListTemplate, BulletinListDestination);
    if (!RSSDestinationFilename.isEmpty())
        prepareFeed(*bulletin);
    progressValue(100);
    // GetPreparedFileName drops leading slashes, so just the one added here separates folder and
    // name. The feed is not reflected in the result.
    return m_filePublisher->PreparationPath + QLatin1Char('/') + cFilePublisher::GetPreparedFileName(lastPage);
}

void cNewsWKX::prepareFeed(const cNewsBulletin &bulletin)
{
    cRSSWriter &feed = *m_rss;
    // The feed belongs to no single story, so reference and position are both 0.
    const QString destinationName = ExpandDestinationName(RSSDestinationFilename, 0, 0);
    // A feed prepared before under other settings is not sent again.
    dropPreparedFeed();
    // The same writer object is used for each feed, so the content of the previous one has to go
    // before a new header is made.
    feed.ClearRSS();
    // A feed without its channel would be broken: none is prepared, and the
    // person hears which setting it needs.
    const QString problem = feed.ChannelProblem();
    // CreateHeader is tried only when ChannelProblem has nothing to report; if it then fails, the
    // general wording below stands in for the reason.
    if (!problem.isEmpty() || !feed.CreateHeader()) {
        // Has to be set after dropPreparedFeed, which clears it. PublishProblems reports it from
        // here on.
        m_feedProblem = QStringLiteral("The RSS feed '") + destinationName + QStringLiteral("' was not written: ") +
                        (problem.isEmpty() ? QStringLiteral("its channel could not be made") : problem) +
                        QLatin1Char('.');
        qlGeneral::WriteTrace(QStringLiteral("No RSS feed was prepared: the feed needs its title, description and "
                                             "site address, and an e-mail address for each author's name"));
        return;
    }
    // Each link is expanded from the same pattern, reference and position as the story's page, so
    // items that are skipped still count. The modification date goes in as UTC through gmtOf.
    for (int16_t i = 1; i <= bulletin.NumberItems(); ++i) {
        const cNewsStory *story = publishedStory(bulletin.NewsItem(i));
        if (!story)
            continue;
        // The writer reads HTML: the web title is plain text, so it goes in
        // escaped and the feed shows it whole, as the pages do.
        feed.AddItem(TemplateText::EscapeValue(story->WebTitle(), false), story->WebBodyShort(),
                     PublishedBaseLocation + ExpandDestinationName(BulletinStoryDestination, story->Reference(), i),
                     gmtOf(story->LastModified()), QString(), QString(), feed.AuthorsNames, feed.AuthorsEmails);
    }
    // The footer completes the document, so it has to come before the text is taken from the
    // writer.
    feed.AppendFooter();
    // The name is remembered only when the file was written, so dropPreparedFeed later removes
    // only a feed that was really prepared.
    if (m_filePublisher->WritePreparedFile(destinationName, feed.RSSXML()))
        m_preparedFeed = destinationName;
}

void cNewsWKX::dropPreparedFeed()
{
    if (!m_preparedFeed.isEmpty())
        m_filePublisher->RemovePrepared(m_preparedFeed);
    m_preparedFeed.clear();
    // The message goes together with the feed, so a problem of an earlier generation is not
    // reported for the next one.
    m_feedProblem.clear();
}

void cNewsWKX::PrepareBulletinFeed(const std::shared_ptr<cNewsBulletin> &clsBulletin)
{
    // Needed although prepareFeed does the same: without a bulletin or a feed name prepareFeed is
    // not called, and the old feed would still be published. When it is called, its own drop finds
    // no name left and removes nothing.
    dropPreparedFeed();
    if (clsBulletin && !RSSDestinationFilename.isEmpty())
        prepareFeed(*clsBulletin);
}

} // namespace newscore
