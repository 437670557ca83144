#pragma once
// The copy of a file on its way into the attachment folder. It is written
// first under a hidden temporary name of its own in that folder, so a copy
// that fails half-way leaves every file there as it was; place() then renames
// it over its final name in one step, replacing a file (or a link: the link
// itself, never what it points to) of that name. A copy that is never placed
// is removed when the object goes.

#include <QString>
#include <cstdint>

namespace newscore {

class AttachmentCopy {
public:
    // Copies `source` (a regular file; links to one are followed) into a new
    // file in `folder`, with the source's modification time.
    AttachmentCopy(const QString &source, const QString &folder);
    ~AttachmentCopy();
    AttachmentCopy(const AttachmentCopy &) = delete;
    AttachmentCopy &operator=(const AttachmentCopy &) = delete;

    // The copy is complete and waiting to be placed.
    bool isReady() const { return m_ready; }
    // Why the last step failed: the system's error number and its text.
    int32_t errorNumber() const { return m_errorNumber; }
    QString errorText() const { return m_errorText; }

    // Renames the copy to `fileName`, a plain name (no folder) in the folder.
    // False, keeping the copy unplaced, when the rename fails.
    bool place(const QString &fileName);

private:
    bool fail(int error);

    QString m_folder;
    QString m_temporaryPath;
    bool m_ready = false;
    int32_t m_errorNumber = 0;
    QString m_errorText;
};

} // namespace newscore
