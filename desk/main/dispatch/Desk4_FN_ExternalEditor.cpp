// Editing a cart's audio in the person's own audio editor program.
#include "Desk4_FN.h"

#include "frmMain/frmMain.h"

#include "carts/AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

#include "audiostore/CartFileDetails.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/Players.h"
#include "audiostore/RunAudioSettings.h"
#include "services/Interaction.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cmath>

namespace desk::Desk4_FN {

namespace {

// A file of more than this many bytes holds what the editor saved.
constexpr qint64 kEditedFileBytes = 100;
// Empties a cart without the store's delete events.
constexpr int32_t kQuietDeleteFlags = -32768;
// The run time's "Path/File access error".
constexpr int32_t kPathFileAccessError = 75;

bool offerFoundEditor(audiostore::RunAudioSettings &settings, const QString &found, const QString &opening)
{
    const int answer =
        services::msgBox(opening + QStringLiteral("\n\n") + found + QStringLiteral("\n\nDo you want to use it?"),
                         services::vbYesNo | services::vbQuestion);
    if (answer != services::vbYes)
        return false;
    settings.setExternalEditor(found);
    settings.SaveProfile(programObjects().CurrentProfile);
    return true;
}

// The editor program to run; "" (after its message, when there is one) when
// there is none. False when the procedure ends here.
bool chooseEditor(audiostore::RunAudioSettings *settings, qlGeneral::TraceScope &trace)
{
    const QString set = settings ? settings->ExternalEditor() : QString();
    if (set.isEmpty()) {
        const QString found = settings ? settings->FindExternalEditor() : QString();
        if (found.isEmpty()) {
            services::msgBox(QStringLiteral("You have not specified an Audio Editor in the Audio Settings window!"),
                             services::vbExclamation);
            trace.exit(QStringLiteral("No External Editor"));
            return false;
        }
        offerFoundEditor(*settings, found,
                         QStringLiteral("You have not specified an Audio Editor, however the following editor has "
                                        "been found on this computer:"));
    } else if (!QFileInfo(set).isFile()) {
        const QString found = settings->FindExternalEditor();
        if (!found.isEmpty())
            offerFoundEditor(*settings, found,
                             QStringLiteral("The Audio Editor you have chosen could not be found, however the "
                                            "following editor has been found on this computer:"));
    }
    if (!settings || settings->ExternalEditor().isEmpty()) {
        trace.exit(QStringLiteral("Still no External Editor"));
        return false;
    }
    return true;
}

void unloadFromPlayers(const QString &cart)
{
    const auto players = AudioPlayer_FN::Players();
    if (!players)
        return;
    for (int16_t n = 1; n <= players->Count(); ++n)
        if (audiostore::Player *player = players->Item(n); player && player->HoldsCart(cart))
            player->Close();
}

// Runs the program with the file as its only argument and waits for it to
// end, however long the person edits, with the main window taking no input.
void runAndWait(const QString &program, const QString &file)
{
    frmMain *main = MainWindow();
    if (main)
        main->setEnabled(false);
    QProcess process;
    process.setProgram(program);
    process.setArguments({file});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Events are handled while it runs (the windows repaint, timers run);
    // a loop of our own, since a nested exec() returns at once once the
    // application has been asked to quit.
    bool running = true;
    QObject::connect(&process, &QProcess::finished, [&running] { running = false; });
    QObject::connect(&process, &QProcess::errorOccurred, [&running](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            running = false;
    });
    process.start();
    QEventLoop loop;
    while (running && process.state() != QProcess::NotRunning)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (process.error() == QProcess::FailedToStart)
        qlGeneral::WriteTrace(QStringLiteral("External Editor could not be started: ") + process.errorString());
    else
        qlGeneral::WriteTrace(QStringLiteral("External Editor ended: ") + QString::number(process.exitCode()));
    if (main)
        main->setEnabled(true);
}

// An extro is taken while it lies no more than a rounding step (1 ms)
// before the end of entry 1's audio; counted in whole milliseconds so the
// single-precision times do not decide by their last bit.
bool extroWithinEnd(float extro, float end)
{
    const double extroMs = double(std::llround(double(extro) * 1000.0));
    return extroMs - 1.0 < double(end) * 1000.0;
}

void copyFileDetails(const audiostore::HDItem &from, audiostore::HDItem &to)
{
    to.setLength(from.Length());
    if (!from.Title().isEmpty())
        to.setTitle(from.Title());
    for (int entry = 1; entry <= 3; ++entry) {
        if (!from.Artist(entry).isEmpty())
            to.setArtist(from.Artist(entry), entry);
        if (!from.Description(entry).isEmpty())
            to.setDescription(from.Description(entry), entry);
        to.setAudioEnd(from.AudioEnd(entry), entry);
        to.setAudioStart(from.AudioStart(entry), entry);
        if (from.IntroStart(entry) > 0)
            to.setIntroStart(from.IntroStart(entry), entry);
        if (from.IntroEnd(entry) > 0)
            to.setIntroEnd(from.IntroEnd(entry), entry);
        if (from.Extro(entry) > 0 && extroWithinEnd(from.Extro(entry), from.AudioEnd(1)))
            to.setExtro(from.Extro(entry), entry);
        if (from.HookStart(entry) > 0)
            to.setHookStart(from.HookStart(entry), entry);
        if (from.HookEnd(entry) > 0)
            to.setHookEnd(from.HookEnd(entry), entry);
    }
    if (from.LoopStart() > 0)
        to.setLoopStart(from.LoopStart());
    if (from.LoopEnd() > 0)
        to.setLoopEnd(from.LoopEnd());
}

} // namespace

bool EditAudioExternally(const QString &cart)
{
    qlGeneral::TraceScope trace("Desk4_FN", "EditAudioExternally");
    if (!AudioManipulation_FN::CanEditCart(cart, true)) {
        trace.exit(QStringLiteral("Can't edit HD Item"));
        return false;
    }
    const auto settings = programObjects().AudioSettings;
    if (!chooseEditor(settings.get(), trace))
        return false;

    unloadFromPlayers(cart);

    const auto store = programObjects().DuzoRazAudio;
    const std::shared_ptr<audiofile::AudioFormat> format = settings->DefaultAudioFormat();
    QString file;
    if (store) {
        file = store->AudioFileOf(cart);
        if (file.isEmpty())
            file = store->GetCartFileName(cart, format->Type());
    }
    const bool hadFile = !file.isEmpty() && QFileInfo(file).isFile();
    if (!file.isEmpty() && (!hadFile || QFileInfo(file).size() <= 0))
        MultimediaNCTAdditions::OpenRecordingFile(file, format.get(), false);

    runAndWait(settings->ExternalEditor(), file);

    const QFileInfo edited(file);
    const qint64 length = !file.isEmpty() && edited.isFile() ? edited.size() : 0;
    if (length > kEditedFileBytes && store) {
        if (!hadFile) {
            QString importCart = cart;
            ImportFileAsNewAudio(importCart, 0, file, nullptr);
        } else if (const auto item = store->GetHDItem(cart)) {
            audiostore::HDItem details;
            if (audiostore::ReadCartFileDetails(file, details)) {
                copyFileDetails(details, *item);
                store->SaveHDItem(cart, *item, -1);
            }
        }
    } else {
        if (!file.isEmpty() && QFileInfo::exists(file) && !QFile::remove(file))
            qlGeneral::ErrorMessage(QStringLiteral("removing the file template from Cart : ") + cart,
                                    kPathFileAccessError, false);
        if (!hadFile && store)
            store->DeleteHDItem(cart, kQuietDeleteFlags);
    }
    return true;
}

} // namespace desk::Desk4_FN
