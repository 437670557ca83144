#pragma once
// The web content publisher of a news database object, which creates it,
// owns it and hands it out through its WKX property.
//
// Publishing is two steps. A generating call fills the HTML or XML templates
// of the template folder with the data of a story or a bulletin and prepares
// the pages, the stories' pictures, their carts in the publish audio format
// and the RSS feed in the preparation folder (GenerateIndividualStory,
// GenerateBulletin, and the page calls they are made of); PublishFiles then
// copies or uploads everything prepared since the last Clear through the file
// publisher. With an empty destination the page calls return the filled page
// text instead and prepare nothing (printing).
//
// Story values never carry markup into a page: plain-text values are escaped
// (for HTML, or for XML when the destination is an ".xml" file) before their
// line breaks become "<br>", and the story bodies and notes pass through the
// process-wide HTML text filter first (plain text, escaped, when tags are to
// be stripped). So a value can never hold a tag that a later step would
// expand; the template's own tags and repeat blocks are expanded as written.
//
// The object lives on the user-interface thread. Its four publish signals
// relay the file publisher's at once, and only while PublishFiles runs; a
// handler of PublishProgress that sets `cancel` stops the upload.

#include "cRSSWriter.h"

#include <QObject>
#include <QString>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <memory>

class cCopyAudioFileNCT;

namespace audiofile {
class AudioFormat;
}

namespace newscore {

// How pages reach the web site.
enum enOVWKXUploadType : int32_t { sotftp = 1, sotfile = 2 };

class cFilePublisher;
class cNewsBulletin;
class cNewsDB;
class cNewsStory;
class iNewsItem;

class cNewsWKX : public QObject {
    Q_OBJECT
public:
    explicit cNewsWKX(QObject *parent = nullptr);
    ~cNewsWKX() override;
    cNewsWKX(const cNewsWKX &) = delete;
    cNewsWKX &operator=(const cNewsWKX &) = delete;

    cNewsDB *NewsDB() const { return m_newsDB; }

    const QString &TemplatePath() const { return m_templatePath; }
    const QString &PreparationPath() const { return m_preparationPath; }
    const QString &DestinationLocation() const { return m_destinationLocation; }
    int32_t DestinationType() const { return m_destinationType; }
    // Engine-internal: the load of the database-wide settings sets them. The
    // last three are passed on to the file publisher.
    void setTemplatePath(const QString &v) { m_templatePath = v; }
    void setPreparationPath(const QString &v);
    void setDestinationLocation(const QString &v);
    void setDestinationType(int32_t v);

    // Kept only in the file publisher (0 and empty texts without one).
    int16_t Portnumber() const;
    void setPortnumber(int16_t port);
    QString Username() const;
    void setUsername(const QString &name);
    // The clear FTP password, held in memory only.
    QString Password() const;
    void setPassword(const QString &password);

    QString PublishedBaseLocation, IndividualStoryTemplate, IndividualStoryDestination, BulletinStoryTemplate,
        BulletinStoryDestination, BulletinListTemplate, BulletinListDestination, RSSDestinationFilename,
        PublishNotifyEmailAddress;
    bool WarnIfMissingWebTitle = false, WarnIfMissingWebSubTitle = false, WarnIfMissingWebBody = false,
         WarnIfMissingShortWebBody = false, PublishAudio = false, PublishImages = false;

    cRSSWriter &RSSFeed() { return *m_rss; }

    // Whether the story has an internet version to publish: a web title and
    // a web body with text (markup around no text is none). Without one its
    // page would be blank.
    static bool HasWebVersion(const cNewsStory &story);
    // Stories of a bulletin left out of its publication: no page, no link on
    // the list page, no item in the feed. The bulletin editor sets them for
    // one publication and empties the list afterwards.
    QList<const cNewsStory *> LeftOutStories;

    // The settings' example for PublishedBaseLocation, which names no site
    // of the station.
    static const QString kExampleBaseLocation;
    // Where the destination serves a published file: for a folder, the file
    // itself (a file: address); for an FTP server, PublishedBaseLocation
    // followed by the name, when that is set (not blank, not a scheme alone,
    // not the example). Empty when no such address is known.
    QString PublishedAddress(const QString &destinationName) const;

    // The destination names of the last single-story page and bulletin page
    // generated.
    const QString &LastPublishedIndividualStory() const { return m_lastPublishedIndividualStory; }
    const QString &LastPublishedBulletin() const { return m_lastPublishedBulletin; }

    // Deletes every file prepared so far and empties the list.
    void Clear();
    // How many files are prepared for the next PublishFiles.
    int PreparedFilesCount() const;
    // Publishes every prepared file by folder copy or FTP; the list stays, so
    // a second call publishes the same files again. Errors of the file
    // publisher reach the caller.
    bool PublishFiles();
    // What was asked for and not written, each in words for the person: the
    // feed the last generation could not make and why (kept until Clear or
    // the next feed), and each file the last folder publication could not
    // copy and why. Empty when everything asked for was written. FTP
    // problems are shown by the file publisher as they happen.
    QStringList PublishProblems() const;
    // The problems as lines of a message, each led by "- ".
    QString PublishProblemsText() const;

    // The template of the template folder, stamped and with its escaped tags
    // made plain; empty for an empty name, a name leaving the template folder,
    // and a missing or empty file. UTF-8 when valid, else Windows-1252.
    QString ReadTemplateFile(const QString &SourceFilename) const;

