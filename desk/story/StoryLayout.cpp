#include "StoryLayout.h"

#include <algorithm>
#include <cmath>

namespace desk::storylayout {

namespace {

constexpr float kMargin = 60;
constexpr float kGap = 120;
constexpr float kLineDarkOffset = 15;
constexpr float kLineLightOffset = 30;
constexpr float kHeaderPanelHeight = 30;
constexpr float kCategoryMostWidth = 2500;
constexpr float kHyperlinkLabelLeast = 30;

// An overlay of the given size centred on the target.
TwipsRectF centredOn(const TwipsRectF &target, float width, float height)
{
    return {target.left + (target.width - width) / 2, target.top + (target.height - height) / 2, width, height};
}

} // namespace

ResizeStep CheckResize(bool mainMinimised, WindowState state, float width, float height)
{
    if (mainMinimised || state == WindowState::Minimised)
        return ResizeStep::Nothing;
    if (state == WindowState::Normal) {
        if (width < kMinimumWidth)
            return ResizeStep::GrowToWidth;
        if (height < kMinimumHeight)
            return ResizeStep::GrowToHeight;
    }
    if (height < kLayoutMinimumHeight)
        return ResizeStep::Nothing;
    return ResizeStep::LayOut;
}

WindowLayout LayOutWindow(const WindowSizes &s)
{
    WindowLayout l;
    l.lineDarkY = s.toolbarBottom + kLineDarkOffset;
    l.lineLightY = s.toolbarBottom + kLineLightOffset;
    l.lineWidth = s.scaleWidth;
    l.pnlHeaderTop = {0, 0, s.headerWidth, kHeaderPanelHeight};
    l.titleWidth = std::max(0.0f, s.headerWidth - kGap - s.titleLeft);
    l.categoryWidth = std::clamp(s.headerWidth - kGap - s.categoryLeft, 0.0f, kCategoryMostWidth);
    l.pnlHeaderBottom = {0, s.headerInnerHeight - kHeaderPanelHeight, s.headerWidth, kHeaderPanelHeight};
    l.tbsMain = {kGap, s.tabsTop, s.scaleWidth - 2 * kGap, s.scaleHeight - s.statusHeight - kMargin - s.tabsTop};
    return l;
}

StoryPageLayout LayOutStoryPage(const StoryPageSizes &s)
{
    StoryPageLayout l;
    l.ctlStoryImages = {s.width - kMargin - s.imagesWidth, kMargin, s.imagesWidth, s.height - 2 * kMargin};
    const float w0 = s.imagesVisible ? l.ctlStoryImages.left - kGap : s.width - kMargin;
    const float top = s.hasHyperlink ? kMargin + s.hyperlinkHeight : kMargin;
    l.picHyperlink = {kMargin, kMargin, w0, s.hyperlinkHeight};
    l.wbBody = {kMargin, top, w0, s.height - top - kMargin};
    l.picBodyLocked = centredOn(l.wbBody, s.lockedWidth, s.lockedHeight);
    return l;
}

AudioPageLayout LayOutAudioPage(float width, float height, float addAudioWidth)
{
    AudioPageLayout l;
    l.cmdAddAudioLeft = width - addAudioWidth;
    l.ctlPad = {0, 0, l.cmdAddAudioLeft - kMargin, height};
    return l;
}

InternetPageLayout LayOutInternetPage(const InternetPageSizes &s)
{
    InternetPageLayout l;
    l.cmdCopyTitleToWebTitleLeft = s.width - kMargin - s.copyTitleWidth;
    l.webTitleWidth = l.cmdCopyTitleToWebTitleLeft - kMargin - s.webTitleLeft;
    l.cmdSummariseLeft = s.width - kMargin - s.summariseWidth;
    l.cmdSummariseTop = s.height - kMargin - s.shortBodyHeight;
    l.wbWebBodyShort = {kMargin, l.cmdSummariseTop, l.cmdSummariseLeft - kGap, s.shortBodyHeight};
    l.shortLabelLeft = kMargin;
    l.shortLabelTop = l.wbWebBodyShort.top - kMargin - s.shortLabelHeight;
    l.cmdCopyBodyLeft = s.width - kMargin - s.copyBodyWidth;
    l.cmdCopyBodyTop = s.webBodyTop;
    l.wbWebBody = {kMargin, s.webBodyTop, l.cmdCopyBodyLeft - kGap, l.shortLabelTop - kMargin - s.webBodyTop};
    l.picWebBodyLocked = centredOn(l.wbWebBody, s.lockedWidth, s.lockedHeight);
    return l;
}

NotesPageLayout LayOutNotesPage(const NotesPageSizes &s)
{
    NotesPageLayout l;
    l.wbNotes = {kMargin, s.notesTop, s.width - kGap, s.height / 2 - s.notesTop - kMargin};
    l.picNotesLocked = centredOn(l.wbNotes, s.lockedWidth, s.lockedHeight);
    l.historyLabelLeft = kMargin;
    l.historyLabelTop = l.wbNotes.bottom() + kMargin;
    const float y = std::round(l.historyLabelTop + s.historyLabelHeight + kMargin);
    l.txtEditHistory = {kMargin, y, s.width - kGap, s.height - y - kMargin};
    return l;
}

AttachPageLayout LayOutAttachPage(const AttachPageSizes &s)
{
    AttachPageLayout l;
    l.listHeight = s.height - s.listTop - kMargin;
    l.buttonsLeft = s.width - kMargin - s.addWidth;
    l.viewer = {s.viewerLeft, s.viewerTop, l.buttonsLeft - s.viewerLeft - kMargin, s.height - s.viewerTop - kMargin};
    return l;
}

OtherPageLayout LayOutOtherPage(const OtherPageSizes &s)
{
    OtherPageLayout l;
    l.fraOtherDetails = {0, s.height - s.otherDetailsHeight, s.width, s.otherDetailsHeight};
    l.authorWidth = l.fraOtherDetails.width - kGap - s.authorLeft;
    l.fraDestinations = {0, s.destinationsTop, s.width, l.fraOtherDetails.top - s.destinationsTop};
    l.listWidth = l.fraDestinations.width - kGap - s.listLeft;
    l.listHeight = l.fraDestinations.height - kGap - s.listTop;
    return l;
}

float HyperlinkLabelWidth(float stripInnerWidth, float labelLeft)
{
    return std::round(std::max(kHyperlinkLabelLeast, stripInnerWidth - labelLeft));
}

} // namespace desk::storylayout
