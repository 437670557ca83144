// Story windows: one per slot of the story-window table, at most ten visible
// and only one being filled at a time.
#include "Desk4_FN.h"
#include "DispatcherState.h"
#include "ItemWindows.h"
#include "forms/Forms.h"
#include "run/ProgramObjects.h"

#include "interfaces/IfrmStory.h"
#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"

#include <QPointer>
#include <QWidget>

#include "directory/DirectoryUser.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

namespace desk::Desk4_FN {

namespace {
const QString kWhat = QStringLiteral("The story window");

// The story windows' limits, in the order they are tested; the text names
// the refusal for the trace, "" when the window may open.
QString refuseStoryWindow(const QString &waitText)
{
    int visible = 0;
    for (Form *form : ItemWindows::OfKind<IfrmStory>()) {
        if (dynamic_cast<IfrmStory *>(form)->bLoading()) {
            ItemWindows::Warn(waitText);
            return QStringLiteral("Already opening a story window");
        }
        visible += ItemWindows::IsVisible(*form) ? 1 : 0;
    }
    if (dispatcherState().OpeningStory) {
        ItemWindows::Warn(waitText);
        return QStringLiteral("Already opening a story window");
    }
    if (visible >= ItemWindows::kKindLimit) {
        ItemWindows::Warn(QStringLiteral("You cannot have more than 10 Story windows open simultaneously"));
        return QStringLiteral("Too many story windows open");
    }
    if (ItemWindows::RefuseAtFormLimit())
        return QStringLiteral("Too many windows open");
    return {};
}

// Makes the slot's window and gives it the story; the slot is freed again
// when no window comes of it.
Form *fillSlot(int slot, const std::shared_ptr<newscore::cNewsStory> &story)
{
    auto &state = dispatcherState();
    state.OpeningStory = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{state.OpeningStory};
    Form *window = ItemWindows::Create(WindowKinds::frmStory, kWhat);
    if (!window) {
        state.Stories.Free(slot);
        return nullptr;
    }
    state.Stories.Assign(slot, window, story->Reference());
    // Loading the story lets the events run a moment; a window closed then
    // has freed its slot and is gone.
    const QPointer<QWidget> alive(&window->window());
    try {
        ItemWindows::SetNormal(*window);
        PositionNewWindow(window);
        window->Tag = QString::number(slot);
        dynamic_cast<IfrmStory &>(*window).setNewsStory(story);
        if (!alive || !Forms::All().contains(window)) {
            state.Stories.Free(slot);
            return nullptr;
        }
        state.Stories.Assign(slot, window, story->Reference());
        ItemWindows::Show(*window);
    } catch (...) {
        // A window that could not take its story does not hold the slot.
        if (alive)
            window->Unload(vbFormCode);
        state.Stories.Free(slot);
        throw;
    }
    return window;
}
} // namespace

bool StoryWindowsOpen()
{
    return dispatcherState().Stories.AnyInUse();
}

Form *StoryWindow(int slot)
{
    return dispatcherState().Stories.Window(slot);
}

void StoryWindowUnloaded(const QString &Tag)
{
    bool ok = false;
    const int slot = Tag.toInt(&ok);
    if (ok)
        dispatcherState().Stories.Free(slot);
}

Form *OpenStory(const std::shared_ptr<newscore::cNewsStory> &story)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenStory");
    if (!story) {
        trace.exit(QStringLiteral("No Story Object supplied"));
        return nullptr;
    }
    qlGeneral::WriteTrace(QStringLiteral("Story Reference ") + QString::number(story->Reference()),
                          qlGeneral::kTraceEntryLevel);
    if (const auto user = loggedOnUser())
        user->Preferences().MarkStoryRead(story->Reference());
    AddToMRUStories(story->Reference());

    auto &state = dispatcherState();
    if (const int slot = state.Stories.FindStoryWindowSlot(story->Reference())) {
        Form *window = state.Stories.Window(slot);
        if (window && ItemWindows::IsVisible(*window))
            ItemWindows::BringForward(*window);
        trace.exit(QStringLiteral("Story window already open"));
        return window;
    }
    if (const QString refused = refuseStoryWindow(
            QStringLiteral("You must wait for the other story to finish opening before opening this one"));
        !refused.isEmpty()) {
        trace.exit(refused);
        return nullptr;
    }
    services::BusyPointer busy;
    Form *window = fillSlot(state.Stories.GetFreeStorySlot(), story);
    if (!window)
        trace.exit(kWhat + QStringLiteral(" is not available"));
    return window;
}

Form *NewStory(int16_t category)
{
    // Nobody logged on may create nothing that rights govern.
    if (!MayWriteNews(newscore::GuardedWrite::NewStory))
        return nullptr;
    if (!refuseStoryWindow(
             QStringLiteral("You must wait for the other story to finish opening before opening a new one"))
             .isEmpty())
        return nullptr;
    const auto &db = newsProgram().NewsDB;
    const auto story = db ? db->GetNewStory() : nullptr;
    if (!story)
        return nullptr;
    db->AddDefaultDestinationsToStory(story.get());
    auto &state = dispatcherState();
    const int slot = state.Stories.GetFreeStorySlot();
    if (slot <= 0)
        return nullptr;
    if (const auto user = loggedOnUser())
        story->setAuthor(user->Name());
    if (category >= 0)
        story->setCategory(category);
    return fillSlot(slot, story);
}

} // namespace desk::Desk4_FN
