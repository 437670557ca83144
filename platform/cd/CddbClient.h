#pragma once
// The disc title client: asks a CDDB server over HTTP (protocol level 6,
// UTF-8) which albums match a disc, then reads the first match. "cddb
// query" and "cddb read" go as one GET each to the server's CGI, with the
// hello made of the e-mail address and the program; every request gives up
// after ten seconds. Entries are outside text: control characters are taken
// out of every value.
#include "cd/CddbDiscId.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace cd {

struct CddbAlbum {
    QString Artist;
    QString Title;
    QString Genre;
    QString Year;
    int32_t TrackCount = 0;
    // The titles of tracks 1 .. TrackCount (index 0 is track 1).
    QStringList TrackTitles;
    QString TrackTitle(int32_t track) const
    {
        return track >= 1 && track <= TrackTitles.size() ? TrackTitles[track - 1] : QString();
    }
};

class CddbClient {
public:
    QString ClientName;
    QString ClientVersion;
    QString EmailAddress;
    // A host ("freedb.example.org", meaning http://<host>/~cddb/cddb.cgi)
    // or a full address of the CGI.
    QString ServerName;
    // Kept for the callers; the client never asks anything.
    bool Interactive = false;

    // The disc's identifier; the table of contents is kept for QueryDisc.
    QString GetDiscID(const TableOfContents &toc);
    // The number of matching entries (0 for none or a failure, whose reason
    // LastError gives); after a match Album holds the first.
    int32_t QueryDisc(const QString &discId);
    const CddbAlbum &Album() const { return m_album; }
    QString LastError() const { return m_lastError; }

    // The address a command goes to.
    QString CommandAddress(const QString &command) const;
    // The album of a "cddb read" answer's lines (after its status line).
    static CddbAlbum ParseEntry(const QStringList &lines);

private:
    // The answer's lines, "" in `error` when the server answered.
    QStringList request(const QString &command, QString *error) const;

    TableOfContents m_toc;
    CddbAlbum m_album;
    QString m_lastError;
};

} // namespace cd
