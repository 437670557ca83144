/*
 * Covers what surrounds a publication: the signer's name and address, warnings about blank web
 * texts, and the notice mail. The warnings are driven by a table, so one loop serves every web
 * text. MakePublishNotice only fills a struct, which SendPublishNotice copies into a mail message,
 * so the wording can be checked without a server. The computer name comes from one replaceable
 * source shared by the whole program.
 */
#include "BulletinPublishing.h"

#include "mail/MimeMessage.h"
#include "mail/cEmail.h"

#include "text/HtmlToText.h"
#include "utility/SystemInfoUtility.h"
#include "utility/UtilityObjects.h"

#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/settings/cNewsDBSettings.h"

#include <QStringList>

namespace desk {

namespace {

bool plainIsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The story editors never store an empty document, only markup around no text.
bool htmlIsBlank(const QString &html)
{
    return qlGeneral::HtmlToText(html).trimmed().isEmpty();
}

// One row ties a warning switch of the publisher to the story getter it governs, both as member
// pointers, and to the test that suits the text's format. A further text needs only another row in
// the table.
struct WebText {
    bool newscore::cNewsWKX::*warn;
    QString (newscore::cNewsStory::*field)() const;
    bool (*blank)(const QString &);
    const char *name;
};

// The web texts, in the order the warnings name them.
const WebText kWebTexts[] = {
    {&newscore::cNewsWKX::WarnIfMissingWebTitle, &newscore::cNewsStory::WebTitle, plainIsBlank, "Web Title"},
    {&newscore::cNewsWKX::WarnIfMissingWebSubTitle, &newscore::cNewsStory::WebSubTitle, plainIsBlank, "Web Sub-Title"},
    {&newscore::cNewsWKX::WarnIfMissingWebBody, &newscore::cNewsStory::WebBody, htmlIsBlank, "Web Body"},
    {&newscore::cNewsWKX::WarnIfMissingShortWebBody, &newscore::cNewsStory::WebBodyShort, htmlIsBlank,
     "Web Body (Short Summary)"},
};

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation. It starts empty, which selects the host name.
ComputerNameSource &computerNameSource()
{
    static ComputerNameSource source;
    return source;
}

} // namespace

QString PublishingAddress(const directory::DirectoryUser *user)
{
    if (!user)
        return {};
    const directory::ContactDetails &details = user->Details();
    // Walks pointers so that no address is copied until one is chosen; the winner is returned
    // without its surrounding spaces.
    for (const QString *address : {&details.EMail1, &details.EMail2, &details.EMail3})
        if (!address->trimmed().isEmpty())
            return address->trimmed();
    return {};
}

QString PublishingName(const directory::DirectoryUser *user)
{
    if (!user)
        return {};
    const QString full = user->FullName().trimmed();
    // Only the full name is trimmed, so one made of spaces falls back to the login name, which is
    // returned as stored.
    return full.isEmpty() ? user->LoginName() : full;
}

QString MissingWebTextWarnings(const newscore::cNewsBulletin &bulletin, const newscore::cNewsWKX &publisher)
{
    QString warnings;
    // Items are numbered from 1, so the loop includes NumberItems itself.
    for (int16_t i = 1; i <= bulletin.NumberItems(); ++i) {
        const auto item = bulletin.NewsItem(i);
        if (!item || item->ItemType() != newscore::nitStory)
            continue;
        const auto story = std::dynamic_pointer_cast<newscore::cNewsStory>(item);
        if (!story)
            continue;
        // A text is read and tested only when its switch is on, which spares the HTML conversion
        // for bodies nobody asked about. With the title and body switches on and both texts blank,
        // the list reads "Web Title, Web Body".
        QStringList missing;
        for (const WebText &text : kWebTexts)
            if (publisher.*text.warn && text.blank(((*story).*text.field)()))
                missing << QString::fromLatin1(text.name);
        if (missing.isEmpty())
            continue;
        warnings += QLatin1Char('\'') + story->Title() +
                    QStringLiteral("' is missing the following pieces of information:\n\t") +
                    missing.join(QStringLiteral(", ")) + QStringLiteral("\n\n");
    }
    return warnings;
}

PublishNotice MakePublishNotice(const newscore::cNewsBulletin &bulletin, const QString &signerName,
                                const QString &signerAddress, const QString &notifyAddress,
                                const QString &publishedAddress, const QString &computerName)
{
    PublishNotice notice;
    notice.from = MailboxText(signerName, signerAddress);
    notice.to = notifyAddress;
    notice.subject = QLatin1Char('\'') + bulletin.Title() + QStringLiteral("' Bulletin Published");
    notice.body = QStringLiteral("A new bulletin has been successfully published by Orvella News to : ") +
                  publishedAddress + QStringLiteral("\n\nThere are ") + QString::number(bulletin.NumberItems()) +
                  QStringLiteral(" items in this bulletin, and it was published by ") + signerName +
                  QStringLiteral(" on ") + computerName;
    return notice;
}

bool SendPublishNotice(const PublishNotice &notice, const newscore::cNewsDBSettings &settings, QString &reason)
{
    cEmail mail;
    const auto message = mail.Message();
    message->From = notice.from;
    message->To = notice.to;
    message->Subject = notice.subject;
    message->TextBody = notice.body;
    mail.MailServer = settings.EmailServer();
    // Without a login the user name and password stay as the mail object was constructed, even if
    // the settings hold some.
    if (settings.EmailServerLogin()) {
        mail.UserName = settings.EmailUserName();
        mail.Password = settings.EmailPassword();
    }
    return mail.SendEmail(reason, false);
}

ComputerNameSource SetPublishingComputerName(ComputerNameSource source)
{
    // The old source is moved out first, and the assignment must follow, because a moved-from
    // std::function is left in an unspecified state. Passing the returned source back in restores
    // it.
    ComputerNameSource previous = std::move(computerNameSource());
    computerNameSource() = std::move(source);
    return previous;
}

QString PublishingComputerName()
{
    const ComputerNameSource &source = computerNameSource();
    // The test comes before the call because calling an empty std::function throws.
    return source ? source() : ql::systemInfoUtility().ComputerName();
}

} // namespace desk
