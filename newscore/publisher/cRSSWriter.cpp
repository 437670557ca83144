/*
 * Builds an RSS 1.0 feed as one growing text and saves it as UTF-8. CreateHeader starts the text
 * with the channel and an empty items element; AddItem appends a story and notes its link in
 * m_sequence; AppendFooter closes the root and inserts the noted links into that items element,
 * which stands ahead of the stories. The channel fields must be set before CreateHeader, and the
 * calls made in that order with WriteToFile last: m_status records the stage reached, but these
 * methods do not test it.
 */
#include "cRSSWriter.h"

#include "TemplateText.h"

#include "services/Clock.h"
#include "text/HtmlToText.h"
#include "utility/DayAndTime.h"

#include <QLocale>
#include <QSaveFile>
#include <cmath>

namespace newscore {

// A feed reader matches a namespace by its exact text. Changing either one turns fr:url or
// pa:keywords into a different element for it.
const QString cRSSWriter::kFurtherReadingNamespace = QStringLiteral("urn:quenlow:newsroom:rss:further-reading");
const QString cRSSWriter::kKeywordsNamespace = QStringLiteral("urn:quenlow:newsroom:rss:keywords");

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString escaped(const QString &text)
{
    return TemplateText::EscapeValue(text, true);
}

// Begins with a space, so it can be appended straight to an element name or to another attribute.
// The value is escaped here and must arrive unescaped; the name is written as it is.
QString attribute(const QString &name, const QString &value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + escaped(value) + QLatin1Char('"');
}

// An empty text is no entries at all, as the lists were always split.
QStringList entries(const QString &list)
{
    // Splitting an empty text would give one empty entry. Empty entries within a list do count:
    // "A||C" has three and "A|" has two.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char('|'));
}

// Where the database settings keep the feed's fields.
const QString kFeedPage = QStringLiteral(" on the RSS Feed page of the Web (WKX) tab of the database settings");

} // namespace

// Gives the first problem found, in the order title, description, site address, authors. The title
// and description are trimmed first, so blanks alone count as missing, which is stricter than
// CreateHeader's own test.
QString cRSSWriter::ChannelProblem(const QString &title, const QString &description, const QString &siteURL,
                                   const QString &authorsNames, const QString &authorsEmails)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("the feed has no title: fill in \"Title of Feed\"") + kFeedPage;
    if (description.trimmed().isEmpty())
        return QStringLiteral("the feed has no description: fill in \"Feed Description\"") + kFeedPage;
    if (TemplateText::IsUnsetAddress(siteURL))
        return QStringLiteral("the feed has no site address: fill in \"Main Site URL\"") + kFeedPage;
    // E-mail addresses without any name are no problem: CreateHeader writes creators only when
    // there are names.
    if (!authorsNames.isEmpty())
        return AuthorsProblem(authorsNames, authorsEmails);
    return {};
}

QString cRSSWriter::AuthorsProblem(const QString &authorsNames, const QString &authorsEmails)
{
    // Only the counts are compared: "A|B" with "|" passes as 2 against 2, both addresses being
    // empty.
    if (entries(authorsNames).size() == entries(authorsEmails).size())
        return {};
    return QStringLiteral("each name in \"Author Name\" needs an e-mail address in \"Author e-mail\", in the same "
                          "order and separated by \"|\" (an empty entry for a name without one)") +
           kFeedPage;
}

// Escapes the value, so callers pass plain text; escaping it before would show the references to
// the reader. An empty value still writes a start and an end tag, which the items element of
// CreateHeader relies on.
void cRSSWriter::writeElement(const QString &name, const QString &value)
{
    m_xml += QLatin1Char('<') + name + QLatin1Char('>') + escaped(value) + QStringLiteral("</") + name +
             QLatin1Char('>') + kCrLf;
}

