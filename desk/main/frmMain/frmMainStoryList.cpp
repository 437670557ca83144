// The story list's requests. The list never opens, copies, deletes, prints,
// sends or plays anything itself: it raises a request and the main window
// does the work through the item-window dispatcher, the audio editor pool,
// the send window, the players, the news database and the audio store.
#include "frmMain.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/ItemWindows.h"
#include "forms/Forms.h"
#include "dispatch/CartBrowsing.h"
#include "editors/AudioEditor_FN.h"
#include "interfaces/IfrmStory.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "carts/AudioManipulation_FN.h"
#include "carts/CartCopy.h"

#include "trace/Trace.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "zip/ZipReader.h"

#include <functional>

namespace desk {

namespace {
using newscore::iNewsItem;

// Carries out what the story list asks for. ConnectStoryList ties the list's signals to the
// handlers; those that take an item sort it with kindOf or test it for null, then pass it to
// Desk4_FN, the audio editors, the news database or the audio store. Items arrive as references to
// shared pointers, so a handler can change the item or replace it for the list. Carts taken for an
// import or a copy must be released again when nothing was put in them. The list itself is
// remembered in m_storyList, which the delete handler uses for its refresh.
template <class Item> std::shared_ptr<Item> as(const std::shared_ptr<iNewsItem> &item)
{
    return std::dynamic_pointer_cast<Item>(item);
}

// The kind the handlers act on: stories, audio items and bulletins only.
newscore::enNewsItemType kindOf(const std::shared_ptr<iNewsItem> &item)
{
    if (!item)
        return newscore::nitUnknown;
    // The type the item reports and its actual class must agree; an item that reports nitAudio but
    // is no cNewsAudio gives nitUnknown. Handlers rely on this: once kindOf has named a kind, the
    // matching as<> cast cannot give null and is used unchecked.
    const auto type = item->ItemType();
    switch (type) {
    case newscore::nitStory:
        return as<newscore::cNewsStory>(item) ? type : newscore::nitUnknown;
    case newscore::nitAudio:
        return as<newscore::cNewsAudio>(item) ? type : newscore::nitUnknown;
    case newscore::nitBulletin:
        return as<newscore::cNewsBulletin>(item) ? type : newscore::nitUnknown;
    default:
        return newscore::nitUnknown;
    }
}
} // namespace

// Call this once for a list: the connections are not unique ones, so a second call would run each
// handler twice per signal. Several handlers write to their reference arguments, which reaches the
// list because sender and receiver share the GUI thread and the slots run before the signal
// returns.
void frmMain::ConnectStoryList(newscore::uStoryList *list)
{
    using newscore::uStoryList;
    if (!list)
        return;
    m_storyList = list;
    connect(list, &uStoryList::AddExistingItem, this, &frmMain::StoryList_AddExistingItem);
    connect(list, &uStoryList::ImportNewItem, this, &frmMain::StoryList_ImportNewItem);
    connect(list, &uStoryList::NewItem, this, &frmMain::StoryList_NewItem);
    connect(list, &uStoryList::OpenItem, this, &frmMain::StoryList_OpenItem);
    connect(list, &uStoryList::CopyItem, this, &frmMain::StoryList_CopyItem);
    connect(list, &uStoryList::PrintItem, this, &frmMain::StoryList_PrintItem);
    connect(list, &uStoryList::DeleteItem, this, &frmMain::StoryList_DeleteItem);
    connect(list, &uStoryList::SendItem, this, &frmMain::StoryList_SendItem);
    connect(list, &uStoryList::EditItem, this, &frmMain::StoryList_EditItem);
    connect(list, &uStoryList::JumpToHDRef, this, &frmMain::StoryList_JumpToHDRef);
    connect(list, &uStoryList::PlayHDRef, this, &frmMain::StoryList_PlayHDRef);
    connect(list, &uStoryList::CanAlterStory, this, &frmMain::StoryList_CanAlterStory);
    connect(list, &uStoryList::NewContentAvailable, this, &frmMain::StoryList_NewContentAvailable);
    connect(list, &uStoryList::StoryReadStatusChanged, this, &frmMain::StoryList_StoryReadStatusChanged);
    connect(list, &uStoryList::DatabaseReachable, this, &frmMain::StoryList_DatabaseReachable);
}

void frmMain::StoryList_DatabaseReachable(bool reachable)
{
    qlGeneral::WriteTrace(reachable ? QStringLiteral("The news database can be reached again")
                                    : QStringLiteral("The news database cannot be reached"));
    if (reachable)
        services::msgBox(QStringLiteral("The news database can be reached again. The story list is up to date."),
                         services::vbInformation);
    else
        services::msgBox(QStringLiteral("The news database cannot be reached at the moment. The story list keeps "
                                        "what it shows and is brought up to date when the database is back."),
                         services::vbExclamation);
}

// Turns the blank audio item from the list into one for a cart the person picks. Each early return
// leaves NewsItem as it came.
void frmMain::StoryList_AddExistingItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_AddExistingItem");
    if (kindOf(NewsItem) != newscore::nitAudio)
        return;
    if (!HasCartBrowser())
        return;
    QString cart;
    {
        // The main window takes no input while the person chooses a cart.
        setEnabled(false);
        // The destructor enables the window again however the block is left, by an exception too.
        // The block ends before the checks below, so their message boxes appear over a working
        // main window.
        struct Enable {
            frmMain &main;
            ~Enable()
            {
                main.setEnabled(true);
                main.activateWindow();
            }
        } enable{*this};
        QString start;
        cart = AudioManipulation_FN::BrowseForCart(start, 0);
    }
    if (cart.isEmpty())
        return;
    if (!AudioManipulation_FN::CanEditCart(cart, true))
        return;
    const auto &db = newsProgram().NewsDB;
    if (!db)
        return;
    // A reference other than 0 means the database already has an item for this cart, so no second
    // one is made. Any answer but No opens the existing cart in the audio editor.
    if (db->GetAudioReferenceByHDRef(cart) != 0) {
        const int answer =
            services::msgBox(QStringLiteral("Cart ") + cart +
                                 QStringLiteral(" is already in the database, would you like to edit it now?"),
                             services::vbYesNo | services::vbQuestion);
        if (answer != services::vbNo)
            Desk4_FN::OpenAudioEditor(nullptr, cart);
        return;
    }
    const auto audio = as<newscore::cNewsAudio>(NewsItem);
    audio->setHDReference(cart);
    // The store supplies the title. Without a store or a readable cart item, the audio item keeps
    // the title it came with.
    if (const auto &store = programObjects().DuzoRazAudio)
        if (const auto item = store->GetHDItem(cart, audiostore::kLoadForReading))
            audio->setTitle(item->Title());
    Desk4_FN::OpenAudio(audio);
    // The list reads the new audio item back from its argument.
    NewsItem = audio;
}