    // The story's page from IndividualStoryTemplate prepared under
    // IndividualStoryDestination, with the progress shown; its destination
    // name (also LastPublishedIndividualStory), empty when nothing was
    // generated. Never raises. Pictures follow PublishImages alone.
    QString GenerateIndividualStory(const std::shared_ptr<cNewsStory> &clsStory, bool IncludeImages);
    // The story filled into TemplateFile. With a destination: the page,
    // its pictures and carts are prepared and the result is the expanded
    // destination name (empty when the page could not be written); without
    // one: the page text, nothing prepared. An ".xml" destination gives
    // plain-text bodies whatever StripTags says.
    QString ProcessStory(const std::shared_ptr<cNewsStory> &clsStory, const QString &TemplateFile,
                         const QString &DestinationFile, int32_t BulletinPosition, bool StripTags,
                         bool IncludeImages);
    // A whole bulletin: a page per story (positions count every item), the
    // list page and the RSS feed, with the progress shown. The local path of
    // the last page prepared (the list page when there is one); the
    // preparation folder followed by "/" when none was. Errors reach the
    // caller; the progress ends on every way out.
    QString GenerateBulletin(const std::shared_ptr<cNewsBulletin> &clsBulletin);
    // One page of a bulletin: with a story, that story's page (and its
    // pictures and carts); without, the bulletin's own page. Bulletin repeat
    // blocks expand once per story of the bulletin. The expanded destination
    // name, or the page text without a destination; empty without a bulletin
    // and a story, a template name or a template.
    QString GenerateBulletinPage(const std::shared_ptr<cNewsBulletin> &clsBulletin,
                                 const std::shared_ptr<cNewsStory> &clsStory, int32_t BulletinPosition,
                                 const QString &Template, const QString &DestinationFile);
    // The bulletin's RSS feed prepared again from the settings in force, in
    // place of the one prepared before: a publication sends the feed of the
    // settings of its moment, whenever the pages were prepared. Without
    // RSSDestinationFilename none is prepared.
    void PrepareBulletinFeed(const std::shared_ptr<cNewsBulletin> &clsBulletin);

    // Engine-internal.
    cFilePublisher *FilePublisher() const { return m_filePublisher.get(); }
    // The format of every published cart: MP3, stereo, 128 kbit/s, 44.1 kHz
    // unless the settings dialog chose another. The object itself.
    audiofile::AudioFormat *PublishAudioFormat() const { return m_publishAudioFormat.get(); }

signals:
    void PublishBegin();
    void PublishStatus(const QString &CurrentStatus, const QString &OverallStatus);
    void PublishProgress(double CurrentProgress, double OverallProgress, bool &CancelUpload);
    void PublishFinish(bool Successful);

private:
    friend class cNewsDB;
    // Stores the owner (null clears it).
    void setNewsDB(cNewsDB *newsDB) { m_newsDB = newsDB; }

    // How a page's plain values are escaped.
    enum class Markup { Html, Xml };

    QString ReplaceStoryTags(const QString &prefix, const QString &text, const cNewsStory &story,
                             const QString &link, int16_t cartIndex, int16_t imageIndex,
                             const QString &destinationName, bool stripTags, Markup markup) const;
    QString ReplaceBulletinTags(const QString &text, const cNewsBulletin &bulletin, Markup markup) const;
    QString ReplaceDateTimeTags(const QString &text) const;
    QString ExpandBulletinRepeat(const QString &text, const cNewsBulletin *bulletin, const QString &templateName,
                                 bool stripTags, Markup markup) const;
    QString ExpandDestinationName(const QString &pattern, int32_t reference, int32_t position) const;
    QString CategoryText(int16_t number, bool priority) const;
    QString CartFileName(const QString &destinationName, int16_t cartIndex) const;
    // The story of a bulletin item that goes into the publication: null for
    // other items and for stories left out.
    const cNewsStory *publishedStory(const std::shared_ptr<iNewsItem> &item) const;

    QString processStory(const cNewsStory *story, const QString &templateFile, const QString &destinationFile,
                         int32_t bulletinPosition, bool stripTags);
    QString generateBulletinPage(const cNewsBulletin *bulletin, const cNewsStory *story, int32_t bulletinPosition,
                                 const QString &templateName, const QString &destinationFile);
    void PublishStoryImages(const cNewsStory &story, const QString &destinationName, bool showProgress);
    bool PublishStoryAudio(const cNewsStory *story, const QString &destinationName);
    void prepareFeed(const cNewsBulletin &bulletin);
    void dropPreparedFeed();

    // The progress window of a generating call: shown between begin and end.
    void progressBegin(const QString &task);
    void progressTask(const QString &task);
    void progressValue(int percent);
    void progressEnd();
    void connectAudioConvertor();

    cNewsDB *m_newsDB = nullptr;
    QString m_templatePath, m_preparationPath, m_destinationLocation;
    int32_t m_destinationType = 0;
    QString m_lastPublishedIndividualStory, m_lastPublishedBulletin;
    QString m_feedProblem;
    // The destination name of the feed on the list of prepared files.
    QString m_preparedFeed;
    bool m_progressShown = false;
    int m_progressPercent = 0;
    QString m_progressTask;

    std::unique_ptr<audiofile::AudioFormat> m_publishAudioFormat;
    std::unique_ptr<cCopyAudioFileNCT> m_audioConvertor;
    std::unique_ptr<cFilePublisher> m_filePublisher;
    std::unique_ptr<cRSSWriter> m_rss;
};

} // namespace newscore
