#pragma once
// What the story window's attachment commands and the picture strip's drops
// share: which attachments are pictures, and the texts of their refusals.
#include <QString>

namespace desk::attachments {

// A picture is an attachment whose extension is bmp, gif or jpg, any case.
bool IsPicture(const QString &name);

QString AddLockWarning();
QString RemoveLockWarning();
QString SaveFirstQuestion();
// n pictures would pass the story's limit.
QString PictureLimitWarning(qsizetype pictures, int maxImages);
// The file name is attached already.
QString DuplicateWarning(const QString &name);
// The attachment's file, at `path`, cannot be reached from this
// workstation (a data folder that is not the station's shared one).
QString UnreachableFileWarning(const QString &path);

} // namespace desk::attachments
