// The Attach tab: the list of the story's attachments refilled with the
// picture strip, the add, remove and export commands, and opening an
// attachment with the desktop's opener. The preview area is in
// frmStoryAttachmentsPreview.cpp, the pictures in frmStoryPictures.cpp.
#include "frmStory.h"

#include "StoryAttachmentTexts.h"
#include "cDIBSection.h"

#include "frmMain/AreaEvents.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "directory/DirectoryUser.h"
#include "errors/ErrorReporting.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/EngineError.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace desk {

namespace {

const QString kLastAttachmentPath = QStringLiteral("StoryLastAttachmentPath");
const QString kLastExportPath = QStringLiteral("StoryLastAttachmentExportPath");

QVariant preference(const QString &name)
{
    const auto user = loggedOnUser();
    return user ? user->Preferences().GetValue(name, QString()) : QVariant(QString());
}

void setPreference(const QString &name, const QString &value)
{
    if (const auto user = loggedOnUser())
        user->Preferences().SetValue(name, value);
}

// Whether the desktop would run the file rather than show it: a program, a
// script, a desktop entry, or anything marked executable.
bool isProgram(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 0111))
        return true;
    static const char *const kinds[] = {
        "application/x-executable",  "application/x-sharedlib",       "application/x-desktop",
        "application/x-shellscript", "application/x-ms-dos-executable", "application/x-msdownload",
        "application/x-msi",         "application/x-java-archive",    "application/x-bat",
        "application/x-perl",        "text/x-python",                 "application/x-ruby",
        "text/x-script",
    };
    const QMimeDatabase mimes;
    for (const QMimeType &type : {mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension),
                                  mimes.mimeTypeForFile(path, QMimeDatabase::MatchContent)})
        for (const char *kind : kinds)
            if (type.inherits(QString::fromLatin1(kind)))
                return true;
    return false;
}

} // namespace

std::function<bool(const QUrl &)> &frmStory::attachmentOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void frmStory::connectAttachmentControls()
{
    connect(lvwAttachments, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { lvwAttachments_ItemClick(item); });
    connect(lvwAttachments, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { lvwAttachments_ItemClick(item); });
    connect(lvwAttachments, &QTreeWidget::itemDoubleClicked, this, [this] { lvwAttachments_DblClick(); });
    lblOpenAttachment->setCursor(Qt::PointingHandCursor);
    new EventHook(lblOpenAttachment, {QEvent::MouseButtonRelease}, [this](QEvent *event) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            lblOpenAttachment_Click();
    });
    new EventHook(picAttachment, {QEvent::Resize}, [this](QEvent *) { picAttachment_Resize(); });

    connect(ctlStoryImages, &newscore::uStoryImages::ImageDblClick, this, &frmStory::ctlStoryImages_ImageDblClick);
    connect(ctlStoryImages, &newscore::uStoryImages::AddImageClicked, this,
            &frmStory::ctlStoryImages_AddImageClicked);
    connect(ctlStoryImages, &newscore::uStoryImages::EditImage, this, &frmStory::ctlStoryImages_EditImage);
    connect(ctlStoryImages, &newscore::uStoryImages::RemoveImageClicked, this,
            &frmStory::ctlStoryImages_RemoveImageClicked);
    connect(ctlStoryImages, &newscore::uStoryImages::ImageDownClicked, this,
            &frmStory::ctlStoryImages_ImageDownClicked);
    connect(ctlStoryImages, &newscore::uStoryImages::ImageUpClicked, this, &frmStory::ctlStoryImages_ImageUpClicked);
    connect(ctlStoryImages, &newscore::uStoryImages::OLEDragDrop, this, &frmStory::ctlStoryImages_OLEDragDrop);
    connect(ctlStoryImages, &newscore::uStoryImages::OLEDragOver, this, &frmStory::ctlStoryImages_OLEDragOver);
}

