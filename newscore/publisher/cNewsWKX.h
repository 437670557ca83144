#pragma once
// The web content publisher of a news database object, which creates it,
// owns it and hands it out through its WKX property. Publishing joins this
// class with the publisher; until then it holds its owner and the values the
// database-wide settings load into it and save from it.

#include "cRSSWriter.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace newscore {

// How pages reach the web site.
enum enOVWKXUploadType : int32_t { sotftp = 1, sotfile = 2 };

class cNewsDB;
class cNewsStory;

class cNewsWKX {
public:
    cNewsWKX() = default;
    cNewsWKX(const cNewsWKX &) = delete;
    cNewsWKX &operator=(const cNewsWKX &) = delete;

    cNewsDB *NewsDB() const { return m_newsDB; }

    const QString &TemplatePath() const { return m_templatePath; }
    const QString &PreparationPath() const { return m_preparationPath; }
    const QString &DestinationLocation() const { return m_destinationLocation; }
    int32_t DestinationType() const { return m_destinationType; }
    // Set by the load of the database-wide settings only.
    void setTemplatePath(const QString &v) { m_templatePath = v; }
    void setPreparationPath(const QString &v) { m_preparationPath = v; }
    void setDestinationLocation(const QString &v) { m_destinationLocation = v; }
    void setDestinationType(int32_t v) { m_destinationType = v; }

    int16_t Portnumber = 0;
    QString Username;
    // The clear FTP password, held in memory only.
    QString Password;
    QString PublishedBaseLocation, IndividualStoryTemplate, IndividualStoryDestination, BulletinStoryTemplate,
        BulletinStoryDestination, BulletinListTemplate, BulletinListDestination, RSSDestinationFilename,
        PublishNotifyEmailAddress;
    bool WarnIfMissingWebTitle = false, WarnIfMissingWebSubTitle = false, WarnIfMissingWebBody = false,
         WarnIfMissingShortWebBody = false, PublishAudio = false, PublishImages = false;

    cRSSWriter &RSSFeed() { return m_rss; }

    // Empties the list of prepared files.
    void Clear() {}
    // The template of the template folder with the story's tags filled in,
    // written to DestinationFile unless that is empty. Templates are not
    // filled yet: every template answers the empty text, as a missing one
    // does, so callers show their own missing-template message.
    QString ProcessStory(const std::shared_ptr<cNewsStory> &Story, const QString &TemplateFile,
                         const QString &DestinationFile, int32_t BulletinPosition, bool StripTags,
                         bool IncludeImages)
    {
        Q_UNUSED(Story);
        Q_UNUSED(TemplateFile);
        Q_UNUSED(DestinationFile);
        Q_UNUSED(BulletinPosition);
        Q_UNUSED(StripTags);
        Q_UNUSED(IncludeImages);
        return {};
    }

private:
    friend class cNewsDB;
    // Stores the owner (null clears it).
    void setNewsDB(cNewsDB *newsDB) { m_newsDB = newsDB; }

    cNewsDB *m_newsDB = nullptr;
    QString m_templatePath, m_preparationPath, m_destinationLocation;
    int32_t m_destinationType = 0;
    cRSSWriter m_rss;
};

} // namespace newscore
