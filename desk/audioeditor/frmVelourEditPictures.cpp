// The pictures panel of the open cart: showing, stepping through, importing
// and moving its pictures, and the colours of the description lines.
//
// Each picture is two files of the store: the picture as imported and a copy
// sized for the audio wall (only when the wall has a picture size). Imports
// and moves change the files at once; the new count waits for the save.
#include "frmVelourEdit.h"

#include "run/ProgramObjects.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "graphics/GifWriter.h"
#include "graphics/Metafile.h"
#include "graphics/PictureHandles.h"
#include "vb/OleColour.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

namespace desk {

namespace {

std::shared_ptr<audiostore::DarirarerSettings> wallSettings()
{
    const auto &store = programObjects().DuzoRazAudio;
    return store ? store->DarirarerSettings() : nullptr;
}

// The chooser's filter for the wall's picture type, compared without case.
QString pictureFilter(const QString &type)
{
    const QString upper = type.trimmed().toUpper();
    if (upper == QLatin1String("JPG"))
        return QStringLiteral("JPEG Files (*.jpg *.jpe *.jpeg)");
    if (upper == QLatin1String("GIF"))
        return QStringLiteral("GIF Files (*.gif)");
    return QStringLiteral("Bitmap Files (*.bmp)");
}

// The sized copy is written in the wall's own type, so programs that read
// the store's pictures by their extension can open it.
const char *sizedFormat(const QString &type)
{
    const QString upper = type.trimmed().toUpper();
    return upper == QLatin1String("JPG") ? "JPG" : upper == QLatin1String("GIF") ? "GIF" : "BMP";
}

bool writeSizedCopy(const QString &source, const QString &target, const audiostore::DarirarerSettings &wall)
{
    const QImage picture = ql::ReadPicture(source);
    if (picture.isNull() || target.isEmpty())
        return false;
    std::optional<ql::Palette> palette;
    const QImage sized = ql::CopyBitmapAsDIB(picture, ql::bkChoose, wall.PictureWidth(), wall.PictureHeight(), 0,
                                             ql::smHalftone, palette, 0);
    if (sized.isNull())
        return false;
    QFile::remove(target);
    const char *format = sizedFormat(wall.PictureType());
    if (qstrcmp(format, "GIF") == 0)
        return ql::WriteGif(sized, target);
    return sized.save(target, format);
}

// Swaps two files through a temporary name beside the first; a failed
// second rename is undone, so either both moved or neither did.
bool swapFiles(const QString &a, const QString &b)
{
    if (!QFileInfo(a).isFile() || !QFileInfo(b).isFile())
        return false;
    const QString temporary = qlGeneral::GetTempFile(QFileInfo(a).absolutePath(), QFileInfo(a).suffix());
    if (temporary.isEmpty())
        return false;
    QFile::remove(temporary); // made to reserve the name; the rename takes it
    if (!QFile::rename(a, temporary))
        return false;
    if (!QFile::rename(b, a)) {
        QFile::rename(temporary, a);
        return false;
    }
    return QFile::rename(temporary, b);
}

} // namespace

void frmVelourEdit::DisplayPictures()
{
    const auto &store = programObjects().DuzoRazAudio;
    if (!store)
        return;
    lblPictureReferenceDesc->setText(QString());
    auto &item = *mclsAudioInformation;
    if (EditHDRef.isEmpty()) {
        CurrentPicture = 0;
    } else {
        item.setPictureCount(store->PictureCount(EditHDRef));
        CurrentPicture = std::clamp(CurrentPicture, 0, std::max(0, item.PictureCount()));
    }
    if (item.PictureCount() > 0) {
        lblNoPicture->setVisible(false);
        cmdNextPicture_Click();
        return;
    }
    lblNoPicture->setVisible(true);
    lblNoPicture->raise();
    lblPictureReferenceDesc->setText(QStringLiteral("No Pictures"));
    imgPicture->clear();
    for (QToolButton *button : {cmdPreviousPicture, cmdNextPicture, cmdClearPic, cmdMovePicDown, cmdMovePicUp})
        button->setEnabled(false);
}

namespace {

// Shows picture `number` (from 1) of the cart, with its place in the series
// and the step and move buttons that can go on from there.
void showPicture(frmVelourEdit &window, int32_t number)
{
    const auto &store = programObjects().DuzoRazAudio;
    const int32_t count = window.mclsAudioInformation->PictureCount();
    // A cart without pictures (every import failed) keeps the panel as it is.
    if (!store || count < 1)
        return;
    window.CurrentPicture = std::clamp(number, 1, count);
    const int32_t current = window.CurrentPicture;
    window.lblPictureReferenceDesc->setText(QStringLiteral("%1 of %2").arg(current).arg(count));
    window.cmdPreviousPicture->setEnabled(current > 1);
    window.cmdNextPicture->setEnabled(current < count);
    window.cmdMovePicUp->setEnabled(window.cmdPreviousPicture->isEnabled());
    window.cmdMovePicDown->setEnabled(window.cmdNextPicture->isEnabled());
    window.cmdClearPic->setEnabled(true);
    const QString file = store->GetPictureFile(window.EditHDRef, current, false);
    const QPixmap picture(file);
    if (picture.isNull()) {
        window.imgPicture->clear();
        qlGeneral::ReportProblem(QStringLiteral("displaying the picture"),
                                 QStringLiteral("The picture file '") + file + QStringLiteral("' could not be read"),
                                 false);
        return;
    }
    window.imgPicture->setPixmap(
        picture.scaled(window.imgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

void frmVelourEdit::cmdNextPicture_Click()
{
    showPicture(*this, CurrentPicture + 1);
}

void frmVelourEdit::cmdPreviousPicture_Click()
{
    showPicture(*this, CurrentPicture - 1);
}

void frmVelourEdit::cmdImportPicture_Click()
{
    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = wallSettings();
    if (!store || !wall || !mclsAudioInformation)
        return;
    const QStringList chosen = services::interaction().chooseOpenFiles(
        QStringLiteral("Select a picture to import:"), QString(), pictureFilter(wall->PictureType()), true);
    if (chosen.isEmpty())
        return;
    auto &item = *mclsAudioInformation;
    const bool sized = wall->PictureWidth() >= 1 && wall->PictureHeight() >= 1;
    for (const QString &source : chosen) {
        if (!QFileInfo(source).isFile())
            continue; // gone since it was chosen
        {
            const services::BusyPointer busy;
            const int32_t n = item.PictureCount();
            const QString target = store->GetPictureFile(EditHDRef, n + 1, false);
            bool copied = false;
            QString reason = QStringLiteral("The picture could not be copied into the audio store");
            if (!target.isEmpty() && QDir().mkpath(QFileInfo(target).absolutePath())) {
                QFile::remove(target);
                QFile file(source);
                copied = file.copy(target);
                if (!copied && !file.errorString().isEmpty())
                    reason = file.errorString();
            }
            if (!copied) {
                qlGeneral::ReportProblem(QStringLiteral("importing the picture: ") + QFileInfo(source).fileName(),
                                         reason, false);
            } else {
                item.setPictureCount(n + 1);
                // A picture without its sized copy is still a picture.
                if (sized)
                    writeSizedCopy(source, store->GetPictureFile(EditHDRef, n + 1, true), *wall);
            }
        }
        DisplayPictures();
    }
    SetTextEdited();
    CurrentPicture = item.PictureCount();
    cmdNextPicture_Click();
}

namespace {

// Moves the shown picture to the place `other` by swapping both its files
// with that picture's; a sized copy on one side only follows its picture.
void movePicture(frmVelourEdit &window, int32_t other)
{
    const auto &store = programObjects().DuzoRazAudio;
    if (!store || !wallSettings())
        return;
    const int32_t current = window.CurrentPicture;
    const QString cart = window.EditHDRef;
    window.imgPicture->clear();
    if (swapFiles(store->GetPictureFile(cart, current, false), store->GetPictureFile(cart, other, false))) {
        const QString mine = store->GetPictureFile(cart, current, true);
        const QString theirs = store->GetPictureFile(cart, other, true);
        const bool mineExists = QFileInfo(mine).isFile();
        const bool theirsExists = QFileInfo(theirs).isFile();
        if (mineExists && theirsExists)
            swapFiles(mine, theirs);
        else if (mineExists)
            QFile::rename(mine, theirs);
        else if (theirsExists)
            QFile::rename(theirs, mine);
        window.CurrentPicture = other;
    }
    // The moved picture at its new place, or the unmoved one where it was.
    showPicture(window, window.CurrentPicture);
}

} // namespace

void frmVelourEdit::cmdMovePicDown_Click()
{
    if (mclsAudioInformation && CurrentPicture >= 1 && CurrentPicture < mclsAudioInformation->PictureCount())
        movePicture(*this, CurrentPicture + 1);
}

void frmVelourEdit::cmdMovePicUp_Click()
{
    if (mclsAudioInformation && CurrentPicture > 1 && CurrentPicture <= mclsAudioInformation->PictureCount())
        movePicture(*this, CurrentPicture - 1);
}

namespace {

void chooseDescriptionColour(frmVelourEdit &window, bool background)
{
    if (!window.mclsAudioInformation)
        return;
    const QPalette shown = window.txtDescription[1]->palette();
    const auto colour = services::interaction().chooseColour(background ? QStringLiteral("Set the background colour")
                                                                        : QStringLiteral("Set the text colour"),
                                                             shown.color(background ? QPalette::Base : QPalette::Text));
    if (!colour)
        return;
    const int32_t ole = ql::qColorToOleColour(*colour);
    if (background)
        window.mclsAudioInformation->setBackColour(ole);
    else
        window.mclsAudioInformation->setForeColour(ole);
    static_cast<QCheckBox *>(window.chkDefaultColours)->setChecked(false);
    window.chkDefaultColours_Click();
    window.SetTextEdited();
}

} // namespace

void frmVelourEdit::cmdChangeBackgroundColour_Click()
{
    chooseDescriptionColour(*this, true);
}

void frmVelourEdit::cmdChangeForegroundColour_Click()
{
    chooseDescriptionColour(*this, false);
}

} // namespace desk