void frmMain::StoryList_ImportNewItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_ImportNewItem");
    if (kindOf(NewsItem) != newscore::nitAudio)
        return;
    // The cart number is taken before the file is chosen, so from here on a failed import has to
    // give it back.
    QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (cart.isEmpty())
        return;
    // The reader is held in a member for the length of this import only. Progress is connected
    // before the import starts, or its first reports would be lost.
    duZip = std::make_shared<zipfile::ZipReader>();
    ConnectUnzipProgress(*duZip);
    struct Clear {
        std::shared_ptr<zipfile::ZipReader> &zip;
        // Works on the member through a reference, so duZip is emptied on every way out, after the
        // editor call or the release below.
        ~Clear() { zip.reset(); }
    } clear{duZip};
    if (Desk4_FN::ImportFileAsNewAudio(cart, NewsItem->Category(), QString(), duZip.get())) {
        // The imported cart opens in the built-in editor pool, whatever the
        // person's choice of editor.
        AudioEditor_FN::EditHDItem(nullptr, cart, 0);
    } else if (const auto &store = programObjects().DuzoRazAudio) {
        // Nothing went in (a cancelled file choice too): the cart is free
        // again for this workstation and the others.
        store->ReleaseCart(cart);
    }
}

// A story or bulletin from the list opens in its own window; what an audio
// item does is the request's own.
void frmMain::openListItem(const std::shared_ptr<newscore::iNewsItem> &NewsItem, const std::function<void()> &openAudio)
{
    // openAudio is called at once and not stored, so the callers' lambdas may capture their
    // arguments by reference. A null item counts as unknown and never reaches openAudio, which
    // lets those lambdas use the item unchecked.
    switch (kindOf(NewsItem)) {
    case newscore::nitStory:
        Desk4_FN::OpenStory(as<newscore::cNewsStory>(NewsItem));
        break;
    case newscore::nitAudio:
        openAudio();
        break;
    case newscore::nitBulletin:
        Desk4_FN::OpenBulletinEditor(as<newscore::cNewsBulletin>(NewsItem));
        break;
    default:
        break;
    }
}

