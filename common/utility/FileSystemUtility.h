#pragma once
// File-system chores. Paths use "/"; a path is local when it is absolute.

#include "DateUtility.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <mutex>

namespace ql {

class FileSystemUtility {
public:
    bool FileExists(const QString &path) const;
    bool FolderExists(const QString &path) const;
    // Creates the folder with every missing parent; True when it exists after.
    bool CreateFolder(const QString &path, int flags = 0) const;

    // Names in a folder matching a pattern ("/data/cuts/*.wav"), matched as
    // Windows matches them: without regard to case, "?" one character, "*"
    // any run, and "*.*" also matching names without a point. The handle
    // (0 when nothing matched) is closed by CloseFindHandle.
    int FindFirstFile(const QString &pattern, int attributes, QString &firstName);
    QString FindNextFile(int handle);
    void CloseFindHandle(int handle);
    static bool MatchesPattern(const QString &name, const QString &pattern);

    // The length in bytes; negative when the file does not exist, so 0 or
    // more means the file is there.
    double FileLength(const QString &path) const;
    // The free bytes on the path's file system; -1 when it cannot be read.
    int64_t DiskFreeSpace(const QString &path, int kind = 2) const;

    QString FileExtension(const QString &path) const; // without the point
    QString FileName(const QString &path) const;      // with its extension
    QString FileTitle(const QString &path) const;     // without its extension
    QString FolderPart(const QString &path, int flags = 0) const; // "" when none
    QString RemoveExtension(const QString &path) const;

    // Folder numbers kept from the design: 35 is the common application data
    // folder (the machine scope's configuration folder); the others, such as
    // 36, the system folder ("/").
    static constexpr int kCommonAppDataFolder = 35;
    QString SpecialFolder(int folderNumber) const;
    FileTime FileWriteTime(const QString &path) const;

    // Copies (or moves) a file, with progress through the interaction service
    // for large files; 0 on success, else an errno value.
    int32_t CopyFileWithProgress(const QString &source, const QString &destination, const QString &caption,
                                 bool move, bool option = false) const;
    // Deletes the files matching the pattern; 0 on success, else the errno of
    // the first failure.
    int32_t DeleteFilesWithProgress(const QString &pattern, const QString &caption, bool option = false) const;
    // Deletes one file; 0 on success (also when it was not there).
    int32_t DeleteFile(const QString &path, const QString &description = {}, int a = 0, int b = 0) const;

    QString ApplicationFolder() const;

private:
    struct Search {
        QStringList names;
        int next = 0;
    };
    std::mutex m_mutex;
    std::map<int, Search> m_searches;
    int m_lastHandle = 0;
};

} // namespace ql
