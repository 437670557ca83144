#pragma once
// The printed card of a contact, in millimetres on one page: the full name in
// bold, ruled off, then a bold label and its value at 45 mm on each line
// (a value of several lines prints each line at 45 mm): the name, job title,
// company and category, then the address, telephone, fax, mobile, e-mail
// addresses and web sites the contact has. Any printer failure throws
// PrintError, leaving the document to the caller to abort.

#include <QString>

namespace directory {
class DirectoryUser;
}

namespace desk {

class PrintSurface;

// `category` is the name of the contact's category, "" for none.
void PrintContactCard(PrintSurface &printer, const directory::DirectoryUser &contact, const QString &category);

} // namespace desk
