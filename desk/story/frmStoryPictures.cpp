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
#include "graphics/GifWriter.h"
#include "newscore/EngineError.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"
#include "utility/UtilityObjects.h"

#include <QFileInfo>
#include <QImage>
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

bool frmStory::ConvertBitmapToGif(const QString &bitmap, const QString &gif)
{
    QString error;
    if (ql::WriteGif(QImage(bitmap), gif, &error))
        return true;
    qlGeneral::ReportProblem(QStringLiteral("writing the picture as a GIF file"), error, false);
    return false;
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
    if (ql::IsGifPath(name)) {
        TemporaryFile gif{qlGeneral::GetTempFile(QString(), QStringLiteral("gif"))};
        if (gif.path.isEmpty() || !ConvertBitmapToGif(bitmap.path, gif.path))
            return std::nullopt;
        return db->AddAttachmentToStory(mclsStory.get(), gif.path, attachedName);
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
    } else if (ql::IsGifPath(ImagePath)) {
        // A GIF picture is written back as a GIF.
        TemporaryFile bitmap{qlGeneral::GetTempFile(QString(), QStringLiteral("BMP"))};
        edited = !bitmap.path.isEmpty() && frmImageEditor::EditImage(ImagePath, bitmap.path) &&
                 ConvertBitmapToGif(bitmap.path, ImagePath);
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
    QStringList files;
    if (!mclsStory || !DroppedFiles(Data, files) || files.isEmpty())
        return;
    QList<std::pair<QString, QString>> pictures;
    for (const QString &file : std::as_const(files))
        if (attachments::IsPicture(file))
            pictures.append({file, QFileInfo(file).fileName()});
    if (AttachPictures(pictures))
        Effect = Qt::CopyAction;
}

bool frmStory::AttachPictures(const QList<std::pair<QString, QString>> &pictures)
{
    const auto db = newsDB();
    if (!mclsStory || !db || pictures.isEmpty())
        return false;
    // Pictures dropped or pasted change the story as the add command does,
    // and are refused where that is.
    if (!MayChangeAttachments(attachments::AddLockWarning()))
        return false;
    if (mclsStory->Reference() == 0) {
        if (services::msgBox(attachments::SaveFirstQuestion(),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return false;
        if (!SaveDetails())
            return false;
    }
    if (const int16_t maxImages = db->Settings()->MaxImages(); maxImages >= 1) {
        const auto count = int(pictures.size());
        if (count + mclsStory->NumberAttachedImages() > maxImages) {
            services::msgBox(attachments::PictureLimitWarning(count, maxImages),
                             services::vbOKOnly | services::vbExclamation);
            return false;
        }
    }
    bool added = false;
    QStringList refused;
    for (const auto &[file, name] : pictures) {
        if (mclsStory->GetAttachedFileIndex(name) != 0) {
            services::msgBox(attachments::DuplicateWarning(name),
                             services::vbOKOnly | services::vbExclamation);
            continue;
        }
        try {
            QString attachedName = name;
            if (db->AddAttachmentToStory(mclsStory.get(), file, attachedName))
                added = true;
            else
                refused << name;
        } catch (const newscore::EngineError &error) {
            qlGeneral::ReportProblem(QStringLiteral("attaching '") + name + QStringLiteral("' to the story"),
                                     error.Description(), false);
        }
    }
    UpdateAttachmentsDisplay();
    WarnOfNamesAttachedElsewhere(refused);
    return added;
}

void frmStory::StoryText_PicturesOffered(const QMimeData *Data, bool &Taken)
{
    // The window answers for every picture offered, kept or refused.
    Taken = true;
    if (!mclsStory)
        return;
    QList<std::pair<QString, QString>> pictures;
    QStringList files;
    if (DroppedFiles(Data, files))
        for (const QString &file : std::as_const(files))
            if (attachments::IsPicture(file))
                pictures.append({file, QFileInfo(file).fileName()});
    TemporaryFile pasted;
    if (pictures.isEmpty() && Data && Data->hasImage()) {
        // Picture data without a file: kept as a JPEG picture of its own name.
        const QImage image = qvariant_cast<QImage>(Data->imageData());
        pasted.path = qlGeneral::GetTempFile(QString(), QStringLiteral("jpg"));
        if (image.isNull() || pasted.path.isEmpty() || !image.save(pasted.path, "JPG", 90)) {
            services::msgBox(QStringLiteral("The pasted picture could not be read, so it was not added to the "
                                            "story's pictures."),
                             services::vbOKOnly | services::vbExclamation);
            return;
        }
        QString name = QStringLiteral("Pasted picture.jpg");
        for (int n = 2; mclsStory->GetAttachedFileIndex(name) != 0; ++n)
            name = QStringLiteral("Pasted picture %1.jpg").arg(n);
        pictures.append({pasted.path, name});
    }
    if (pictures.isEmpty()) {
        services::msgBox(QStringLiteral("Only BMP, GIF and JPEG pictures can be added to the story's pictures, "
                                        "so nothing was added."),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    AttachPictures(pictures);
}

} // namespace desk
