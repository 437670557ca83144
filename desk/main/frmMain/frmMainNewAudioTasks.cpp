// The task list run on a cart just recorded: its audio processed through a
// copy that replaces the cart's file in one step, and send windows offered
// for the send-to locations it names.
#include "frmMain.h"

#include "frmMain/NewAudioTasks.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audio/MultimediaNCTAdditions.h"
#include "copy/cCopyAudioFileNCT.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "vb/VbMath.h"
#include "widgets/windows/frmProgress.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace desk {

namespace {

const QString kRoutine = QStringLiteral("Desk4_Common_API:ProcessNewAudioTasks");

void trace(const QString &line, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(line, qlGeneral::kTraceEntryLevel, indent);
}

// The copy object and its progress window for one "ProcessAudio" line; both
// go on every way out.
class AudioTaskRun {
public:
    AudioTaskRun(frmMain &window, QPointer<ql::frmProgress> &progress)
        : m_progress(progress)
    {
        progress = new ql::frmProgress(&window);
        progress->setAttribute(Qt::WA_DeleteOnClose, false);
        progress->setShowCancel(true);
        progress->SetCurrentTaskCaption(QStringLiteral("Processing Audio..."));
        progress->show();
        const auto report = [&window](int16_t percent, bool &cancel) {
            window.mclsCopyAudio_AddAudioProgress(percent, cancel);
            // The Cancel button is pressed between two blocks of the copy.
            QCoreApplication::processEvents();
        };
        QObject::connect(&copy, &cCopyAudioFileNCT::AddAudioProgress, &window, report, Qt::DirectConnection);
        QObject::connect(&copy, &cCopyAudioFileNCT::ScanAudioProgress, &window, report, Qt::DirectConnection);
    }
    ~AudioTaskRun()
    {
        if (m_progress) {
            m_progress->Unload();
            delete m_progress.data();
        }
        m_progress = nullptr;
    }
    AudioTaskRun(const AudioTaskRun &) = delete;
    AudioTaskRun &operator=(const AudioTaskRun &) = delete;

    cCopyAudioFileNCT copy;

private:
    QPointer<ql::frmProgress> &m_progress;
};

} // namespace

bool frmMain::ProcessNewAudioTasks(const QString &HDReference, const QString &TaskList)
{
    trace(QStringLiteral("Start ") + kRoutine + QLatin1Char(' ') + HDReference + QLatin1Char(',') + TaskList,
          qlGeneral::tiIndent);
    const auto exitWith = [](const QString &reason) {
        trace(QStringLiteral("Exit ") + kRoutine + QStringLiteral(" - ") + reason, qlGeneral::tiOutdent);
        return false;
    };
    const auto audio = programObjects().DuzoRazAudio;
    if (!audio)
        return exitWith(QStringLiteral("No DuzoRazAudio Object"));
    if (!audio->IsValidCartNumber(HDReference))
        return exitWith(QStringLiteral("Invalid HRef"));
    if (TaskList.isEmpty())
        return exitWith(QStringLiteral("No Task List"));

    for (const NewAudioTasks::TaskLine &line : NewAudioTasks::SplitTaskList(TaskList)) {
        const QString task = line.name.toLower();
        if (task == QLatin1String("processaudio")) {
            services::BusyPointer busy;
            const auto item = audio->GetHDItem(HDReference, audiostore::kLoadForReading);
            if (!item)
                return exitWith(QStringLiteral("Couldn't Retrieve HD Item"));
            AudioTaskRun run(*this, frmCopyProgress);
            const NewAudioTasks::AudioProcessing processing =
                NewAudioTasks::AudioProcessingFor(line.data, audio->DarirarerSettings().get(), HDReference);
            for (const QString &step : processing.trace)
                trace(step);
            run.copy.setNormalise(processing.normalise);
            if (processing.normalise) {
                run.copy.setNormalisationMode(processing.normaliseMode);
                run.copy.setNormalisePercentage(processing.normaliseLevel);
            }
            run.copy.setAutoTop(processing.autoTop);
            if (processing.autoTop)
                run.copy.setAutoTopThreshold(processing.autoTopThreshold);

            const QString cartFile = audio->AudioFileOf(HDReference);
            const QFileInfo file(cartFile);
            // The copy is made in the person's temporary folder: in the store
            // folder lie only the store's own temporaries.
            const QString copyFile = cartFile.isEmpty() ? QString() : qlGeneral::GetTempFile(QString(), file.suffix());
            if (copyFile.isEmpty())
                return exitWith(QStringLiteral("No copy of the Audio File could be made"));
            std::shared_ptr<audiofile::AudioFormat> format;
            float start = -1;
            float end = -1;
            if (run.copy.CopyAudioFile(cartFile, copyFile, format, start, end, false, 128, false) != 0) {
                QFile::remove(copyFile);
                return exitWith(QStringLiteral("Copy failed"));
            }
            // The copy takes the cart file's place in one step: a failure
            // leaves the cart's audio as it was.
            const int32_t replaced = NewAudioTasks::ReplaceFile(copyFile, cartFile);
            if (replaced != 0) {
                QFile::remove(copyFile);
                qlGeneral::ErrorMessage(QStringLiteral("deleting the old Audio File"), replaced, false);
                return exitWith(QStringLiteral("Replacing the Audio File failed"));
            }
            // The entry describes the processed file, with the cart's details.
            audio->CartFileReplaced(HDReference);
            float extro = -1;
            if (processing.autoExtroThreshold > 0) {
                bool cancelled = false;
                if (run.copy.AutoFindExtro(cartFile, processing.autoExtroThreshold, extro, cancelled) == 0)
                    item->setExtro(extro);
            }
            if (extro > 0 || run.copy.AutoTop()) {
                item->setLength(float(MultimediaNCTAdditions::GetAudioFileDuration(cartFile)));
                audio->SaveHDItem(HDReference, *item, audiostore::kSaveAudioItem, 0, true);
            }
        } else if (task == QLatin1String("sendto")) {
            const QString reference = NewAudioTasks::TaskValue(line.data, QStringLiteral("Reference"));
            const QString description =
                reference.isEmpty() ? NewAudioTasks::TaskValue(line.data, QStringLiteral("Description")) : QString();
            if (reference.isEmpty() && description.isEmpty()) {
                services::msgBox(QStringLiteral("There was no Send-To Destination listed in the Audio Tasks List"),
                                 services::vbExclamation);
                return exitWith(QStringLiteral("No Send-To Destination"));
            }
            const auto &db = newsProgram().NewsDB;
            std::shared_ptr<newscore::cSendTo> location;
            if (!reference.isEmpty()) {
                trace(QStringLiteral("SendToReference=") + reference);
                if (db)
                    location = db->GetSendToLocation(ql::vbRoundToInt(ql::vbVal(reference)));
            } else {
                trace(QStringLiteral("SendToDescription=") + description);
                if (db)
                    location = db->GetSendToLocationByDescription(description);
            }
            if (!location) {
                services::msgBox(QStringLiteral("The Send-To Location '") +
                                     (reference.isEmpty() ? description : reference) +
                                     QStringLiteral("' could not be found"),
                                 services::vbExclamation);
                return exitWith(QStringLiteral("Send-To Location not found"));
            }
            // The send window opens without blocking; the list goes on.
            PromptToSendCart(HDReference, location);
        } else if (!line.name.isEmpty()) {
            services::msgBox(QStringLiteral("The Task '") + line.name + QStringLiteral("' is not a valid Task"),
                             services::vbExclamation);
        }
    }
    trace(QStringLiteral("Finish ") + kRoutine, qlGeneral::tiOutdent);
    return true;
}

} // namespace desk
