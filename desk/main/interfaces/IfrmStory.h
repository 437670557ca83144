#pragma once
// The story window as the main window and the dispatcher use it. Its Tag
// (Form) holds its slot in the dispatcher's story-window table; in its unload
// query it may keep itself open and then sets the main window's
// bUnloadCancelled.
#include <QString>
#include <memory>

namespace newscore {
class cNewsStory;
}

namespace desk {

class IfrmStory {
public:
    virtual ~IfrmStory() = default;
    // Loads the story into the window; bLoading is true meanwhile.
    virtual void setNewsStory(const std::shared_ptr<newscore::cNewsStory> &story) = 0;
    // The story shown, or null.
    virtual std::shared_ptr<newscore::cNewsStory> NewsStory() const = 0;
    virtual bool bLoading() const = 0;
    // Replaces the body editor's text with a plain text (a text dropped on
    // the main window becomes a new story's body).
    virtual void setBodyText(const QString &text) = 0;
    // Edit command on the focused field: 0 cut, 1 copy, 2 delete, 3 paste,
    // 4 undo, 5 redo, 6 select all, 7 insert the audio marker.
    virtual void ProcessAction(int action) = 0;
    // Saves the story of the window; true when it was stored.
    virtual bool SaveDetails() = 0;
};

} // namespace desk
