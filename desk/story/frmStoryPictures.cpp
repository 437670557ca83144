// The story's pictures: the picture limit, the fixed-size preparation of a
// chosen picture through the picture editor (and to JPEG for a ".jpg"
// name), and the picture strip's events: open, edit in place, remove, move,
// and drops of picture files.
#include "frmStory.h"

#include "LoadSaveJPG.h"
#include "StoryAttachmentTexts.h"
#include "cDIBSection.h"
#include "frmImageEditor.h"

#include "startup/NewsProgram.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "newscore/EngineError.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"
#include "utility/UtilityObjects.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace desk {

namespace {

// Deletes a temporary file when it goes out of scope, ignoring failures.
struct TemporaryFile {
    QString path;
    ~TemporaryFile()
    {
        if (!path.isEmpty())
            ql::fileSystemUtility().DeleteFile(path);
    }
};

} // namespace

bool frmStory::CanAddImage() const
{
    const auto db = newsDB();
    if (!db || !db->Settings() || !mclsStory)
        return false;
    const int16_t maxImages = db->Settings()->MaxImages();
    return maxImages <= 0 || mclsStory->NumberAttachedImages() < maxImages;
}

bool frmStory::ConvertBitmapToJpeg(const QString &bitmap, const QString &jpeg, cDIBSection &dib)
{
    picDestJpg = QImage();
    picDestJpg.load(bitmap);
    if (!dib.CreateFromPicture(picDestJpg))
        return false;
    try {
        return SaveDIBAsJPEG(dib, jpeg, 90);
    } catch (const JPEGWriteError &error) {
        qlGeneral::ReportProblem(QStringLiteral("writing the picture as a JPEG file"), error.Description(), false);
        return false;
    }
}

std::optional<bool> frmStory::AttachFixedSizePicture(const QString &source, const QString &name, cDIBSection &dib)
{
    const auto db = newsDB();
    TemporaryFile bitmap{qlGeneral::GetTempFile(QString(), QStringLiteral("BMP"))};
    if (!db || bitmap.path.isEmpty())
        return std::nullopt;
    if (!frmImageEditor::EditImage(source, bitmap.path))
        return std::nullopt;
    QString attachedName = name;
    if (ql::fileSystemUtility().FileExtension(name).toLower() == QLatin1String("jpg")) {
        TemporaryFile jpeg{qlGeneral::GetTempFile(QString(), QStringLiteral("jpg"))};
        if (jpeg.path.isEmpty() || !ConvertBitmapToJpeg(bitmap.path, jpeg.path, dib))
            return std::nullopt;
        return db->AddAttachmentToStory(mclsStory.get(), jpeg.path, attachedName);
    }
    return db->AddAttachmentToStory(mclsStory.get(), bitmap.path, attachedName);
}

void frmStory::WarnOfNamesAttachedElsewhere(const QStringList &refused)
{
    for (const QString &name : refused)
        if (mclsStory && mclsStory->GetAttachedFileIndex(name) != 0)
            services::msgBox(attachments::DuplicateWarning(name), services::vbOKOnly | services::vbExclamation);
}

void frmStory::ctlStoryImages_EditImage(int, const QString &ImagePath)
{
    if (!mclsStory || ImagePath.isEmpty())
        return;
    bool edited = false;
    if (ql::fileSystemUtility().FileExtension(ImagePath).toLower() == QLatin1String("jpg")) {
        // The editor writes bitmaps: a ".jpg" picture is written back as a
        // JPEG, as it was attached.
        TemporaryFile bitmap{qlGeneral::GetTempFile(QString(), QStringLiteral("BMP"))};
        cDIBSection dib;
        edited = !bitmap.path.isEmpty() && frmImageEditor::EditImage(ImagePath, bitmap.path) &&
                 ConvertBitmapToJpeg(bitmap.path, ImagePath, dib);
    } else {
        edited = frmImageEditor::EditImage(ImagePath, ImagePath);
    }
    if (edited)
        ctlStoryImages->Refresh();
}