void frmMain::StoryList_NewItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_NewItem");
    openListItem(NewsItem, [&NewsItem] {
        QString cart;
        Desk4_FN::NewAudio(nullptr, NewsItem->Category(), cart);
    });
    // Only a null item skips the ticker; an item of a kind that opened nothing still refreshes it.
    if (NewsItem)
        UpdateStoryTicker();
}

void frmMain::StoryList_OpenItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_OpenItem");
    // Opening an audio item means opening its cart, by HDReference, in the audio editor.
    // StoryList_EditItem opens the database item itself instead.
    openListItem(NewsItem, [&NewsItem] {
        Desk4_FN::OpenAudioEditor(nullptr, as<newscore::cNewsAudio>(NewsItem)->HDReference());
    });
    if (NewsItem)
        UpdateStoryTicker();
}

void frmMain::StoryList_EditItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_EditItem");
    openListItem(NewsItem, [&NewsItem] { Desk4_FN::OpenAudio(as<newscore::cNewsAudio>(NewsItem)); });
}

// Makes the copy out of the very item passed in; no second object is created here. The new title,
// cleared reference and reset dates are in place before a window opens, so "Flood" shows as "Copy
// of Flood". Audio also needs its cart copied in the store.
void frmMain::StoryList_CopyItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_CopyItem");
    if (!NewsItem)
        return;
    // The copy is an unsaved item of its own until the person saves it.
    NewsItem->setTitle(QStringLiteral("Copy of ") + NewsItem->Title());
    NewsItem->ClearReference();
    NewsItem->ResetDates();
    switch (kindOf(NewsItem)) {
    case newscore::nitStory: {
        const auto story = as<newscore::cNewsStory>(NewsItem);
        // Without a database the story still opens, just without the default destinations.
        if (const auto &db = newsProgram().NewsDB)
            db->AddDefaultDestinationsToStory(story.get());
        Desk4_FN::OpenStory(story);
        break;
    }
    case newscore::nitBulletin:
        Desk4_FN::OpenBulletinEditor(as<newscore::cNewsBulletin>(NewsItem));
        break;
    case newscore::nitAudio: {
        // Nobody logged on has no right to create carts either.
        if (!MayWriteNews(newscore::GuardedWrite::NewAudio))
            return;
        // Taken after the rights check, so a refusal there has no cart to give back.
        const QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
        const auto &store = programObjects().DuzoRazAudio;
        if (cart.isEmpty() || !store)
            return;
        // Read after ClearReference, so the copy depends on that call leaving the item's cart
        // number alone.
        const QString source = as<newscore::cNewsAudio>(NewsItem)->HDReference();
        QString error;
        if (!AudioManipulation_FN::CopyCart(*store, source, cart, &error)) {
            // A failed copy gives the new cart back before the message box, so it is not held
            // while the person reads. The reason goes to both the trace and the message.
            store->ReleaseCart(cart);
            trace.exit(QStringLiteral("Copy failed: ") + error);
            services::msgBox(QStringLiteral("Cart ") + source + QStringLiteral(" could not be copied into cart ") +
                                 cart + QStringLiteral(": ") + error,
                             services::vbExclamation);
            return;
        }
        // What opens is the new cart, not the retitled news item.
        Desk4_FN::OpenAudioEditor(nullptr, cart);
        break;
    }
    default:
        break;
    }
}

void frmMain::StoryList_PrintItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    // Audio items, bulletins and null are passed over without a message.
    if (kindOf(NewsItem) == newscore::nitStory)
        PrintStoryObjectHTML(std::dynamic_pointer_cast<newscore::cNewsStory>(NewsItem), true);
}

