#include "AudioManipulation_FN.h"

#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "audiostore/Players.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoredCart.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

namespace AudioManipulation_FN {

namespace {

constexpr int32_t kStopAllowed = 0;
constexpr int32_t kStopForbidden = 1;
constexpr int32_t kStopPerUser = 255;

} // namespace

bool GetPlayerStopPolicy()
{
    const std::shared_ptr<audiostore::RunAudioSettings> settings = desk::programObjects().AudioSettings;
    if (!settings)
        return false;
    switch (settings->PlayerStopPolicy()) {
    case kStopAllowed:
        return true;
    case kStopForbidden:
        return false;
    case kStopPerUser: {
        const std::shared_ptr<directory::Directory> directory = desk::programObjects().Directory;
        const std::shared_ptr<directory::DirectoryUser> user = directory ? directory->CurrentUser() : nullptr;
        if (!user)
            return true;
        return !user->AudioWallPreferences().GetPreference(QStringLiteral("PlayerStopLock"), false).toBool();
    }
    default:
        return false;
    }
}

int16_t QuickCueHDItemsListFromHDItem(const audiostore::HDItem &item, int16_t PlayerNumber)
{
    qlGeneral::WriteTrace(QStringLiteral("QuickCueHDItemsListFromHDItem"), qlGeneral::kTraceStepLevel);
    const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
    const std::shared_ptr<audiostore::Players> players = AudioPlayer_FN::Players();
    if (!store || !players)
        return 0;
    bool flag = true;
    const std::shared_ptr<audiostore::HDItemList> list = store->GetPlayList(item, &flag);
    if (!list)
        return 0;
    const int16_t number = PlayerNumber == 0 ? players->ChoosePlayer(audiostore::kPlayerClosed, -1, -1) : PlayerNumber;
    audiostore::Player *player = players->Item(number);
    if (!player)
        return 0;
    player->Stop(0.0f);
    if (player->LoadList(*list) && player->Cue(nullptr, -1))
        return number;
    player->Stop(0.0f);
    return 0;
}

int16_t QuickPlayHDItem(const audiostore::HDItem &item, int16_t PlayerNumber)
{
    const int16_t number = QuickCueHDItemsListFromHDItem(item, PlayerNumber);
    if (number <= 0)
        return 0;
    const std::shared_ptr<audiostore::Players> players = AudioPlayer_FN::Players();
    audiostore::Player *player = players ? players->Item(number) : nullptr;
    return player && player->Play(nullptr, -1) ? number : 0;
}

void PlayStoredCart(const QString &Cart)
{
    const std::shared_ptr<audiostore::Players> players = AudioPlayer_FN::Players();
    const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
    if (!players || !store)
        return;
    if (const auto item = audiostore::GetStoredCart(store.get(), Cart))
        players->PlayHDItem(*item, 0, 0);
}

} // namespace AudioManipulation_FN
