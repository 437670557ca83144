#include "StoryAttachmentTexts.h"

#include "utility/UtilityObjects.h"

namespace desk::attachments {

bool IsPicture(const QString &name)
{
    const QString extension = ql::fileSystemUtility().FileExtension(name).toLower();
    return extension == QLatin1String("bmp") || extension == QLatin1String("gif") ||
           extension == QLatin1String("jpg");
}

QString AddLockWarning()
{
    return QStringLiteral("You must unlock this Story before you can add any attachments");
}

QString RemoveLockWarning()
{
    return QStringLiteral("You must unlock this Story before you can remove any attachments");
}

QString SaveFirstQuestion()
{
    return QStringLiteral("This story must be saved before you can add Attachments\n\nDo you want this story to be "
                          "saved now?");
}

QString PictureLimitWarning(qsizetype pictures, int maxImages)
{
    return QStringLiteral("You are attempting to add ") + QString::number(pictures) +
           QStringLiteral(" attachments to this story, however the maximum allowed is ") + QString::number(maxImages) +
           QStringLiteral(".");
}

QString DuplicateWarning(const QString &name)
{
    return QStringLiteral("This story already has an attachment with the filename '") + name +
           QStringLiteral("' so this file cannot be imported.");
}

QString UnreachableFileWarning(const QString &path)
{
    return QStringLiteral("The file of this attachment cannot be reached from this workstation. It was looked for "
                          "as:\n\n%1\n\nEvery workstation of a station with a PostgreSQL server must use the "
                          "station's shared data folder (run the setup wizard again with /SETUPWIZARD to choose it).")
        .arg(path);
}

} // namespace desk::attachments
