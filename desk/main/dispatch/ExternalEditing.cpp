#include "ExternalEditing.h"

#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"

#include "audiostore/HDItem.h"
#include "audiostore/Players.h"
#include "audiostore/RunAudioSettings.h"
#include "services/Interaction.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <cmath>

namespace desk::ExternalEditing {

namespace {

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

} // namespace

EditorChoice ChooseEditor(audiostore::RunAudioSettings *settings)
{
    const QString set = settings ? settings->ExternalEditor() : QString();
    if (set.isEmpty()) {
        const QString found = settings ? settings->FindExternalEditor() : QString();
        if (found.isEmpty())
            return EditorChoice::NoneFound;
        if (!offerFoundEditor(*settings, found,
                              QStringLiteral("You have not specified an Audio Editor, however the following editor "
                                             "has been found on this computer:")))
            return EditorChoice::Declined;
    } else if (!QFileInfo(set).isFile()) {
        const QString found = settings->FindExternalEditor();
        if (!found.isEmpty())
            offerFoundEditor(*settings, found,
                             QStringLiteral("The Audio Editor you have chosen could not be found, however the "
                                            "following editor has been found on this computer:"));
    }
    return settings && !settings->ExternalEditor().isEmpty() ? EditorChoice::Chosen : EditorChoice::Declined;
}

void UnloadFromPlayers(const QString &cart)
{
    const auto players = AudioPlayer_FN::Players();
    if (!players)
        return;
    for (int16_t n = 1; n <= players->Count(); ++n)
        if (audiostore::Player *player = players->Item(n); player && player->HoldsCart(cart))
            player->Close();
}

void RunAndWait(const QString &program, const QString &file, QWidget *given)
{
    // The events run while the program edits; the window may go meanwhile.
    const QPointer<QWidget> window(given);
    if (window)
        window->setEnabled(false);
    QProcess process;
    process.setProgram(program);
    process.setArguments({file});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // A loop of our own, since a nested exec() returns at once once the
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
    if (window)
        window->setEnabled(true);
}

bool ExtroWithinEnd(float extro, float end)
{
    // Counted in whole milliseconds so the single-precision times do not
    // decide by their last bit.
    const double extroMs = double(std::llround(double(extro) * 1000.0));
    return extroMs - 1.0 < double(end) * 1000.0;
}

void CopyFileDetails(const audiostore::HDItem &from, audiostore::HDItem &to, bool withIntroMid)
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
        if (withIntroMid && from.IntroMid(entry) > 0)
            to.setIntroMid(from.IntroMid(entry), entry);
        if (from.IntroEnd(entry) > 0)
            to.setIntroEnd(from.IntroEnd(entry), entry);
        if (from.Extro(entry) > 0 && ExtroWithinEnd(from.Extro(entry), from.AudioEnd(1)))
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

} // namespace desk::ExternalEditing