void frmStory::ctlStoryImages_RemoveImageClicked(int, const QString &ImagePath)
{
    const auto db = newsDB();
    if (!mclsStory || !db)
        return;
    if (!MayChangeAttachments(attachments::RemoveLockWarning()))
        return;
    try {
        db->RemoveAttachmentFromStory(mclsStory.get(), ImagePath);
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("removing the picture"), error.Description(), false);
    }
    UpdateAttachmentsDisplay();
}

void frmStory::ctlStoryImages_ImageDownClicked(int UIIndex, const QString &ImagePath)
{
    const auto db = newsDB();
    if (UIIndex <= 0 || !mclsStory || !db)
        return;
    try {
        db->MoveStoryAttachment(mclsStory.get(), ImagePath, false);
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("moving the picture"), error.Description(), false);
    }
    UpdateAttachmentsDisplay();
}

void frmStory::ctlStoryImages_ImageUpClicked(int UIIndex, const QString &ImagePath)
{
    const auto db = newsDB();
    if (UIIndex <= 0 || !mclsStory || !db)
        return;
    try {
        db->MoveStoryAttachment(mclsStory.get(), ImagePath, true);
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("moving the picture"), error.Description(), false);
    }
    UpdateAttachmentsDisplay();
}

bool frmStory::DroppedFiles(const QMimeData *Data, QStringList &files)
{
    files.clear();
    if (!Data || !Data->hasUrls())
        return false;
    for (const QUrl &url : Data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return true;
}

void frmStory::ctlStoryImages_OLEDragOver(const QMimeData *Data, int &Effect, int, int, float, float, int)
{
    Effect = 0;
    if (!mclsStory)
        return;
    QStringList files;
    if (!DroppedFiles(Data, files) || files.isEmpty())
        return;
    if (std::any_of(files.cbegin(), files.cend(), attachments::IsPicture))
        Effect = Qt::CopyAction;
    if (!CanAddImage())
        Effect = 0;
}

void frmStory::ctlStoryImages_OLEDragDrop(const QMimeData *Data, int &Effect, int, int, float, float)
{
    Effect = 0;
    const auto db = newsDB();
    if (!mclsStory || !db)
        return;
    QStringList files;
    if (!DroppedFiles(Data, files) || files.isEmpty())
        return;
    // A drop changes the story as the add command does, and is refused
    // where that is.
    if (!MayChangeAttachments(attachments::AddLockWarning()))
        return;
    if (mclsStory->Reference() == 0) {
        if (services::msgBox(attachments::SaveFirstQuestion(),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return;
        if (!SaveDetails())
            return;
    }
    if (const int16_t maxImages = db->Settings()->MaxImages(); maxImages >= 1) {
        const auto pictures = std::count_if(files.cbegin(), files.cend(), attachments::IsPicture);
        if (pictures + mclsStory->NumberAttachedImages() > maxImages) {
            services::msgBox(attachments::PictureLimitWarning(pictures, maxImages),
                             services::vbOKOnly | services::vbExclamation);
            return;
        }
    }
    QStringList refused;
    for (const QString &file : files) {
        if (!attachments::IsPicture(file))
            continue;
        const QString name = QFileInfo(file).fileName();
        if (mclsStory->GetAttachedFileIndex(name) != 0) {
            services::msgBox(attachments::DuplicateWarning(name),
                             services::vbOKOnly | services::vbExclamation);
            continue;
        }
        try {
            if (db->AddAttachmentToStory(mclsStory.get(), file))
                Effect = Qt::CopyAction;
            else
                refused << name;
        } catch (const newscore::EngineError &error) {
            qlGeneral::ReportProblem(QStringLiteral("attaching '") + name + QStringLiteral("' to the story"),
                                     error.Description(), false);
        }
    }
    UpdateAttachmentsDisplay();
    WarnOfNamesAttachedElsewhere(refused);
}

} // namespace desk
