#pragma once
// Where the audio editor window puts its panels, worked out in twips from
// the sizes of their containers, so every number can be checked without a
// screen. Each function is one resize rule; the window applies them from its
// panels' resize events, so one window resize cascades down the tree.
//
// "Rounded" means to the nearest whole twip with halves to the even
// neighbour; "rounded down" the largest whole number not above.

#include <QString>
#include <array>

namespace desk::velourlayout {

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect &) const = default;
};

double roundEven(double value);

// The window's smallest outer size; nothing is laid out below it.
inline constexpr double kMinimumWidth = 11670;
inline constexpr double kMinimumHeight = 8070;
bool CanLayOut(double outerWidth, double outerHeight);

// The window (client size SW x SH).
struct WindowIn {
    double clientWidth = 0, clientHeight = 0;
    double navigationWidth = 1395;
    double toolTop = 0, toolHeight = 360;
    double transportHeight = 675;
    double runningDescWidth = 5055, runningDescHeight = 2715;
    double generalTop = 360; // picGeneral's top inside tbsDetails (kept)
};
struct WindowOut {
    double navigationLeft = 0;
    Rect running, runningDesc, transport, details, general;
};
WindowOut LayOutWindow(const WindowIn &in);

// The transport bar's position panel.
Rect LayOutTransport(double transportWidth, double transportHeight, const Rect &position);

// The General page (inner size SW x SH).
struct GeneralIn {
    double width = 0, height = 0;
    double contentTypeWidth = 3795;
    double coloursWidth = 975;
    double titlesLeft = 0, titlesTop = 0, titlesHeight = 1395;
    double swapWidth = 255, googleWidth = 405;
    double descriptionLeft = 1380;
    bool showWebSearch = true;
    bool displayDescriptions = true;
};
struct GeneralOut {
    double contentTypeLeft = 0, coloursLeft = 0, titlesWidth = 0;
    double swapLeft = 0, googleLeft = 0, descriptionWidth = 0;
    Rect audioDisplay;
};
GeneralOut LayOutGeneral(const GeneralIn &in);

// The audio area (inner size SW x SH).
struct AudioAreaIn {
    double width = 0, height = 0;
    double toolTop = 0, toolHeight = 360;
    double timingHeight = 1215, timingLeft = 0;
    double zoomWidth = 750;
    double meterWidth = 195;
    double progressWidth = 5415, selectionWidth = 1395, selectionHeight = 315;
    double noWaveformHeight = 615;
    double audioPartWidth = 2085, audioPartHeight = 615;
    double playProgressHeight = 255, audioViewHeight = 315;
    bool displayTimings = true;
};
struct AudioAreaOut {
    Rect toolbar; // both audio toolbars
    Rect zoom, leftMeter, rightMeter, editor, cover, crashProtector;
    double timingTop = 0;
    Rect timing, playSections;
    double progressLeft = 0, progressTop = 0;
    double selectionLeft = 0, selectionTop = 0;
    Rect waveform, noWaveform, audioPart, playProgress, audioView;
};
AudioAreaOut LayOutAudioArea(const AudioAreaIn &in);

// The timing panel: the keyboard-help button at the right end and one
// column per timing point (six with the intro middle, else five).
struct TimingColumn {
    Rect set, nudgeLeft, play, nudgeRight;
    double fieldLeft = 0;
};
struct TimingOut {
    Rect keyboardHelp;
    double columnWidth = 0, nudgeWidth = 0, playWidth = 0;
    // Index 2 .. 7 (intro start, intro middle, intro end, hook start, hook
    // end, extro); the intro middle's entry is unset without it.
    std::array<TimingColumn, 8> columns{};
};
TimingOut LayOutTimingButtons(double width, double height, double keyboardHelpWidth, bool introMiddle,
                              double fieldWidth = 1095);

// The play-section panel: Intro, Hook and A-Extro stacked.
std::array<Rect, 3> LayOutPlaySections(double width, double height);

// The zoom column: six buttons in three groups of two, 30 apart.
std::array<Rect, 6> LayOutZoomControls(double width, double height);

// The Other page (inner width SW): the notes tab over the copyright tab.
// `notesAllowance` and `otherAllowance` are what each tab control keeps for
// its frame (its width less its page's width).
struct OtherPageIn {
    double width = 0;
    double notesLeft = 60, notesAllowance = 0, picturesWidth = 2625;
    double notesFrameLeft = 120, notesBoxLeft = 0, dabLeft = 1080;
    double customLabelOffset = 1500;
    double otherLeft = 60, otherAllowance = 0;
    double copyrightTimingWidth = 3195, copyrightMainLeft = 0;
};
struct OtherPageOut {
    double notesWidth = 0, picturesLeft = 0, notesFrameWidth = 0;
    double notesBoxWidth = 0, dabWidth = 0; // txtDAB, txtURL and txtOnlineStoreRef
    double webLeft = 0, webWidth = 0;       // lblWebTextDisplayDesc and txtWebNotes
    double customFieldLeft = 0, customFieldWidth = 0;
    double otherWidth = 0, copyrightWidth = 0;
    double copyrightTimingLeft = 0, copyrightMainWidth = 0;
};
OtherPageOut LayOutOtherPage(const OtherPageIn &in);

// The main copyright panel (inner width SW); nothing moves below 4000.
struct CopyrightIn {
    double width = 0;
    double copyButtonWidth = 375, titleLeft = 1440; // the three boxes with a copy button
    double composerLeft = 1440, publisherLeft = 1440;
    double isrcLookupWidth = 700, isrcWidth = 1500, isrcLabelWidth = 450;
    double recordNumberLeft = 1440;
    bool isrcLookup = false; // the audio wall holds an ISRC look-up address
};
struct CopyrightOut {
    bool applies = false;
    double copyButtonLeft = 0, titleWidth = 0;
    double composerWidth = 0, publisherWidth = 0; // txtPublisher and txtRecordLabel
    double isrcLookupLeft = 0, isrcLeft = 0, isrcLabelLeft = 0, recordNumberWidth = 0;
};
CopyrightOut LayOutCopyrightMain(const CopyrightIn &in);

// The audio view's tooltip at (x, y) of a view SW x SH, for an item of
// length L (seconds) with its timing points; `holdsFile` is False while the
// preview player holds no file.
struct TimingPoints {
    double length = 0;
    double introStart = 0, introMid = 0, introEnd = 0, extro = 0;
    double hookStart = 0, hookEnd = 0, loopStart = 0, loopEnd = 0;
};
QString AudioViewTip(double x, double y, double viewWidth, double viewHeight, const TimingPoints &item,
                     bool holdsFile, bool extendedTimings);

} // namespace desk::velourlayout
