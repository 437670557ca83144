#pragma once
// A person's version of a story saved beside a colleague's: the same object
// becomes a story of its own, so the person's text is kept whatever became
// of the stored one.

namespace newscore {

class cNewsStory;

// Turns `story` into a new, unsaved story: no Reference and no GUID (its
// save gives both), the title "<title> (copy)", no lock and no stored row to
// compare with; its attachments stay with the stored story (their copies
// belong to its Reference). Its text, carts and destinations are kept.
void MakeStoryCopy(cNewsStory &story);

} // namespace newscore