void frmStory::UpdateAttachmentsDisplay()
{
    qlGeneral::TraceScope scope("frmStory", "UpdateAttachmentsDisplay");
    // The selection survives the refill when its attachment does.
    const QString selected =
        lvwAttachments->currentItem() ? lvwAttachments->currentItem()->data(0, Qt::UserRole).toString() : QString();
    {
        const QSignalBlocker quiet(lvwAttachments);
        lvwAttachments->clear();
    }
    ctlStoryImages->setAutoRedraw(false);
    ctlStoryImages->Clear();
    if (!mclsStory) {
        ctlStoryImages->setLocked(true);
        scope.exit(QStringLiteral("No Story Object"));
        return;
    }
    ctlStoryImages->setLocked(bLocked);
    mclsStory->ClearAttachments();
    try {
        if (const auto db = newsDB())
            db->ReadStoryAttachments(mclsStory.get());
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("reading the story's attachments"), error.Description(), false);
    }
    {
        const QSignalBlocker quiet(lvwAttachments);
        for (int16_t i = 1; i <= mclsStory->NumberAttachments(); ++i) {
            auto *item = new QTreeWidgetItem(lvwAttachments);
            item->setText(0, mclsStory->AttachmentFileName(i));
            item->setData(0, Qt::UserRole, mclsStory->AttachmentFullFileName(i));
        }
        if (QTreeWidgetItem *again = selected.isEmpty() ? nullptr : FindRow(lvwAttachments, selected))
            lvwAttachments->setCurrentItem(again);
    }
    for (int16_t k = 1; k <= mclsStory->NumberAttachedImages(); ++k)
        ctlStoryImages->AddImage(mclsStory->AttachedImageFullFileName(k));
    ctlStoryImages->setAutoRedraw(true);
    lvwAttachments_ItemClick(lvwAttachments->currentItem());
}

bool frmStory::MayChangeAttachments(const QString &lockWarning)
{
    if (bLocked) {
        services::msgBox(lockWarning, services::vbOKOnly | services::vbExclamation);
        return false;
    }
    // Attachments are the story's files and rows: who may not save a
    // story may not change them either.
    return MayWriteNews(newscore::GuardedWrite::StoryAttachments);
}

void frmStory::ctlStoryImages_AddImageClicked()
{
    cmdAddAttachment_Click();
}

