#pragma once
// What goes into a support file and where it comes from, the same for the
// main program's support file window and the support file program: the
// describing texts, the play log of the chosen days, the data folder's
// files, the audio store's catalogue and settings files, consistent copies
// of the directory and the news database, and transport files of chosen
// carts. Every file made for the run lies in the run's folder.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace audiostore {
class DuzoRazAudio;
class DuzoRazGeneral;
} // namespace audiostore

namespace supportfile {

class SupportFileGenerator;

// The text the reason box holds until the person writes the reason.
inline const QString kReasonPlaceholder = QStringLiteral("<Enter the reason you are sending this file to Quenlow>");

// The refusal of a run that is to send carts but lists none.
inline const QString kNoCartsRefusal = QStringLiteral(
    "You must add at least one cart that you want to send, or de-select the 'Include Audio...' option");

// The person's choices.
struct SupportFileChoices {
    QString SupportID; // as typed, "" for none
    QString Reason;
    bool PlayLog = true;
    QDate FirstDay; // of the play log
    QDate LastDay;
    bool AudioStore = true; // its catalogue and settings files
    bool Directory = false;
    bool NewsDatabase = false;
    QStringList Carts; // cart numbers as typed, each sent as a transport file
};

// Where the material is. The main program hands over its run's objects; the
// support file program the ones it opens for the profile.
struct SupportFileSources {
    std::shared_ptr<audiostore::DuzoRazGeneral> General;
    std::shared_ptr<audiostore::DuzoRazAudio> AudioStore;
    // The news database's SQLite file and name; "" when it lives on a server
    // or none is open.
    QString NewsDatabaseFile;
    QString NewsDatabaseName;
    QStringList ExtraFiles;
};

// The station the profile's set-up named; "" when none.
QString StationNameOf(const QString &profile);

// Take the secrets out of a copy of the directory (its users' password
// hashes) and of a news database (its sealed settings); false when they
// could not be, and the copy must not be sent.
bool RemoveDirectorySecrets(const QString &copy);
bool RemoveSettingSecrets(const QString &copy);

// Whether the profile keeps its directory in a file of its own (only then
// can it be sent).
bool DirectoryIsAFile(const audiostore::DuzoRazGeneral &general);

// The refusal of a reason: empty, or still the placeholder; "" when it will do.
QString ReasonRefusal(const QString &reason);
// The question asked before a support file without a support ID is made.
QString SupportIdQuestion();
// The refusal of a typed cart: not a cart of the store, already among
// `listed` (entries read as the number they start with), unreadable or
// without audio; "" when it can go, its title then in `title`.
QString CartRefusal(audiostore::DuzoRazAudio *store, const QString &typed, const QStringList &listed,
                    QString *title);

// Starts the generator's file and gives it its describing texts: product
// key, support tag, description with the product's version and the
// customer's name, reason and the maker's machine key.
void DescribeSupportFile(SupportFileGenerator &generator, const SupportFileChoices &choices);

class SupportFileGathering {
public:
    SupportFileGathering(SupportFileGenerator &generator, SupportFileSources sources, QString runFolder);

    // A warning for the person (a copy that failed); a message box unless set.
    std::function<void(const QString &text)> Warn;
    // The step being done ("Copying Directory...").
    std::function<void(const QString &text)> Status;
    // A cart's export; setting `cancel` stops it.
    std::function<void(int32_t percent, bool &cancel)> Progress;

    // Adds the chosen material to the generator. False when a cart could not
    // be included: the run ends there, after its warning.
    bool Gather(const SupportFileChoices &choices);

private:
    void warn(const QString &text) const;
    void addPlayLog(const QDate &first, const QDate &last);
    void addFolderFiles(const QString &folder, const QStringList &suffixes);
    void addDatabaseCopy(const QString &source, const QString &name, const QString &failure,
                         bool (*removeSecrets)(const QString &copy) = nullptr);
    bool addCarts(const QStringList &carts);
    QString runPath(const QString &name) const;

    SupportFileGenerator &m_generator;
    SupportFileSources m_sources;
    QString m_folder;
};

} // namespace supportfile
