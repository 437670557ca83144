#pragma once
// What the bulletin editor's publishing works out before and after the
// publisher sends a bulletin: who signs the publication, which stories lack
// the web texts the station asked for, and the notice e-mail that tells the
// newsroom a bulletin went out.

#include <QString>
#include <functional>

namespace directory {
class DirectoryUser;
}
namespace newscore {
class cNewsBulletin;
class cNewsDBSettings;
class cNewsWKX;
} // namespace newscore

namespace desk {

// The address that signs a publication: the first of the user's three e-mail
// addresses, in their order, that is not blank; "" without a user or when
// all three are blank.
QString PublishingAddress(const directory::DirectoryUser *user);
// The name that signs it: the user's full name, else the login name.
QString PublishingName(const directory::DirectoryUser *user);

// For every story of the bulletin, first to last, that lacks a web text the
// publisher's warning settings ask for (blank counts as missing; for the web
// bodies, markup around no text too): "'" title "' is missing the following
// pieces of information:" LF TAB the names joined by ", " LF LF. Audio items
// and advert breaks are never looked at; "" when nothing is missing.
QString MissingWebTextWarnings(const newscore::cNewsBulletin &bulletin, const newscore::cNewsWKX &publisher);

// The notice of one publication, ready to send.
struct PublishNotice {
    QString from; // one mailbox, the name and address written by the MIME library
    QString to;
    QString subject;
    QString body; // plain text
};

// The notice that `signerName` <`signerAddress`> published the bulletin to
// `publishedAddress`, from `computerName`.
PublishNotice MakePublishNotice(const newscore::cNewsBulletin &bulletin, const QString &signerName,
                                const QString &signerAddress, const QString &notifyAddress,
                                const QString &publishedAddress, const QString &computerName);

// Sends the notice through the news database's mail server (with its login
// when the settings ask for one). True when the server took it; otherwise
// `reason` says why.
bool SendPublishNotice(const PublishNotice &notice, const newscore::cNewsDBSettings &settings, QString &reason);

// The computer's name the notice gives: the machine's host name, unless a
// test installed a source of its own (an empty source puts the host name
// back). The source it replaces is returned.
using ComputerNameSource = std::function<QString()>;
ComputerNameSource SetPublishingComputerName(ComputerNameSource source);
QString PublishingComputerName();

} // namespace desk
