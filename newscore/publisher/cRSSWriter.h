#pragma once
// The RSS writer of the web content publisher: its channel values, which the
// database-wide settings load and save. Writing the feed joins this class
// with the publisher.

#include <QString>

namespace newscore {

class cRSSWriter {
public:
    QString Title, Description, Copyright, SiteURL, ImageURL, AuthorsNames, AuthorsEmails;
};

} // namespace newscore
