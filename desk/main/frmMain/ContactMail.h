#pragma once
// The address a message to a contact goes to: the first of the contact's
// three e-mail addresses that is not empty, as a "mailto" address whose path
// is the whole address, so "?" or "&" in a stored address adds no subject,
// copy or other field to the message.

#include <QUrl>

namespace directory {
struct ContactDetails;
}

namespace desk {

// An empty address when the contact has none.
QUrl ContactMailUrl(const directory::ContactDetails &details);

} // namespace desk
