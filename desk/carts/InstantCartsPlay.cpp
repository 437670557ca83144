// Which player takes an instant cart of the current set.

#include "AudioManipulation_FN.h"
#include "InstantCartsFN.h"

#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/Players.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"

namespace InstantCartsFN {

namespace {

PlayInstantCartHandler &handler()
{
    static PlayInstantCartHandler h;
    return h;
}

QString sourceWord(int16_t source)
{
    switch (source) {
    case audiostore::psKey:
        return QStringLiteral("Key");
    case audiostore::psMouse:
        return QStringLiteral("Mouse");
    case audiostore::psCommand:
        return QStringLiteral("Command");
    case audiostore::psHardware:
        return QStringLiteral("HW");
    case audiostore::psInternal:
        return QStringLiteral("Int");
    default:
        return QStringLiteral("Unknown");
    }
}

void trace(const QString &line, int32_t indent = qlGeneral::tiNone)
{
    qlGeneral::WriteTrace(line, qlGeneral::kTraceStepLevel, indent);
}

int16_t finish(int16_t result)
{
    trace(QStringLiteral("Finish PlayInstantCart (Result=%1)").arg(result), qlGeneral::tiOutdent);
    return result;
}

bool toggleOn()
{
    const auto user = desk::loggedOnUser();
    return user && user->AudioWallPreferences().GetPreference(QStringLiteral("ToggleInstantCarts"), false).toBool();
}

} // namespace

void setPlayInstantCartHandler(PlayInstantCartHandler h)
{
    handler() = std::move(h);
}

int16_t PlayInstantCart(int16_t Index, bool &CueOnly, int16_t &Source)
{
    if (handler())
        return handler()(Index, CueOnly, Source);

    trace(QStringLiteral("Start PlayInstantCart %1,%2,%3")
              .arg(Index)
              .arg(CueOnly ? QStringLiteral("True") : QStringLiteral("False"), sourceWord(Source)),
          qlGeneral::tiIndent);
    if (Index < 1 || Index > kCartsPerSet) {
        trace(QStringLiteral("Exit PlayInstantCart as invalid Reference "), qlGeneral::tiOutdent);
        return 0;
    }
    const ICSetEntry &set = CurrentICSet();
    if (set.ICType == ICTypeNetwork) {
        trace(QStringLiteral("Finish PlayInstantCart (Split)"), qlGeneral::tiOutdent);
        return 0;
    }
    const QString reference = FieldText(set.Record.Carts[size_t(Index - 1)]);
    trace(QStringLiteral("HDRef=") + reference);

    if (reference.isEmpty()) {
        trace(QStringLiteral("Exit PlayInstantCart as the instant cart is empty"), qlGeneral::tiOutdent);
        return 0;
    }
    const std::shared_ptr<audiostore::Players> players = AudioPlayer_FN::Players();
    if (!players || players->Count() == 0) {
        trace(QStringLiteral("Exit PlayInstantCart as no player found"), qlGeneral::tiOutdent);
        // A person who pressed the cart hears why nothing plays.
        if (Source == audiostore::psKey || Source == audiostore::psMouse || Source == audiostore::psCommand)
            AudioPlayer_FN::ReportNoPlayers();
        return 0;
    }

    if (toggleOn()) {
        if (const int16_t n = players->PlayerHoldingCart(reference); n > 0) {
            if (audiostore::Player *player = players->Item(n)) {
                if (CueOnly) {
                    // A playing player cues only once stopped; it cues the cart it held.
                    const std::shared_ptr<audiostore::HDItem> held = player->HDItem();
                    if (player->State() == audiostore::kPlayerPlaying)
                        player->Stop();
                    player->Cue(held.get(), -1);
                }
                else if (player->State() == audiostore::kPlayerPlaying)
                    player->Stop();
                else
                    player->Play(nullptr, -1);
            }
            return finish(n);
        }
    }

    int16_t n = players->PlayerHoldingCart(reference);
    const auto &settings = desk::programObjects().AudioSettings;
    const int16_t first = settings ? settings->PlayerChoiceFirst() : int16_t(-1);
    const int16_t last = settings ? settings->PlayerChoiceLast() : int16_t(-1);
    if (n == 0)
        n = players->ChoosePlayer(audiostore::kPlayerClosed, first, last);
    trace(QStringLiteral("SelClosedPlayer=%1").arg(n));
    if (n == 0)
        n = players->ChoosePlayer(audiostore::kPlayerCued, first, last);
    trace(QStringLiteral("SelCuedPlayer=%1").arg(n));
    if (n == 0) {
        trace(QStringLiteral("Exit PlayInstantCart as no player found"), qlGeneral::tiOutdent);
        return 0;
    }

    const auto &store = desk::programObjects().DuzoRazAudio;
    const std::shared_ptr<audiostore::HDItem> item = store ? store->GetHDItem(reference) : nullptr;
    if (!item)
        return finish(0);
    int16_t result = CueOnly ? AudioManipulation_FN::QuickCueHDItemsListFromHDItem(*item, n)
                             : AudioManipulation_FN::QuickPlayHDItem(*item, n);
    if (result <= 0)
        result = players->PlayItem(n, *item, CueOnly, audiostore::PlaySource(Source)) ? n : int16_t(0);
    return finish(result);
}

} // namespace InstantCartsFN
