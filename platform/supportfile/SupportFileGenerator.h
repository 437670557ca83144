#pragma once
// The support file: one zip holding a manifest (product key, support tag,
// description, reason, the date and the machine configuration under the key
// it is given, as text) and every file added. It is made in a private
// temporary folder that FinishFile removes, then saved where the person says
// or posted over HTTPS to the machine's upload address with the
// certificate checks on.
//
// The manifest never carries the site key nor any value whose name says it
// is a password, a secret or a key: a support file leaves the station.
//
// Progress and results are raised as signals on the calling thread, inside
// GenerateFile, UploadFile and SaveFile; a handler that sets the by-reference
// cancel stops the step.

#include "SupportPersonalDetails.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QTemporaryDir;

namespace supportfile {

// Whether a setting's or a file's name says it holds a secret (a password,
// a secret, a key), which a support file never carries.
bool IsSecretName(const QString &name);


// GenerateFile's results.
enum SupportGenerateResult : int32_t { sgrMade = 0, sgrDetailsNeeded = 1, sgrFailed = 2, sgrCancelled = 5 };

// UploadFile's results; any other number is the server's HTTP status.
enum SupportUploadResult : int32_t {
    surSent = 0,
    surNoConnection = 1,
    surCancelled = 5,
    surNoAddress = 6,
    surBadEmail = 9,
    surEmailBlocked = 13,
    surIdBlocked = 14,
};

// UploadWarning's code for a file above the machine's size limit.
inline constexpr int32_t kSupportFileLargeWarning = static_cast<int32_t>(0x80040001);
// AddRegistryKey's root for the machine scope.
inline constexpr int32_t kHKeyLocalMachine = static_cast<int32_t>(0x80000002);

// The machine-scope settings of the support service, under
// "SOFTWARE\Quenlow\Support"; all empty until set, the size limit 20 MB.
struct SupportFileSettings {
    static QString Key();
    static QString UploadAddress();
    static QString CustomerID();
    static QString CustomerName();
    static QString SupportEmail();
    static qint64 UploadWarningBytes();
};

class SupportFileGenerator : public QObject {
    Q_OBJECT
public:
    explicit SupportFileGenerator(QObject *parent = nullptr);
    ~SupportFileGenerator() override;

    QString LineSeparator = QStringLiteral("\r\n");
    QString ProductKey;
    QString SupportTag;
    QString FileDescription;
    QString ReasonText;
    // The station the file comes from, as the set-up named it.
    QString StationName;

    // Starts a new file: forgets the files and key of the last one.
    void InitialiseFile();
    // Makes the run's private folder the file is built in.
    void PrepareFile();
    // The machine-scope key whose values (and those of its sub-keys) the
    // manifest lists; other roots are ignored.
    void AddRegistryKey(int32_t root, const QString &key);
    void AddFile(const QString &path);
    QStringList Files() const { return m_files; }

    // Makes the file. sgrDetailsNeeded while the name or the e-mail address
    // of the personal details is missing.
    int32_t GenerateFile(bool flag);
    SupportPersonalDetails &PersonalDetails() { return m_details; }
    QString SupportFileName() const { return m_fileName; }

    // Posts the file; see SupportUploadResult.
    int32_t UploadFile(const QString &fileName, const QString &customerID, const QString &customerName,
                       QString &stationName);
    // Asks where to keep the file and copies it there.
    void SaveFile();
    // Copies the file to `target` (written beside it and renamed over it);
    // SaveEnd or SaveError tells how it went.
    bool SaveFileTo(const QString &target);
    // Ends the run: the private folder and the file in it go.
    void FinishFile();

    // The manifest's text as GenerateFile writes it.
    QString ManifestText() const;

signals:
    void CreateStart();
    void CreateProgress(int32_t value, bool &cancel);
    void CreateEnd(const QString &fileName);
    void CreateError(int32_t number, const QString &description);
    void UploadStart();
    void UploadProgress(int32_t value, bool &cancel);
    void UploadEnd();
    void UploadError(int32_t number, const QString &description);
    void UploadWarning(int32_t code, bool &cancel);
    void SaveEnd(const QString &fileName);
    void SaveError(const QString &fileName, const QString &description);

private:
    QString registryText() const;

    SupportPersonalDetails m_details;
    QStringList m_files;
    QStringList m_keys;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_fileName;
};

} // namespace supportfile