void cRSSWriter::writeMarkup(const QString &name, const QString &value)
{
    // What a reader of a page sees of the value: read as an HTML parser reads
    // it (a "<" that opens no tag stays), then escaped once. A value without
    // markup or a character reference is its own text.
    QString text = value;
    // A value without these characters skips the parser and the trimming and keeps its spaces. One
    // stored with "&amp;" is read as "&" here and escaped once by writeElement, not twice.
    if (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>')) || text.contains(QLatin1Char('&')))
        text = qlGeneral::HtmlToText(text).trimmed();
    writeElement(name, text);
}

// Pairs the two lists by position. Lists of different length return false before anything is
// written.
bool cRSSWriter::writeCreators(const QString &names, const QString &emails)
{
    const QStringList nameList = entries(names), emailList = entries(emails);
    if (nameList.size() != emailList.size())
        return false;
    // Names "A|" with e-mails "|b" give two creators, "A" and "mailto:b". A pair with both sides
    // empty still writes an empty creator element.
    for (qsizetype i = 0; i < nameList.size(); ++i) {
        const QString &name = nameList[i], &email = emailList[i];
        QString value;
        if (!name.isEmpty() && !email.isEmpty())
            value = name + QStringLiteral(" (mailto:") + email + QLatin1Char(')');
        else if (!name.isEmpty())
            value = name;
        else if (!email.isEmpty())
            value = QStringLiteral("mailto:") + email;
        m_xml += QStringLiteral("<dc:creator>") + escaped(value) + QStringLiteral("</dc:creator>");
    }
    return true;
}

// The false for the author lists comes after the channel has been started: m_xml then holds an
// unfinished feed and m_status is unchanged. ClearRSS or another CreateHeader discards it.
bool cRSSWriter::CreateHeader()
{
    if (Title.isEmpty() || Description.isEmpty() || TemplateText::IsUnsetAddress(SiteURL))
        return false;
    m_xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><rdf:RDF") + kCrLf;
    // These declarations all belong to the root's start tag, which the ">" after the default
    // namespace closes. A further namespace must go before that one.
    m_xml += attribute(QStringLiteral("xmlns:rdf"), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#")) +
             kCrLf;
    m_xml += attribute(QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/")) + kCrLf;
    m_xml += attribute(QStringLiteral("xmlns:fr"), kFurtherReadingNamespace) + kCrLf;
    m_xml += attribute(QStringLiteral("xmlns:pa"), kKeywordsNamespace) + kCrLf;
    m_xml += attribute(QStringLiteral("xmlns"), QStringLiteral("http://purl.org/rss/1.0/")) + QLatin1Char('>') + kCrLf;
    m_xml += QStringLiteral("<channel") + attribute(QStringLiteral("rdf:about"), SiteURL) + QLatin1Char('>');
    writeElement(QStringLiteral("title"), Title);
    writeElement(QStringLiteral("link"), SiteURL);
    writeElement(QStringLiteral("description"), Description);
    writeElement(QStringLiteral("language"), QStringLiteral("en-gb"));
    // RSS dates are English whatever the workstation's language, with the
    // four-digit year of RFC 822 as amended, which feed readers expect.
    writeElement(QStringLiteral("lastBuildDate"),
                 QLocale::c().toString(services::nowUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                     QStringLiteral(" GMT"));
    if (!Copyright.isEmpty())
        writeElement(QStringLiteral("copyright"), Copyright);
    if (!FurtherReading.isEmpty())
        writeElement(QStringLiteral("fr:url"), FurtherReading);
    if (!AuthorsNames.isEmpty() && !writeCreators(AuthorsNames, AuthorsEmails))
        return false;
    // The settings' "http://" names no picture: no image is written.
    const bool image = !TemplateText::IsUnsetAddress(ImageURL);
    // Inside the channel the picture is only a reference. The image element after the channel
    // describes it, and the two are tied together by the same address in rdf:resource and
    // rdf:about.
    if (image)
        m_xml += QStringLiteral("<image") + attribute(QStringLiteral("rdf:resource"), ImageURL) + QStringLiteral(" />");
    // Left empty as the place for the links, which are not known until the stories have been
    // added.
    writeElement(QStringLiteral("items"), QString());
    m_sequence.clear();
    m_xml += QStringLiteral("</channel>");
    if (image) {
        m_xml += QStringLiteral("<image") + attribute(QStringLiteral("rdf:about"), ImageURL) + QLatin1Char('>');
        writeElement(QStringLiteral("title"), Title);
        writeElement(QStringLiteral("url"), ImageURL);
        writeElement(QStringLiteral("link"), SiteURL);
        m_xml += QStringLiteral("</image>");
    }
    m_status = rwsHeader;
    return true;
}

bool cRSSWriter::AddItem(const QString &sTitle, const QString &sDescr, const QString &sURL, double dtGMTDate,
                         const QString &, const QString &sKeywords, const QString &sAuthorNames,
                         const QString &sAuthorEmails)
{
    if (sTitle.isEmpty() || sDescr.isEmpty() || sURL.isEmpty())
        return false;
    m_xml += QStringLiteral("<item") + attribute(QStringLiteral("rdf:about"), sURL) + QLatin1Char('>');
    writeMarkup(QStringLiteral("title"), sTitle);
    writeMarkup(QStringLiteral("description"), sDescr);
    writeElement(QStringLiteral("link"), sURL);
    if (dtGMTDate > 0) {
        const QDateTime moment = ql::oleToDateTime(dtGMTDate);
        QString date = moment.date().toString(QStringLiteral("yyyy-MM-dd"));
        // The fraction of an OLE date is the time of day: 45000.5 is written with "T12:00:00Z",
        // 45000.0 as the day alone. A story dated exactly at midnight therefore carries no time.
        if (dtGMTDate != std::floor(dtGMTDate))
            date += QLatin1Char('T') + moment.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('Z');
        writeElement(QStringLiteral("dc:date"), date);
    }
    if (!sKeywords.isEmpty())
        writeElement(QStringLiteral("pa:keywords"), sKeywords);
    if (!sAuthorNames.isEmpty() && !writeCreators(sAuthorNames, sAuthorEmails))
        return false;
    // Must be the same address as the item's rdf:about, by which a reader finds the item. The
    // sequence keeps the order of the AddItem calls.
    m_sequence += QStringLiteral("<rdf:li") + attribute(QStringLiteral("rdf:resource"), sURL) + QStringLiteral(" />") +
                  kCrLf;
    m_xml += QStringLiteral("</item>");
    m_status = rwsItems;
    return true;
}

bool cRSSWriter::AppendFooter()
{
    m_xml += QStringLiteral("</rdf:RDF>");
    // The first match is the header's own element: it stands before the stories, and a "<" in any
    // value has been escaped. Without a header there is none.
    const qsizetype at = m_xml.indexOf(QStringLiteral("</items>"));
    if (at < 0)
        return false;
    m_xml.insert(at, QStringLiteral("<rdf:Seq>") + kCrLf + m_sequence + QStringLiteral("</rdf:Seq>") + kCrLf);
    m_status = rwsComplete;
    return true;
}

bool cRSSWriter::WriteToFile(const QString &sFileName) const
{
    if (sFileName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an earlier feed in place.
    QSaveFile file(sFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The bytes must be UTF-8, as the XML declaration says. The last line break is in the file
    // only, not in RSSXML.
    const QByteArray bytes = (m_xml + kCrLf).toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// The channel fields keep their values, so the next CreateHeader can build a new feed for the same
// channel.
void cRSSWriter::ClearRSS()
{
    m_xml.clear();
    m_sequence.clear();
    m_status = rwsEmpty;
}

} // namespace newscore