void frmStory::cmdAddAttachment_Click()
{
    qlGeneral::TraceScope scope("frmStory", "cmdAddAttachment_Click");
    const auto db = newsDB();
    if (!mclsStory || !db)
        return;
    if (!MayChangeAttachments(attachments::AddLockWarning()))
        return;
    if (mclsStory->Reference() == 0) {
        if (services::msgBox(attachments::SaveFirstQuestion(),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return;
        if (!SaveDetails())
            return;
    }
    if (!CanAddImage()) {
        services::msgBox(QStringLiteral("You cannot add any more images to this story."),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    const QStringList chosen = services::interaction().chooseOpenFiles(
        QStringLiteral("Add Attachment to Story..."), preference(kLastAttachmentPath).toString(),
        QStringLiteral("All Images (*.bmp *.jpg *.gif);;All Files (*)"), true);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    setPreference(kLastAttachmentPath, QFileInfo(chosen.first()).absolutePath());
    QStringList paths = chosen;
    const auto nameOf = [](const QString &path) { return QFileInfo(path).fileName(); };

    const bool several = paths.size() > 1;
    for (auto it = paths.begin(); it != paths.end();) {
        const QString name = nameOf(*it);
        if (mclsStory->GetAttachedFileIndex(name) == 0) {
            ++it;
            continue;
        }
        if (!several) {
            services::msgBox(attachments::DuplicateWarning(name), services::vbOKOnly | services::vbExclamation);
            return;
        }
        if (services::msgBox(QStringLiteral("This story already has an attachment with the filename '") + name +
                                 QStringLiteral("' so this file will not be imported\n\nDo you want to continue "
                                                "attaching the other files?"),
                             services::vbYesNo | services::vbQuestion) != services::vbYes)
            return;
        it = paths.erase(it);
    }

    // The chosen pictures count against the limit as a drop's do: a
    // selection that would pass it is refused whole.
    if (const int16_t maxImages = db->Settings()->MaxImages(); maxImages > 0) {
        const auto pictures = std::count_if(paths.cbegin(), paths.cend(), attachments::IsPicture);
        if (pictures > 0 && pictures + mclsStory->NumberAttachedImages() > maxImages) {
            services::msgBox(attachments::PictureLimitWarning(pictures, maxImages),
                             services::vbOKOnly | services::vbExclamation);
            return;
        }
    }

    const bool fixedSize = db->Settings()->FixedImageSize();
    cDIBSection dib;
    QStringList refused;
    for (const QString &source : paths) {
        const QString name = nameOf(source);
        try {
            const std::optional<bool> added = fixedSize && attachments::IsPicture(name)
                                                  ? AttachFixedSizePicture(source, name, dib)
                                                  : db->AddAttachmentToStory(mclsStory.get(), source);
            if (added == false)
                refused << name;
        } catch (const newscore::EngineError &error) {
            qlGeneral::ReportProblem(QStringLiteral("attaching '") + name + QStringLiteral("' to the story"),
                                     error.Description(), false);
        }
    }
    dib.ClearUp();

    UpdateAttachmentsDisplay();
    if (const int count = lvwAttachments->topLevelItemCount(); count > 0)
        lvwAttachments->setCurrentItem(lvwAttachments->topLevelItem(count - 1));
    WarnOfNamesAttachedElsewhere(refused);
}

void frmStory::cmdRemoveAttachment_Click()
{
    const auto db = newsDB();
    if (!mclsStory || !db)
        return;
    if (!MayChangeAttachments(attachments::RemoveLockWarning()))
        return;
    if (mclsStory->NumberAttachments() == 0) {
        services::msgBox(QStringLiteral("This story does not have any attachments to remove!"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    QTreeWidgetItem *item = lvwAttachments->currentItem();
    if (!item) {
        services::msgBox(QStringLiteral("You must select an attachment to remove!"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    if (services::msgBox(QStringLiteral("Are you sure you want to remove this attachment?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return;
    const int index = lvwAttachments->indexOfTopLevelItem(item);
    try {
        db->RemoveAttachmentFromStory(mclsStory.get(), item->data(0, Qt::UserRole).toString());
    } catch (const newscore::EngineError &error) {
        qlGeneral::ReportProblem(QStringLiteral("removing the attachment"), error.Description(), false);
    }
    UpdateAttachmentsDisplay();
    if (const int count = lvwAttachments->topLevelItemCount(); count > 0)
        lvwAttachments->setCurrentItem(lvwAttachments->topLevelItem(std::clamp(index, 0, count - 1)));
}

void frmStory::cmdExportAttachment_Click()
{
    if (!mclsStory)
        return;
    if (mclsStory->NumberAttachments() == 0) {
        services::msgBox(QStringLiteral("This story does not have any attachments to export!"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    QTreeWidgetItem *item = lvwAttachments->currentItem();
    if (!item) {
        services::msgBox(QStringLiteral("You must select an attachment to export!"),
                         services::vbOKOnly | services::vbExclamation);
        return;
    }
    const QString source = item->data(0, Qt::UserRole).toString();
    if (!QFileInfo(source).isFile()) {
        services::msgBox(attachments::UnreachableFileWarning(source), services::vbOKOnly | services::vbExclamation);
        return;
    }
    const QString folder = preference(kLastExportPath).toString();
    const QString target = services::interaction().chooseSaveFile(
        QStringLiteral("Export Story Attachment to a file..."),
        folder.isEmpty() ? item->text(0) : folder + QLatin1Char('/') + item->text(0), QStringLiteral("All Files (*)"));
    if (target.isEmpty())
        return;
    setPreference(kLastExportPath, QFileInfo(target).absolutePath());
    // Written beside the target and renamed over it: a failed export leaves
    // a file already there as it was.
    const int32_t result = ql::fileSystemUtility().CopyFileWithProgress(
        source, target, QStringLiteral("Exporting Attachment..."), false);
    if (result != 0)
        qlGeneral::ReportProblem(QStringLiteral("exporting the attachment to '") + target + QStringLiteral("'"),
                                 QString::fromLocal8Bit(std::strerror(result)), false);
}

void frmStory::lvwAttachments_DblClick()
{
    if (QTreeWidgetItem *item = lvwAttachments->currentItem())
        OpenAttachment(item->data(0, Qt::UserRole).toString());
}

void frmStory::lblOpenAttachment_Click()
{
    const services::BusyPointer busy;
    lvwAttachments_DblClick();
}

void frmStory::ctlStoryImages_ImageDblClick(const QString &ImagePath)
{
    if (mclsStory)
        OpenAttachment(ImagePath);
}

void frmStory::OpenAttachment(const QString &path)
{
    if (path.isEmpty())
        return;
    // Any user may attach any file: one the desktop would run could be a
    // program filed by someone else.
    if (isProgram(path)) {
        services::msgBox(QStringLiteral("This attachment is a program and cannot be opened here."),
                         services::vbOKOnly | services::vbInformation);
        return;
    }
    attachmentOpener()(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace desk
