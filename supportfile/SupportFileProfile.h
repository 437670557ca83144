#pragma once
// The profile the support file program reports on and what it opens of it:
// the profile's playout object with its audio store, the directory when it
// lives in a file, and the news database the main program used last when it
// is a SQLite file. The program runs on its own (the recovery utility starts
// it without arguments), so it finds the profile itself: the one named, else
// the one the programs used last, else the only one.

#include "supportfile/SupportFileContents.h"

#include <QString>
#include <QStringList>

namespace pelvaro {

class SupportFileProfile {
public:
    // The profiles listed on this computer.
    static QStringList Listed();
    // The profile to report on: `named` when it is listed; else the one used
    // last when it is listed; else the only one listed. "" when there is
    // none, when `named` is not listed, or when several are and none of them
    // was used last.
    static QString Find(const QString &named);

    // Opens the profile's playout object and its audio store; false with
    // LastError() when the profile cannot be opened. Without a profile the
    // support file holds the machine's configuration only.
    bool Open(const QString &profile);
    QString Profile() const { return m_profile; }
    QString LastError() const { return m_error; }

    supportfile::SupportFileSources Sources() const { return m_sources; }
    bool DirectoryInFile() const;
    bool NewsDatabaseInFile() const { return !m_sources.NewsDatabaseFile.isEmpty(); }
    // The station's name as the setup wizard stored it for the profile.
    QString StationName() const;

private:
    QString m_profile;
    QString m_error;
    supportfile::SupportFileSources m_sources;
};

} // namespace pelvaro
