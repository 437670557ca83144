#pragma once
// The RSS 1.0 (RDF Site Summary) feed writer of the web content publisher:
// a channel described by the public fields, one item per story, then the
// closing part with the RDF sequence of item links. The database-wide
// settings load and save the channel fields.
//
// The feed is UTF-8 and says so; texts and attribute values are escaped, so
// a "&" in a title or a link keeps the feed well-formed, and characters XML
// 1.0 forbids (control characters, lone surrogates) are left out. An item's
// title and description are HTML: written as the text an HTML parser reads
// in them (a plain text goes in escaped, and comes out as it was); the
// channel's fields are the settings' plain texts, written as they were typed.
//
// Namespaces of the root element:
//   rdf  http://www.w3.org/1999/02/22-rdf-syntax-ns#
//   dc   http://purl.org/dc/elements/1.1/
//   fr   urn:quenlow:newsroom:rss:further-reading  (fr:url, a further-reading link of the channel)
//   pa   urn:quenlow:newsroom:rss:keywords         (pa:keywords, the keywords of an item)
//   (default) http://purl.org/rss/1.0/

#include <QString>
#include <cstdint>

namespace newscore {

// How far the feed text has been built.
enum enRSSWriteStatus : int32_t { rwsEmpty = 0, rwsHeader = 32, rwsItems = 128, rwsComplete = 256 };

class cRSSWriter {
public:
    cRSSWriter() { ClearRSS(); }

    QString Title, Description, Copyright, SiteURL, ImageURL, AuthorsNames, AuthorsEmails, FurtherReading;

    // Starts the feed with the channel; False (nothing written) when the
    // title, the description or the site address is missing, or False when
    // the author lists differ in length (ChannelProblem says which).
    bool CreateHeader();
    // Why these channel settings cannot make a feed, naming the field of the
    // database settings to fill in; "" when they can. A site address of a
    // scheme alone ("http://", the settings' default) counts as missing.
    static QString ChannelProblem(const QString &title, const QString &description, const QString &siteURL,
                                  const QString &authorsNames, const QString &authorsEmails);
    // Why the author lists do not match, in the same words; "" when they do.
    static QString AuthorsProblem(const QString &authorsNames, const QString &authorsEmails);
    QString ChannelProblem() const
    {
        return ChannelProblem(Title, Description, SiteURL, AuthorsNames, AuthorsEmails);
    }
    // One story, its title and description HTML; `dtGMTDate` is an OLE date
    // in UTC (0: none). False, nothing written, without a title, description
    // or link.
    bool AddItem(const QString &sTitle, const QString &sDescr, const QString &sURL, double dtGMTDate,
                 const QString &sCategory, const QString &sKeywords, const QString &sAuthorNames,
                 const QString &sAuthorEmails);
    // Closes the feed and puts the sequence of item links into the channel.
    bool AppendFooter();
    bool WriteToFile(const QString &sFileName) const;
    const QString &RSSXML() const { return m_xml; }
    enRSSWriteStatus Status() const { return m_status; }
    void ClearRSS();

    // The namespaces of our own two extensions.
    static const QString kFurtherReadingNamespace;
    static const QString kKeywordsNamespace;

private:
    void writeElement(const QString &name, const QString &value);
    void writeMarkup(const QString &name, const QString &value);
    bool writeCreators(const QString &names, const QString &emails);

    QString m_xml;
    QString m_sequence;
    enRSSWriteStatus m_status = rwsEmpty;
};

} // namespace newscore
