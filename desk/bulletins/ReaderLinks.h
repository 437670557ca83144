#pragma once
// What a link clicked on the on-air reader does. The reader never leaves the
// bulletin: a cart link plays, a web, FTP or file link opens the program's
// web window (a file link only to a file that is there), an e-mail link goes
// to the desktop's mail program, and anything else is refused with a
// sentence. No link starts a program: the web window shows or offers what
// it is given, and the desktop is asked only for e-mail.

#include <QString>
#include <QUrl>

namespace desk {

struct ReaderLink {
    enum Kind { Cart, WebWindow, Mail, Refused };
    Kind kind = Refused;
    QUrl address;   // the address as it is to be opened
    QString reason; // for a refused link: what the newsreader is told
};

ReaderLink ClassifyReaderLink(const QString &address);

} // namespace desk
