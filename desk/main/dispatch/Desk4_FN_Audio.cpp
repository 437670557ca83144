// Audio item windows, the audio editor (built-in or external) and new carts.
#include "Desk4_FN.h"
#include "DispatcherState.h"
#include "ItemWindows.h"
#include "startup/NewsProgram.h"
#include "run/ProgramObjects.h"

#include "editors/AudioEditor_FN.h"
#include "interfaces/IfrmAudio.h"
#include "interfaces/IfrmVelourEdit.h"
#include "interfaces/WindowKinds.h"

#include "carts/AudioManipulation_FN.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "vb/VbMath.h"

#include "audiostore/IAudioCallback.h"
#include "directory/DirectoryUser.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/items/cNewsAudio.h"

#include <typeinfo>

namespace desk::Desk4_FN {

namespace {
// The user's preference read as a 16-bit whole number.
int16_t userDefaultCategory(const char *name, int16_t fallback)
{
    const auto user = loggedOnUser();
    if (!user)
        return fallback;
    const double value = ql::vbVal(user->Preferences().GetValue(QString::fromLatin1(name), fallback).toString());
    return int16_t(std::clamp(ql::vbRoundToInt(value), -32768, 32767));
}

bool AlwaysUseExternalEditor()
{
    const auto user = loggedOnUser();
    return user && user->Preferences().GetValue(QStringLiteral("AudioAlwaysUseExternalEditor"), false).toBool();
}
} // namespace

int16_t audioDefaultCategory()
{
    return userDefaultCategory("AudioDefaultCategory", 100);
}
int16_t bulletinDefaultCategory()
{
    return userDefaultCategory("BulletinDefaultCategory", 1);
}

Form *OpenAudio(const std::shared_ptr<newscore::cNewsAudio> &audio)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenAudio");
    if (!audio) {
        trace.exit(QStringLiteral("No NewsAudio Object"));
        return nullptr;
    }
    qlGeneral::WriteTrace(QStringLiteral("NewsAudio Reference ") + QString::number(audio->Reference()),
                          qlGeneral::kTraceEntryLevel);
    Form *window = ItemWindows::Create(WindowKinds::frmAudio, QStringLiteral("The audio item window"));
    if (!window)
        return nullptr;
    ItemWindows::SetNormal(*window);
    PositionNewWindow(window);
    dynamic_cast<IfrmAudio &>(*window).setNewsAudio(audio);
    ItemWindows::Show(*window);
    return window;
}

Form *OpenAudioEditor(audiostore::IAudioCallback *callbackForm, const QString &cart)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenAudioEditor");
    qlGeneral::WriteTrace(QStringLiteral("Audio HD Reference ") + cart, qlGeneral::kTraceEntryLevel);
    if (callbackForm)
        qlGeneral::WriteTrace(QStringLiteral("Callback Form=") + QString::fromLatin1(typeid(*callbackForm).name()),
                              qlGeneral::kTraceEntryLevel);
    if (AlwaysUseExternalEditor()) {
        qlGeneral::WriteTrace(QStringLiteral("Edit Externally"), qlGeneral::kTraceEntryLevel);
        if (EditAudioExternally(cart) && callbackForm) {
            // The window refreshes what it shows of the cart.
            QString edited = cart;
            QString none;
            bool cancel = false;
            callbackForm->Callback(audiostore::kEventCartSaved, edited, none, 0, cancel);
        }
        return nullptr;
    }
    return AudioEditor_FN::EditHDItem(callbackForm, cart, 0);
}

Form *NewAudio(audiostore::IAudioCallback *callbackForm, int16_t category, QString &cart)
{
    // Nobody logged on may create nothing that rights govern.
    if (!MayWriteNews(newscore::GuardedWrite::NewAudio))
        return nullptr;
    if (cart.isEmpty())
        cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (cart.isEmpty())
        return nullptr;
    Form *editor = OpenAudioEditor(callbackForm, cart);
    auto *velour = dynamic_cast<IfrmVelourEdit *>(editor);
    if (!velour)
        return nullptr;
    if (category == -1)
        category = audioDefaultCategory();
    velour->SetContentType(18, category);
    velour->ClearEdits();
    return editor;
}

bool ImportFileAsNewAudio(QString &cart, int16_t category, const QString &fileName, zipfile::ZipReader *unzipper,
                          bool replaceAudio)
{
    if (category == 0)
        category = audioDefaultCategory();
    return AudioManipulation_FN::ImportFileIntoCart(
               cart, fileName, {}, unzipper, true, AudioManipulation_FN::NewAudioItemData(category), replaceAudio) != 0;
}

} // namespace desk::Desk4_FN
