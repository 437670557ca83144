// The two commands that rewrite the cart's whole audio file: converting it
// to another format and RMS-normalising it. Both save pending changes, take
// the cart out of every player and out of the window, copy the file into a
// temporary file beside it, put that in place and open the cart again.
//
// The old file is only ever given up once the new one stands in its place:
// a file replaced under the same name goes in one step (the old file stays
// whole when that fails); a file under a new name is moved there first, and
// only then is the cart pointed at it and the old file deleted. Any failure
// deletes the temporary file, says so, and opens the cart as it was.
#include "frmVelourEdit.h"

#include "VelourEditFiles.h"
#include "frmVelourEditTransform.h"

#include "run/ProgramObjects.h"

#include "audio/MultimediaAPI.h"
#include "copy/cCopyAudioFileNCT.h"
#include "errors/ErrorReporting.h"
#include "files/FileOperations.h"
#include "files/TemporaryAttribute.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "graphics/ColourRenderer.h"
#include "services/Interaction.h"

#include <memory>

namespace desk {

using namespace velourfiles;

namespace {

// The file-system's temporary attribute: the copy marks the new file as the
// audio of a cart being edited.
constexpr int32_t kBeingEditedAttribute = 256;

// True when there is nothing unsaved, or the person agreed to save and the
// save went through.
bool savedFirst(frmVelourEdit &window, const QString &why)
{
    if (!window.bEdited)
        return true;
    const int answer =
        services::msgBox(why + QStringLiteral("\n\nIs it OK to save now?"), services::vbQuestion | services::vbYesNo);
    return answer == services::vbYes && window.SaveItem();
}

// The whole of `source` into the temporary file, in `format` (null keeps the
// source's). The copy class reports its own failures.
bool copyWholeFile(frmVelourEdit &window, const QString &source, const QString &temporary,
                   std::shared_ptr<audiofile::AudioFormat> format)
{
    float start = -1;
    float end = -1;
    return window.CopyAudio()->CopyAudioFile(source, temporary, format, start, end, false, kBeingEditedAttribute,
                                             false) == 0;
}

} // namespace

bool frmVelourEdit::ConvertCartAudioFormat()
{
    if (!mclsAudioInformation)
        return false;
    if (!savedFirst(*this, QStringLiteral("The Cart must be saved before the format of the audio can be changed.")))
        return false;
    auto &item = *mclsAudioInformation;

    const auto &settings = programObjects().AudioSettings;
    const auto profile = settings ? settings->StoreSettings() : nullptr;
    auto target = std::make_shared<audiofile::AudioFormat>();
    if (profile)
        target->setFormatKey(profile->StoreFormat()->FormatKey());
    else if (settings)
        target->setFormatKey(settings->DefaultAudioFormat()->FormatKey());
    if (profile && profile->AnyFormat() && !ChooseFormat(this, *target))
        return false;
    if (item.AudioFormat() && item.AudioFormat()->FormatKey() == target->FormatKey()) {
        services::msgBox(QStringLiteral("The file is already in the format '") + target->Description() +
                             QStringLiteral("' so does not need to be converted"),
                         services::vbExclamation);
        return false;
    }

    const int32_t mode = ReleaseCart(*this);
    clsCopyAudio->setCopyDescription(QStringLiteral("Compressing..."));
    auto &fs = ql::fileSystemUtility();
    const QString oldFile = item.FileName();
    const QString extension = MultimediaAPI::GetAudioFileTypeExtension(target->FileType());
    const QString temporary = TemporaryBeside(oldFile, extension);
    const QString newFile = fs.RemoveExtension(oldFile) + QLatin1Char('.') + extension;
    bool inPlace = false;
    if (!temporary.isEmpty() && copyWholeFile(*this, oldFile, temporary, target)) {
        if (newFile == oldFile) {
            inPlace = ReplaceInOneStep(temporary, oldFile);
        } else if (const int32_t rc = qlGeneral::RenameFile(temporary, newFile); rc == 0) {
            inPlace = true;
        } else if (rc > 0) {
            // A refusal has been told by the rename itself; a failure not.
            qlGeneral::ReportProblem(QStringLiteral("renaming the converted Audio File"), ErrnoText(rc), false);
        }
    }
    if (!inPlace) {
        if (!temporary.isEmpty())
            fs.DeleteFile(temporary);
        ReopenCart(*this, mode);
        return true;
    }
    // The cart now uses its new file; the catalogue keeps the new format
    // too, so the next conversion compares against what the file holds.
    item.setFileName(newFile);
    item.setFileType(target->FileType());
    if (item.AudioFormat())
        item.AudioFormat()->setFormatKey(target->FormatKey());
    if (!SaveItem() && newFile != oldFile) {
        // The cart still names its old file, which is whole: the converted
        // one goes (the save has said why).
        fs.DeleteFile(newFile);
        ReopenCart(*this, mode);
        return true;
    }
    if (newFile != oldFile) {
        qlGeneral::ClearTemporaryFileAttribute(oldFile);
        if (const int32_t rc = fs.DeleteFile(oldFile))
            qlGeneral::ReportProblem(QStringLiteral("deleting the old Audio File"), ErrnoText(rc), false);
    }
    ReopenCart(*this, mode);
    return true;
}

bool frmVelourEdit::RMSNormaliseCart()
{
    if (!mclsAudioInformation)
        return false;
    if (!savedFirst(*this, QStringLiteral("The Cart must be saved before the entire file can be RMS Normalised.")))
        return false;
    // The audio wall's level is offered every time; the choice is not kept.
    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    int32_t level = wall ? wall->NormaliseLevel() : 0;
    const QColor back = clsRenderer ? clsRenderer->BackColour() : palette().color(QPalette::Window);
    if (frmVelourEditTransform::RMSNormalise(level, ql::qColorToOleColour(back))) {
        const QString description = QStringLiteral("RMS Normalising to %1%...").arg(level);
        SetAudioEdited();
        DisableAudioToolbar();
        ShowProgress(description);
        const int32_t mode = ReleaseCart(*this);
        clsCopyAudio->setCopyDescription(description);
        clsCopyAudio->setNormalisationMode(cCopyAudioFileNCT::nmLoudness);
        clsCopyAudio->setNormalise(true);
        clsCopyAudio->setNormalisePercentage(float(level));
        clsCopyAudio->setAutoTop(false);
        auto &fs = ql::fileSystemUtility();
        const QString file = mclsAudioInformation->FileName();
        const QString temporary = TemporaryBeside(file, fs.FileExtension(file));
        const bool replaced =
            !temporary.isEmpty() && copyWholeFile(*this, file, temporary, nullptr) && ReplaceInOneStep(temporary, file);
        if (!replaced && !temporary.isEmpty())
            fs.DeleteFile(temporary);
        ReopenCart(*this, mode);
    }
    setFocus();
    return true;
}

} // namespace desk