// Asks, deletes by kind, then refreshes the list. The kind is settled first, so an unknown or null
// item never leads to a question, and NewsItem can be used unchecked afterwards.
void frmMain::StoryList_DeleteItem(std::shared_ptr<newscore::iNewsItem> &NewsItem)
{
    qlGeneral::TraceScope trace("frmMain", "StoryList_DeleteItem");
    const auto kind = kindOf(NewsItem);
    if (kind == newscore::nitUnknown)
        return;
    const int answer = services::msgBox(QStringLiteral("Are you sure you want to delete \"") + NewsItem->Title() +
                                            QStringLiteral("\"? "),
                                        services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    // Only a clear Yes deletes.
    if (answer != services::vbYes)
        return;
    const auto &db = newsProgram().NewsDB;
    if (!db)
        return;
    bool deleted = false;
    {
        // The busy pointer lasts to the end of this block, so it covers the refresh of the list as
        // well as the deletion.
        services::BusyPointer busy;
        const int32_t reference = NewsItem->Reference();
        switch (kind) {
        case newscore::nitStory:
            deleted = db->DeleteStory(reference, true, false);
            break;
        case newscore::nitAudio:
            deleted = db->DeleteAudio(reference, true, true, false);
            break;
        // Only bulletins get here: unknown items returned at the top, and stories and audio have
        // their own cases.
        default:
            deleted = db->DeleteBulletin(reference);
            break;
        }
        // A failed deletion is traced but not shown to the person, and the list is not refreshed.
        if (!deleted) {
            trace.exit(QStringLiteral("Not deleted"));
            return;
        }
        // sender() is the list that raised the signal. It is null when the handler is called
        // directly, and then the remembered list stands in; that one may be null too, hence the
        // second test.
        auto *list = qobject_cast<newscore::uStoryList *>(sender());
        if (!list)
            list = m_storyList.data();
        if (list)
            list->UpdateDisplay();
    }
}

void frmMain::StoryList_SendItem(std::shared_ptr<newscore::iNewsItem> &NewsItem,
                                 std::shared_ptr<newscore::cSendTo> &SendTo)
{
    // The kind is tested first, which makes the unchecked cast below sound. Without a SendTo
    // object nothing is sent.
    if (kindOf(NewsItem) == newscore::nitAudio && SendTo)
        PromptToSendCart(as<newscore::cNewsAudio>(NewsItem)->HDReference(), SendTo);
}

void frmMain::StoryList_JumpToHDRef(QString HDRef)
{
    const auto &store = programObjects().DuzoRazAudio;
    // Checked before the pane changes, so a bad cart number or a missing store leaves the person
    // where they were.
    if (!store || !store->IsValidCartNumber(HDRef))
        return;
    SetActivePane(2);
    ctlCartBrowser->setHDReference(HDRef);
}

void frmMain::StoryList_PlayHDRef(QString HDRef)
{
    PlayCart(HDRef);
}

// Looks through all open windows for one that holds this story. Allowed is written only to refuse,
// so the caller must set it to true beforehand.
void frmMain::StoryList_CanAlterStory(int32_t StoryReference, bool &Allowed)
{
    for (Form *form : Forms::All()) {
        // Windows that are not story windows give null here and are skipped, as are story windows
        // without a story.
        const auto *window = dynamic_cast<IfrmStory *>(form);
        const auto story = window ? window->NewsStory() : nullptr;
        if (!story || story->Reference() != StoryReference)
            continue;
        services::msgBox(QStringLiteral("You cannot alter the Story '") + story->Title() +
                             QStringLiteral("' because it is currently open for editing"),
                         services::vbExclamation);
        // One open window is enough to refuse. Returning here also keeps the message from
        // appearing again for a second window with the same story.
        Allowed = false;
        return;
    }
}

void frmMain::StoryList_NewContentAvailable(bool &NewStories, bool &, bool &)
{
    // Of the three flags only the one for stories matters here; new content of the other kinds
    // leaves the ticker as it is.
    if (NewStories)
        UpdateStoryTicker();
}

void frmMain::StoryList_StoryReadStatusChanged(std::shared_ptr<newscore::cNewsStory> &, bool)
{
    // The ticker is refreshed whichever story changed and whichever way, so neither argument is
    // looked at.
    UpdateStoryTicker();
}

} // namespace desk
