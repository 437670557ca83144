/*
 * Sets up a publisher object and keeps its settings in step: the constructor creates the format,
 * audio converter, file publisher and feed writer it owns, and relays the file publisher's signals
 * as its own. Preparation path, destination and destination type are held here and passed on to
 * the file publisher, while port, user name and password are stored only there. The remaining
 * methods work out where a published file can be found, gather the problems of generating and
 * publishing, and run the progress display, which the audio converter's signals also feed.
 * PublishFiles delivers what page generation has put on the file publisher's list, and Clear
 * empties that list.
 */
#include "cNewsWKX.h"

#include "TemplateText.h"
#include "cFilePublisher.h"

#include "newscore/items/cNewsStory.h"
#include "text/HtmlToText.h"

#include "copy/cCopyAudioFileNCT.h"

#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "services/Interaction.h"

#include <QUrl>

namespace newscore {

cNewsWKX::cNewsWKX(QObject *parent) : QObject(parent)
{
    m_publishAudioFormat = std::make_unique<audiofile::AudioFormat>();
    m_publishAudioFormat->setFileType(audiofile::aftMP3);
    m_publishAudioFormat->setChannels(2);
    m_publishAudioFormat->setBitRate(128);
    m_audioConvertor = std::make_unique<cCopyAudioFileNCT>();
    connectAudioConvertor();
    // Made without a QObject parent, so the unique_ptr is its only owner.
    m_filePublisher = std::make_unique<cFilePublisher>();
    m_rss = std::make_unique<cRSSWriter>();

    cFilePublisher *publisher = m_filePublisher.get();
    connect(publisher, &cFilePublisher::PublishBegin, this, &cNewsWKX::PublishBegin, Qt::DirectConnection);
    connect(publisher, &cFilePublisher::PublishStatus, this, &cNewsWKX::PublishStatus, Qt::DirectConnection);
    // The caller's cancel travels back into the upload through the reference.
    connect(
        publisher, &cFilePublisher::PublishProgress, this,
        [this](double current, double overall, bool &cancel) { emit PublishProgress(current, overall, cancel); },
        Qt::DirectConnection);
    connect(publisher, &cFilePublisher::PublishFinish, this, &cNewsWKX::PublishFinish, Qt::DirectConnection);
}

cNewsWKX::~cNewsWKX()
{
    // Closes a progress display that is still open; without one the call does nothing.
    progressEnd();
    m_publishAudioFormat.reset();
    m_audioConvertor.reset();
    m_filePublisher.reset();
    m_rss.reset();
    m_newsDB = nullptr;
}

void cNewsWKX::setPreparationPath(const QString &v)
{
    // GenerateBulletin builds the path it returns from the file publisher's copy, so both copies
    // have to change together.
    m_preparationPath = v;
    if (m_filePublisher)
        m_filePublisher->PreparationPath = v;
}

void cNewsWKX::setDestinationLocation(const QString &v)
{
    m_destinationLocation = v;
    if (m_filePublisher)
        m_filePublisher->DestinationLocation = v;
}

void cNewsWKX::setDestinationType(int32_t v)
{
    m_destinationType = v;
    if (m_filePublisher)
        m_filePublisher->DestinationType = v;
}

int16_t cNewsWKX::Portnumber() const
{
    return m_filePublisher ? m_filePublisher->Portnumber : int16_t(0);
}

void cNewsWKX::setPortnumber(int16_t port)
{
    if (m_filePublisher)
        m_filePublisher->Portnumber = port;
}

QString cNewsWKX::Username() const
{
    return m_filePublisher ? m_filePublisher->Username : QString();
}

void cNewsWKX::setUsername(const QString &name)
{
    if (m_filePublisher)
        m_filePublisher->Username = name;
}

QString cNewsWKX::Password() const
{
    return m_filePublisher ? m_filePublisher->Password : QString();
}

void cNewsWKX::setPassword(const QString &password)
{
    if (m_filePublisher)
        m_filePublisher->Password = password;
}

void cNewsWKX::Clear()
{
    m_filePublisher->Clear();
    m_feedProblem.clear();
    // The remembered name must not outlive the list: a stale one would make dropPreparedFeed take
    // out a file prepared later under the same name.
    m_preparedFeed.clear();
}

int cNewsWKX::PreparedFilesCount() const
{
    return m_filePublisher->PreparedFilesCount();
}

bool cNewsWKX::HasWebVersion(const cNewsStory &story)
{
    return !story.WebTitle().trimmed().isEmpty() && !qlGeneral::HtmlToText(story.WebBody()).trimmed().isEmpty();
}

const cNewsStory *cNewsWKX::publishedStory(const std::shared_ptr<iNewsItem> &item) const
{
    if (!item || item->ItemType() != nitStory)
        return nullptr;
    const auto *story = dynamic_cast<const cNewsStory *>(item.get());
    // Stories are left out by pointer, so an entry counts only when it is the very object the
    // bulletin holds; a copy of the story would still be published.
    return story && !LeftOutStories.contains(story) ? story : nullptr;
}

const QString cNewsWKX::kExampleBaseLocation = QStringLiteral("http://www.example.com/");

QString cNewsWKX::PublishedAddress(const QString &destinationName) const
{
    if (destinationName.isEmpty())
        return {};
    if (m_destinationType == sotfile) {
        if (m_destinationLocation.trimmed().isEmpty())
            return {};
        // With the location "/site" and the name "\news\1.htm" this is the file address of
        // "/site/news/1.htm", since GetPreparedFileName turns the backslashes and drops the
        // leading one.
        return QUrl::fromLocalFile(m_destinationLocation + QLatin1Char('/') +
                                   cFilePublisher::GetPreparedFileName(destinationName))
            .toString();
    }
    // Every type other than sotfile comes here, including the initial 0.
    const QString base = PublishedBaseLocation.trimmed();
    if (TemplateText::IsUnsetAddress(base) || base.compare(kExampleBaseLocation, Qt::CaseInsensitive) == 0)
        return {};
    // Joined without a separator, so the slash between them has to come from the base or the name.
    return base + destinationName;
}

QStringList cNewsWKX::PublishProblems() const
{
    QStringList problems;
    if (!m_feedProblem.isEmpty())
        problems << m_feedProblem;
    return problems + m_filePublisher->PublishFailures();
}

QString cNewsWKX::PublishProblemsText() const
{
    QString text;
    for (const QString &problem : PublishProblems())
        text += QStringLiteral("\n- ") + problem;
    // Each problem starts with a line break, so the first character is cut off; with no problems
    // the text stays empty.
    return text.mid(1);
}

bool cNewsWKX::PublishFiles()
{
    return m_filePublisher->PublishFiles();
}

void cNewsWKX::progressBegin(const QString &task)
{
    m_progressShown = true;
    m_progressPercent = 0;
    m_progressTask = task;
    services::interaction().progressBegin(task, false);
    services::interaction().progressUpdate(0, task);
}

void cNewsWKX::progressTask(const QString &task)
{
    // Page calls made on their own, such as ProcessStory, get here without progressBegin; the flag
    // then keeps them from updating a display that was never opened.
    if (!m_progressShown)
        return;
    // The service takes percentage and text together, so each is remembered and sent again when
    // only the other changes.
    m_progressTask = task;
    services::interaction().progressUpdate(m_progressPercent, task);
}

void cNewsWKX::progressValue(int percent)
{
    if (!m_progressShown)
        return;
    m_progressPercent = percent;
    services::interaction().progressUpdate(percent, m_progressTask);
}

void cNewsWKX::progressEnd()
{
    if (!m_progressShown)
        return;
    // Cleared before the display is closed, so a second call, for instance from the destructor,
    // does nothing.
    m_progressShown = false;
    services::interaction().progressEnd();
}

void cNewsWKX::connectAudioConvertor()
{
    cCopyAudioFileNCT *copier = m_audioConvertor.get();
    // Builds a slot that reads the copier's description when the signal arrives, not when it is
    // connected, because PublishStoryAudio sets a new one for each cart. With " Cart 12" set, the
    // start of a scan shows "Scanning audio... Cart 12". Only the pointer to the text is captured,
    // so it has to be a string literal.
    const auto task = [this, copier](const char *text) {
        return [this, copier, text]() { progressTask(QString::fromLatin1(text) + copier->CopyDescription()); };
    };
    // The wrapper takes the signal's bool reference and leaves it untouched.
    connect(copier, &cCopyAudioFileNCT::ScanAudioStart, this,
            [f = task("Scanning audio...")](bool &) { f(); }, Qt::DirectConnection);
    connect(copier, &cCopyAudioFileNCT::ScanAudioProgress, this,
            [this](int16_t percent, bool &) { progressValue(percent); }, Qt::DirectConnection);
    connect(copier, &cCopyAudioFileNCT::ScanAudioEnd, this, task("Finished scanning audio. "),
            Qt::DirectConnection);
    connect(copier, &cCopyAudioFileNCT::AddAudioStart, this,
            [f = task("Adding audio...")](bool &) { f(); }, Qt::DirectConnection);
    connect(copier, &cCopyAudioFileNCT::AddAudioProgress, this,
            [this](int16_t percent, bool &) { progressValue(percent); }, Qt::DirectConnection);
    connect(copier, &cCopyAudioFileNCT::AddAudioEnd, this, task("Finished adding audio. "), Qt::DirectConnection);
}

} // namespace newscore
