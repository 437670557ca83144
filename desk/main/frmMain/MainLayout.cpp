#include "MainLayout.h"

#include "vb/VbMath.h"

#include <algorithm>

namespace desk::mainlayout {

MainTabsLayout LayOutMainTabs(int columnWidth, int columnHeight)
{
    MainTabsLayout layout;
    layout.splitter = {columnWidth - kSplitterWidth, 0, kSplitterWidth, columnHeight};
    layout.panes = {30, 30, layout.splitter.left - kSplitterWidth - 30, columnHeight - 60};
    return layout;
}

PanesLayout LayOutPanes(int panesWidth, int panesHeight, bool clockWanted)
{
    PanesLayout layout;
    const int w = panesWidth;
    int h = panesHeight;
    layout.clockVisible = h >= kClockMinimumPanesHeight && clockWanted;
    if (layout.clockVisible) {
        h -= kClockHeight;
        layout.clock = {0, h, w, kClockHeight};
        layout.clockInner = {60, 60, w - 120, kClockHeight - 120};
        h -= 30;
    }
    const int buttonsTop = h - kPaneButtonsHeight;
    layout.paneButtons = {0, buttonsTop, w, kPaneButtonsHeight};
    layout.databaseButton = {0, 0, w, kPaneButtonHeight};
    layout.cartsButton = {0, kPaneButtonsSecondRowTop, w / 3, kPaneButtonHeight};
    layout.contactsButton = {layout.cartsButton.right(), layout.cartsButton.top, layout.cartsButton.width,
                             kPaneButtonHeight};
    layout.websitesButton = {layout.contactsButton.right(), layout.contactsButton.top, layout.contactsButton.width,
                             kPaneButtonHeight};
    layout.pane = {0, 0, w, std::max(kMinimumPaneHeight, buttonsTop - 30)};
    return layout;
}

CartPaneLayout LayOutCartPane(int paneWidth, int paneHeight)
{
    CartPaneLayout layout;
    layout.newCart = {0, paneHeight - kCartButtonsHeight, paneWidth / 3, kCartButtonsHeight};
    layout.importFile = {layout.newCart.right(), layout.newCart.top, layout.newCart.width, layout.newCart.height};
    layout.importFiles = {layout.importFile.right(), layout.newCart.top, layout.newCart.width, layout.newCart.height};
    layout.browser = {0, 0, paneWidth, std::max(0, layout.newCart.top - 30)};
    return layout;
}

int MinimumMainTabWidth(bool widePanes) { return widePanes ? kWideMainTabWidth : kNarrowMainTabWidth; }

int RequestedMainTabWidth(int requested, int minimum, std::optional<int> storedPreference)
{
    if (requested == -1)
        return minimum;
    if (requested == 0)
        return storedPreference.value_or(minimum);
    return requested;
}

int NewcomerMainTabWidth(int mainWindowWidth)
{
    return ql::vbRoundToInt(mainWindowWidth / 3.0);
}

int ClampMainTabWidth(int width, int minimum, int mainWindowWidth)
{
    const int half = ql::vbRoundToInt(mainWindowWidth / 2.0);
    return std::max(minimum, std::min(width, half));
}

std::optional<int> SplitterDragStep(int splitterLeft, int x, int startX, int minimum, int mainWindowWidth)
{
    // The column's edge (the splitter's right) follows the pointer.
    const int edge = ClampMainTabWidth(splitterLeft + kSplitterWidth + (x - startX), minimum, mainWindowWidth);
    const int left = edge - kSplitterWidth;
    if (left == splitterLeft)
        return std::nullopt;
    return left;
}

AudioBarLayout LayOutAudioBar(int barWidth, int barHeight, bool twitterEnabled, bool recorderShown, int recorderHeight)
{
    AudioBarLayout layout;
    int right = barWidth;
    layout.tweet = {right - 30 - barHeight, 0, barHeight, barHeight};
    if (twitterEnabled)
        right = layout.tweet.left - 30;
    layout.recorderWidth = right;
    layout.playersTop = recorderShown ? recorderHeight : 0;
    layout.playersWidth = right;
    return layout;
}

int TickerWidth(int mainWindowWidth, int tickerLeft) { return mainWindowWidth - 120 - 30 - tickerLeft - 105; }

RecorderLayout LayOutRecorder(int recorderWidth, int recorderHeight)
{
    RecorderLayout l;
    l.record = {0, 0, recorderHeight, recorderHeight};
    l.stop = {l.record.right() + 15, 0, recorderHeight, recorderHeight};
    const int recordingLeft = l.stop.right() + 15;
    l.recording = {recordingLeft, 0, std::max(0, recorderWidth - recordingLeft), recorderHeight};
    const int inner = l.recording.width;
    // The time panels sit in the middle of the panel's height.
    const int timeTop = std::max(0, (recorderHeight - kRecorderTimeHeight) / 2);
    l.timeRemainPanel = {inner - 90 - kRecorderTimeWidth, timeTop, kRecorderTimeWidth, kRecorderTimeHeight};
    l.timeRemain = {60, 60, kRecorderTimeWidth - 120, kRecorderTimeHeight - 120};
    l.timeRecordedPanel = {l.timeRemainPanel.left - 30 - kRecorderTimeWidth, timeTop, kRecorderTimeWidth,
                           kRecorderTimeHeight};
    l.timeRecorded = l.timeRemain;
    const int meterHeight = ql::vbRoundToInt((recorderHeight - 120) / 2.0);
    const int meterLeft = l.timeRecordedPanel.left - 30 - kRecorderMeterWidth;
    l.leftLevel = {meterLeft, 60, kRecorderMeterWidth, meterHeight};
    l.rightLevel = {meterLeft, recorderHeight - 60 - meterHeight, kRecorderMeterWidth, meterHeight};
    l.titleWidth = std::max(0, meterLeft - 30 - kRecorderTitleLeft);
    return l;
}

} // namespace desk::mainlayout
