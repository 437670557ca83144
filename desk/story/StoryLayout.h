#pragma once
// Where the story window puts its controls, worked out in twips (single
// precision, as the window's design measures them) from the sizes of the
// window, its pages and its controls, so that every number can be checked
// without a screen. The window converts sizes to twips, asks here and places
// the controls from the answers (frmStoryLayout.cpp).

namespace desk::storylayout {

struct TwipsRectF {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
    bool operator==(const TwipsRectF &) const = default;
};

// The window's smallest size in the normal state, and the height below which
// a maximised window is not laid out.
constexpr float kMinimumWidth = 6180;
constexpr float kMinimumHeight = 4000;
constexpr float kLayoutMinimumHeight = 2000;

// --- Before any layout ---
enum class WindowState { Normal, Minimised, Maximised };
enum class ResizeStep {
    Nothing,     // minimised, or too low to lay out
    GrowToWidth, // the width becomes kMinimumWidth; the new size lays out
    GrowToHeight,
    LayOut,
};
// The width is corrected first, the height on the resize that follows.
ResizeStep CheckResize(bool mainMinimised, WindowState state, float width, float height);

// --- The window and its header ---
struct WindowSizes {
    float scaleWidth = 0;
    float scaleHeight = 0;
    float toolbarBottom = 0; // the toolbar's top + its height
    float headerWidth = 0;   // picHeader
    float headerInnerHeight = 0;
    float titleLeft = 0;    // txtItemTitle
    float categoryLeft = 0; // comboCategory
    float statusHeight = 0; // stStatus
    float tabsTop = 0;      // tbsMain
};
struct WindowLayout {
    float lineDarkY = 0;
    float lineLightY = 0;
    float lineWidth = 0;
    TwipsRectF pnlHeaderTop;
    TwipsRectF pnlHeaderBottom;
    float titleWidth = 0;
    float categoryWidth = 0; // comboCategory and comboPriority
    TwipsRectF tbsMain;
};
WindowLayout LayOutWindow(const WindowSizes &sizes);

// --- Story tab ---
struct StoryPageSizes {
    float width = 0;
    float height = 0;
    float imagesWidth = 0; // ctlStoryImages
    bool imagesVisible = false;
    bool hasHyperlink = false; // the caption of lblHyperlink is not empty
    float hyperlinkHeight = 0; // picHyperlink
    float lockedWidth = 0;     // picBodyLocked
    float lockedHeight = 0;
};
struct StoryPageLayout {
    TwipsRectF ctlStoryImages;
    TwipsRectF picHyperlink;
    TwipsRectF wbBody;
    TwipsRectF picBodyLocked;
};
StoryPageLayout LayOutStoryPage(const StoryPageSizes &sizes);

// --- Audio tab ---
struct AudioPageLayout {
    float cmdAddAudioLeft = 0;
    TwipsRectF ctlPad;
};
AudioPageLayout LayOutAudioPage(float width, float height, float addAudioWidth);

// --- Internet tab ---
struct InternetPageSizes {
    float width = 0;
    float height = 0;
    float copyTitleWidth = 0; // cmdCopyTitleToWebTitle
    float webTitleLeft = 0;   // txtWebTitle
    float summariseWidth = 0; // cmdSummariseWebBody
    float shortBodyHeight = 0; // wbWebBodyShort
    float shortLabelHeight = 0; // lblWebBodyShortDesc
    float copyBodyWidth = 0;    // cmdCopyBodyToWebBody
    float webBodyTop = 0;       // wbWebBody
    float lockedWidth = 0;      // picWebBodyLocked
    float lockedHeight = 0;
};
struct InternetPageLayout {
    float cmdCopyTitleToWebTitleLeft = 0;
    float webTitleWidth = 0; // txtWebTitle and txtWebSubTitle
    float cmdSummariseLeft = 0;
    float cmdSummariseTop = 0;
    TwipsRectF wbWebBodyShort;
    float shortLabelLeft = 0;
    float shortLabelTop = 0;
    float cmdCopyBodyLeft = 0;
    float cmdCopyBodyTop = 0;
    TwipsRectF wbWebBody;
    TwipsRectF picWebBodyLocked;
};
InternetPageLayout LayOutInternetPage(const InternetPageSizes &sizes);

// --- Notes tab ---
struct NotesPageSizes {
    float width = 0;
    float height = 0;
    float notesTop = 0;          // wbNotes
    float historyLabelHeight = 0; // lblEditHistory
    float lockedWidth = 0;        // picNotesLocked
    float lockedHeight = 0;
};
struct NotesPageLayout {
    TwipsRectF wbNotes;
    TwipsRectF picNotesLocked;
    float historyLabelLeft = 0;
    float historyLabelTop = 0;
    TwipsRectF txtEditHistory;
};
NotesPageLayout LayOutNotesPage(const NotesPageSizes &sizes);

// --- Attach tab ---
struct AttachPageSizes {
    float width = 0;
    float height = 0;
    float listTop = 0;        // lvwAttachments
    float addWidth = 0;       // cmdAddAttachment
    float viewerLeft = 0;     // picAttachmentViewerOther
    float viewerTop = 0;
};
struct AttachPageLayout {
    float listHeight = 0;
    float buttonsLeft = 0; // the add, remove and export buttons
    TwipsRectF viewer;     // picAttachmentViewerOther, picAttachment, rtfAttachment
};
AttachPageLayout LayOutAttachPage(const AttachPageSizes &sizes);

// --- Other tab ---
struct OtherPageSizes {
    float width = 0;
    float height = 0;
    float otherDetailsHeight = 0; // fraOtherDetails
    float authorLeft = 0;         // comboAuthor
    float destinationsTop = 0;    // fraDestinations
    float listLeft = 0;           // lvwDestinations
    float listTop = 0;
};
struct OtherPageLayout {
    TwipsRectF fraOtherDetails;
    float authorWidth = 0;
    TwipsRectF fraDestinations;
    float listWidth = 0;
    float listHeight = 0;
};
OtherPageLayout LayOutOtherPage(const OtherPageSizes &sizes);

// --- The hyperlink strip ---
// lblHyperlink's width, never below 30, rounded to a whole twip.
float HyperlinkLabelWidth(float stripInnerWidth, float labelLeft);

} // namespace desk::storylayout
