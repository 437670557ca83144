#include "frmPlayers.h"

#include "AudioManipulation_FN.h"
#include "Hardware3_FN.h"
#include "frmListPlayerList.h"
#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "startup/Desk4_Common_API.h"

#include "errors/ErrorReporting.h"
#include "newscore/controls/DragText.h"
#include "vb/VirtualKeys.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/PlayLog.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "miniplayer/PlayerRowLayout.h"
#include "miniplayer/uMiniPlayer.h"
#include "playout/CartPlayer.h"
#include "playout/PlayoutCodes.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <cmath>

namespace desk {

namespace {

// The studio lines of a cart player are bound through this item key.
constexpr int16_t kPlayerItemKey = 4;
// The player line functions.
constexpr int16_t kLinePlaying = 0;
constexpr int16_t kLineReady = 1;
constexpr int16_t kLineIntro = 2;
constexpr int16_t kLineExtro = 3;
constexpr int16_t kLineReadyWarning = 4;
constexpr int16_t kLinePlayingWarning = 5;
// A player of this mode is never shown on demand.
constexpr int32_t kNeverOnDemandMode = 56;
// Fades start this long after the current position.
constexpr float kFadeDelay = 0.1f;

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// The cart drag text a drop carries, or nothing.
std::optional<newscore::DragTextReader> cartDragOf(const QMimeData *data)
{
    const std::optional<QString> text = newscore::dragTextOf(data);
    if (!text)
        return std::nullopt;
    newscore::DragTextReader reader(*text);
    if (reader.tag().compare(newscore::kCartDragTag, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return reader;
}

bool userFlag(const std::shared_ptr<directory::DirectoryUser> &user, const char *name)
{
    return user && user->AudioWallPreferences().GetPreference(QString::fromLatin1(name), false).toBool();
}

float userStopFade(const std::shared_ptr<directory::DirectoryUser> &user)
{
    return user ? user->AudioWallPreferences().GetPreference(QStringLiteral("StopFadeSeconds"), 0).toFloat() : 0.0f;
}

} // namespace

frmPlayers::frmPlayers(QWidget *owner) : QWidget(owner, Qt::Window), Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmPlayers"));
    setWindowTitle(QStringLiteral("Players"));
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    // Loading.
    clsEvPlayers = AudioPlayer_FN::Players();
    if (clsEvPlayers) {
        connect(clsEvPlayers.get(), &audiostore::Players::PlayerEvent, this,
                [this](int16_t player, int32_t code, const QString &cart, double value1, double value2,
                       const QString &text1, const QString &text2) {
                    QString first = text1;
                    QString second = text2;
                    clsEvPlayers_PlayerEvent(player, code, cart, value1, value2, first, second);
                });
        connect(
            clsEvPlayers.get(), &audiostore::Players::CheckPlayerKeyCommand, this,
            [this](int16_t player, int32_t command, bool &cancel) {
                bool allow = !cancel;
                clsEvPlayers_CheckPlayerKeyCommand(player, command, allow);
                cancel = !allow;
            },
            Qt::DirectConnection);
    }
    const int16_t count = clsEvPlayers ? clsEvPlayers->Count() : 0;
    for (int16_t n = 1; n <= count; ++n) {
        auto *mini = new controls::uMiniPlayer(this);
        mini->setObjectName(QStringLiteral("ctlPlayer%1").arg(n));
        ctlPlayer << mini;
        connect(mini, &controls::uMiniPlayer::PlayRequest, this, [this, n](bool &c) { ctlPlayer_PlayRequest(n, c); });
        connect(mini, &controls::uMiniPlayer::CueRequest, this, [this, n](bool &c) { ctlPlayer_CueRequest(n, c); });
        connect(mini, &controls::uMiniPlayer::PauseRequest, this, [this, n](bool &c) { ctlPlayer_PauseRequest(n, c); });
        connect(mini, &controls::uMiniPlayer::StopRequest, this, [this, n](bool &c) { ctlPlayer_StopRequest(n, c); });
        connect(mini, &controls::uMiniPlayer::Clicked, this, [this, n] { ctlPlayer_Clicked(n); });
        connect(mini, &controls::uMiniPlayer::OLEDragOver, this,
                [this, n](const QMimeData *data, int &effect) { ctlPlayer_OLEDragOver(n, data, effect); });
        connect(mini, &controls::uMiniPlayer::OLEDragDrop, this,
                [this, n](const QMimeData *data, int &effect) { ctlPlayer_OLEDragDrop(n, data, effect); });
        // The engine's player pauses; the control's default cannot.
        mini->setCommandHandler([this, n](int32_t command) {
            playout::CartPlayer *player = cartPlayer(n);
            if (!player)
                return false;
            switch (command) {
            case playout::kCommandPlay:
                return player->Play(nullptr, -1);
            case playout::kCommandCue:
                return player->Cue(nullptr, -1);
            case playout::kCommandPause:
                return player->Pause();
            case playout::kCommandStop:
                return player->Stop(0.0f);
            default:
                return false;
            }
        });
        mini->setPlayer(clsEvPlayers->Item(n));
        mini->show();
        // Each player's list floats over its mini player, hidden until the
        // list has something to show.
        auto *list = new frmListPlayerList(this);
        list->setMiniPlayer(mini);
        if (playout::CartPlayer *player = cartPlayer(n))
            list->setcListPlayer(player->ListPlayer());
        m_listWindows << list;
    }
    UpdateSettings();
}

frmPlayers::~frmPlayers() = default;

frmListPlayerList *frmPlayers::ListWindow(int n) const
{
    return n >= 1 && n <= m_listWindows.size() ? m_listWindows[n - 1].data() : nullptr;
}

void frmPlayers::setBackColor(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void frmPlayers::UpdateSettings()
{
    PositionCartPlayers();
}

playout::CartPlayer *frmPlayers::cartPlayer(int16_t n) const
{
    if (!clsEvPlayers || n < 1 || n > clsEvPlayers->Count())
        return nullptr;
    return dynamic_cast<playout::CartPlayer *>(clsEvPlayers->Item(n));
}

bool frmPlayers::minimised() const
{
    const frmMain *main = MainWindow();
    return isMinimized() || (main && main->isMinimized());
}

void frmPlayers::PositionCartPlayers()
{
    if (!clsEvPlayers)
        return;
    const std::shared_ptr<audiostore::RunAudioSettings> settings = programObjects().AudioSettings;
    controls::PlayerRowInput input;
    input.displayedCount = settings ? settings->DisplayedPlayerCount() : clsEvPlayers->Count();
    input.playerCount = int(ctlPlayer.size());
    input.minimised = minimised();
    input.innerWidth = int(std::lround(width() * 1440.0 / (logicalDpiX() > 0 ? logicalDpiX() : 96)));
    input.shown = [&settings](int p) {
        return !settings || settings->PlayerAlwaysShown(int16_t(p)) || settings->PlayerShownOnDemand(int16_t(p));
    };
    const std::optional<std::vector<controls::PlayerSlot>> row = controls::LayoutPlayerRow(input);
    if (!row)
        return;
    for (int i = 0; i < int(row->size()); ++i) {
        controls::uMiniPlayer *mini = ctlPlayer[i];
        const controls::PlayerSlot &slot = (*row)[size_t(i)];
        if (slot.visible) {
            mini->setGeometry(ql::twips(this, slot.left), ql::twips(this, slot.top), ql::twips(this, slot.width),
                              mini->height());
            mini->show();
        } else {
            mini->hide();
        }
    }
}

void frmPlayers::focusCurrentWindow()
{
    frmMain *main = MainWindow();
    QWidget *current = main ? main->CurrentWindow.data() : nullptr;
    if (!current)
        return;
    current->activateWindow();
    current->setFocus(Qt::OtherFocusReason);
}

// --- Requests of the mini players ------------------------------------------------

void frmPlayers::ctlPlayer_PlayRequest(int16_t Index, bool &Cancel)
{
    int32_t command = playout::kCommandPlay;
    if (Desk4_Common_API::IsPlayerCommandBlocked(Index, command))
        Cancel = true;
    focusCurrentWindow();
}

void frmPlayers::ctlPlayer_CueRequest(int16_t Index, bool &Cancel)
{
    int32_t command = playout::kCommandCue;
    if (Desk4_Common_API::IsPlayerCommandBlocked(Index, command))
        Cancel = true;
    focusCurrentWindow();
}

void frmPlayers::ctlPlayer_PauseRequest(int16_t Index, bool &Cancel)
{
    int32_t command = playout::kCommandPause;
    if (Desk4_Common_API::IsPlayerCommandBlocked(Index, command))
        Cancel = true;
    focusCurrentWindow();
}

void frmPlayers::ctlPlayer_StopRequest(int16_t Index, bool &Cancel)
{
    playout::CartPlayer *player = cartPlayer(Index);
    const bool playing = player && player->Status() == playout::kStatePlaying;
    bool allowed = playing ? AudioManipulation_FN::GetPlayerStopPolicy() : true;
    int32_t command = playout::kCommandStop;
    if (!allowed || Desk4_Common_API::IsPlayerCommandBlocked(Index, command)) {
        Cancel = true;
        focusCurrentWindow();
        return;
    }
    const std::shared_ptr<directory::DirectoryUser> user = loggedOnUser();
    const bool useFade = userFlag(user, "FadeOnStopButton");
    const float fade = userStopFade(user);
    // A second press while the fade runs stops at once.
    if (player && !player->IsFading() && playing && useFade) {
        Cancel = true;
        player->Fade(float(player->Position()) + kFadeDelay, fade, playout::kFadeOutAndStop);
    }
    focusCurrentWindow();
}

void frmPlayers::ctlPlayer_Clicked(int16_t)
{
    focusCurrentWindow();
}

void frmPlayers::ctlPlayer_OLEDragOver(int16_t, const QMimeData *Data, int &Effect)
{
    Effect = 0;
    const std::optional<newscore::DragTextReader> drag = cartDragOf(Data);
    if (drag && drag->valueEx(QStringLiteral("Reference")).trimmed().toDouble() > 0)
        Effect = 1;
}

void frmPlayers::ctlPlayer_OLEDragDrop(int16_t Index, const QMimeData *Data, int &Effect)
{
    Effect = 0;
    const std::optional<newscore::DragTextReader> drag = cartDragOf(Data);
    if (!drag)
        return;
    const QString cart = drag->valueEx(QStringLiteral("Reference")).trimmed();
    const std::shared_ptr<audiostore::DuzoRazAudio> store = programObjects().DuzoRazAudio;
    if (cart.isEmpty() || !store)
        return;
    const std::shared_ptr<audiostore::HDItem> item = store->GetHDItem(cart);
    if (!item)
        return;
    Effect = 1;
    playout::CartPlayer *player = cartPlayer(Index);
    if (!player)
        return;
    const bool playing = player->Status() == playout::kStatePlaying;
    if (item->Length() == 0.0f) {
        const std::shared_ptr<audiostore::HDItemList> list = store->GetPlayList(*item);
        if (!list)
            return;
        player->Stop(0.0f);
        player->LoadList(*list);
        player->Cue(nullptr, -1);
        if (playing)
            player->Play(nullptr, -1);
    } else {
        const std::shared_ptr<audiostore::RunAudioSettings> settings = programObjects().AudioSettings;
        const int16_t volume = settings ? settings->DefaultPlayerVolume() : int16_t(-1);
        const bool ok = playing ? player->Play(item.get(), volume) : player->Cue(item.get(), volume);
        // No station log reference comes with a drop.
        if (ok)
            player->setLogReference(0);
    }
    if (Index >= 1 && Index <= ctlPlayer.size())
        ctlPlayer[Index - 1]->Refresh();
}

// --- The engine's events ---------------------------------------------------------------

void frmPlayers::setLine(int16_t player, int16_t function, int32_t state)
{
    Hardware3_FN::SetHardwareItem(kPlayerItemKey, state, player, function, Hardware3_FN::kAnyParameter,
                                  Hardware3_FN::kAnyParameter, false);
}

void frmPlayers::clsEvPlayers_PlayerEvent(int16_t PlayerReference, int32_t EventReference, const QString &,
                                          double &sValue1, double &sValue2, QString &strValue1, QString &)
{
    playout::CartPlayer *player = cartPlayer(PlayerReference);
    if (!player)
        return;
    if (PlayerReference <= ctlPlayer.size())
        ctlPlayer[PlayerReference - 1]->PlayerEvent(EventReference, sValue1);
    const int16_t p = PlayerReference;
    const auto inExtro = [player] { return player->PositionZone() > 19; };
    const bool playing = player->Status() == playout::kStatePlaying;
    switch (EventReference) {
    case playout::kEventStarted:
        setLine(p, kLinePlaying, 1);
        setLine(p, kLinePlayingWarning, inExtro() ? 2 : 1);
        setLine(p, kLineReady, 0);
        setLine(p, kLineReadyWarning, inExtro() ? 2 : 0);
        break;
    case playout::kEventPaused:
        setLine(p, kLinePlaying, 0);
        setLine(p, kLinePlayingWarning, inExtro() ? 2 : 0);
        setLine(p, kLineReady, 1);
        setLine(p, kLineReadyWarning, inExtro() ? 2 : 1);
        break;
    case playout::kEventCued:
        setLine(p, kLinePlaying, 0);
        setLine(p, kLinePlayingWarning, 0);
        setLine(p, kLineReady, 1);
        setLine(p, kLineReadyWarning, 1);
        setLine(p, kLineIntro, player->PositionZone() < 11 ? 1 : 0);
        setLine(p, kLineExtro, inExtro() ? 1 : 0);
        break;
    case playout::kEventLoadedEmpty:
    case playout::kEventClosed:
        if (EventReference == playout::kEventClosed)
            logClosedItem(*player);
        for (int16_t f : {kLinePlaying, kLinePlayingWarning, kLineReady, kLineReadyWarning, kLineIntro, kLineExtro})
            setLine(p, f, 0);
        if (EventReference == playout::kEventClosed) {
            const std::shared_ptr<audiostore::RunAudioSettings> settings = programObjects().AudioSettings;
            if (settings && !settings->PlayerAlwaysShown(p) && settings->PlayerShownOnDemand(p)) {
                settings->setPlayerShownOnDemand(p, false);
                PositionCartPlayers();
            }
        }
        break;
    case playout::kEventIntroStart:
    case playout::kEventIntroEnd:
        setLine(p, kLineReadyWarning, playing ? 0 : 1);
        setLine(p, kLinePlayingWarning, playing ? 1 : 0);
        setLine(p, kLineIntro, EventReference == playout::kEventIntroStart ? 1 : 0);
        setLine(p, kLineExtro, 0);
        timingPointAction(*player, EventReference);
        break;
    case playout::kEventHookStart:
        timingPointAction(*player, EventReference);
        break;
    case playout::kEventHookEnd:
        if (player->StopAtHookEnd())
            player->Stop(0.0f);
        timingPointAction(*player, EventReference);
        break;
    case playout::kEventExtro:
        setLine(p, kLinePlayingWarning, 2);
        setLine(p, kLineReadyWarning, 2);
        setLine(p, kLineIntro, 0);
        setLine(p, kLineExtro, 1);
        timingPointAction(*player, EventReference);
        break;
    case 91:
        player->Stop(0.0f);
        break;
    case playout::kEventAudioEnd:
        if (sValue1 == playout::kAudioEndCloses)
            player->Stop(0.0f);
        break;
    case playout::kEventShowRequest:
    case playout::kEventHideRequest:
        showOnDemand(p, EventReference);
        break;
    case playout::kEventListEntryToLog:
        logListEntry(*player);
        break;
    case playout::kEventError:
        playerError(*player, sValue1, sValue2, strValue1);
        break;
    default:
        break;
    }
}

void frmPlayers::timingPointAction(playout::CartPlayer &player, int32_t EventReference)
{
    const std::shared_ptr<audiostore::HDItem> item = player.CurrentItem();
    if (!item)
        return;
    audiostore::ActionPoint point;
    switch (EventReference) {
    case playout::kEventIntroStart:
        point = audiostore::ActionPoint::IntroStart;
        break;
    case playout::kEventIntroEnd:
        point = audiostore::ActionPoint::IntroEnd;
        break;
    case playout::kEventHookStart:
        point = audiostore::ActionPoint::HookStart;
        break;
    case playout::kEventHookEnd:
        point = audiostore::ActionPoint::HookEnd;
        break;
    default:
        point = audiostore::ActionPoint::Extro;
        break;
    }
    const std::shared_ptr<audiostore::TimingPointAction> action = item->Action(point, 1);
    if (!action)
        return;
    Hardware3_FN::SetHardware(int16_t(action->HardwareLineNumber()), action->HardwareType());
}

void frmPlayers::logClosedItem(playout::CartPlayer &player)
{
    const std::shared_ptr<audiostore::DuzoRazGeneral> general = programObjects().DuzoRazGeneral;
    const std::shared_ptr<audiostore::PlayLog> log = general ? general->PlayLog() : nullptr;
    if (!log)
        return;
    audiostore::PlayLogEntry entry = player.LastLogEntry();
    if (entry.isEmpty())
        return;
    AudioPlayer_FN::FillPlayLogEntry(&entry);
    if (entry.Item && entry.Length > 0 && !entry.Item->Reference().isEmpty())
        log->Write(entry);
}

void frmPlayers::logListEntry(playout::CartPlayer &player)
{
    const std::shared_ptr<audiostore::DuzoRazGeneral> general = programObjects().DuzoRazGeneral;
    const std::shared_ptr<audiostore::PlayLog> log = general ? general->PlayLog() : nullptr;
    if (!log)
        return;
    audiostore::PlayLogEntry entry = player.ListPlayer()->LastLogEntry();
    if (entry.isEmpty())
        return;
    AudioPlayer_FN::FillPlayLogEntry(&entry);
    if (player.MarkListPlays())
        entry.Flags |= playout::kPlayLogFromList;
    log->Write(entry);
}

void frmPlayers::showOnDemand(int16_t p, int32_t EventReference)
{
    const std::shared_ptr<audiostore::RunAudioSettings> settings = programObjects().AudioSettings;
    playout::CartPlayer *player = cartPlayer(p);
    if (!settings || !player || settings->PlayerAlwaysShown(p))
        return;
    const bool wanted = player->PlayerMode() != kNeverOnDemandMode && EventReference == playout::kEventShowRequest;
    if (settings->PlayerShownOnDemand(p) == wanted)
        return;
    settings->setPlayerShownOnDemand(p, wanted);
    PositionCartPlayers();
}

void frmPlayers::playerError(playout::CartPlayer &player, double sValue1, double sValue2, const QString &strValue1)
{
    // Traced only: a player error never interrupts the studio with a box.
    qlGeneral::ErrorMessage(QStringLiteral("with VelourStream and the error values were returned as %1,%2")
                         .arg(QString::number(sValue1, 'g', 10), QString::number(sValue2, 'g', 10)),
                     0, true);
    if (const std::shared_ptr<directory::Directory> directory = programObjects().Directory)
        directory->EventLog().WriteEntry(2, 255, QStringLiteral("VelourStream Error"), strValue1, 0, 0);
    if (player.Status() != playout::kStateClosed)
        player.Stop(0.0f);
    if (sValue1 > 0)
        player.Recover(true);
}

void frmPlayers::clsEvPlayers_CheckPlayerKeyCommand(int16_t PlayerReference, int32_t CommandReference,
                                                    bool &AllowCommand)
{
    int32_t command = CommandReference;
    AllowCommand = !Desk4_Common_API::IsPlayerCommandBlocked(PlayerReference, command);
    if (!AllowCommand || CommandReference != playout::kCommandStop)
        return;
    playout::CartPlayer *player = cartPlayer(PlayerReference);
    if (!player || player->Status() != playout::kStatePlaying)
        return;
    if (!AudioManipulation_FN::GetPlayerStopPolicy()) {
        AllowCommand = false;
        return;
    }
    const std::shared_ptr<directory::DirectoryUser> user = loggedOnUser();
    const float fade = userFlag(user, "FadeOnStopKey") ? userStopFade(user) : 0.0f;
    if (fade > 0) {
        AllowCommand = false;
        player->Fade(float(player->Position()) + kFadeDelay, fade, playout::kFadeOutAndStop);
    }
}

// --- Window --------------------------------------------------------------------------

void frmPlayers::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!minimised())
        PositionCartPlayers();
}

void frmPlayers::keyPressEvent(QKeyEvent *event)
{
    int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    if (keyCode != 0)
        keyCode = Desk4_FN::ProcessGlobalKey(keyCode, shiftOf(event->modifiers()), QString(), true, false);
    if (keyCode == 0)
        return;
    QWidget::keyPressEvent(event);
}

bool frmPlayers::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        focusCurrentWindow();
    return handled;
}

void frmPlayers::Form_QueryUnload(bool &, int)
{
    if (!clsEvPlayers)
        return;
    audiostore::Recorder *recorder = clsEvPlayers->Recorder();
    if (recorder && recorder->State() != audiostore::kRecorderIdle)
        recorder->Stop(audiostore::kRecorderStopKeep);
}

void frmPlayers::Form_Unload(bool &)
{
    if (m_originalParent) {
        setParent(m_originalParent, Qt::Window);
        m_originalParent = nullptr;
    }
    for (const QPointer<frmListPlayerList> &list : m_listWindows)
        if (list)
            list->Unload(vbFormCode);
    m_listWindows.clear();
    if (clsEvPlayers)
        disconnect(clsEvPlayers.get(), nullptr, this, nullptr);
    for (controls::uMiniPlayer *mini : ctlPlayer)
        mini->setPlayer(nullptr);
    clsEvPlayers.reset();
}

void RegisterPlayersPanel()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmPlayers),
                               [](QWidget *owner) -> Form * { return new frmPlayers(owner); });
}

} // namespace desk
