/*
 * Works out panel positions in twips as plain arithmetic, with no widget touched and no state kept
 * between calls. LayOutWindow sizes the general page, LayOutGeneral divides that page and yields
 * the audio area, and LayOutAudioArea in turn yields the timing, play-section and zoom panels,
 * whose inner places come from three further functions. Many right-hand parts keep a given width,
 * so positions are often found from the right edge inward and the titles or the editor get what is
 * left. AudioViewTip stands apart and names the timing section under a mouse position.
 */
#include "VelourEditLayout.h"

#include <algorithm>
#include <cmath>

namespace desk::velourlayout {

double roundEven(double value)
{
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(value);
}

bool CanLayOut(double outerWidth, double outerHeight)
{
    return outerWidth >= kMinimumWidth && outerHeight >= kMinimumHeight;
}

WindowOut LayOutWindow(const WindowIn &in)
{
    const double sw = in.clientWidth;
    const double sh = in.clientHeight;
    WindowOut out;
    out.navigationLeft = sw - 60 - in.navigationWidth;
    out.running = {0, 0, sw, sh};
    out.runningDesc = {(sw - in.runningDescWidth) / 2, (sh - in.runningDescHeight) / 2, in.runningDescWidth,
                       in.runningDescHeight};
    out.transport = {60, sh - in.transportHeight, sw - 120, in.transportHeight};
    // With a client of 11430 x 7740 and the default sizes the transport starts at 7065 and t is
    // 390, so details is 6615 high and general is 11190 x 6195.
    const double t = roundEven(in.toolTop + in.toolHeight + 30);
    out.details = {60, t, sw - 120, out.transport.top - 60 - t};
    out.general = {60, in.generalTop, out.details.width - 120, out.details.height - 60 - in.generalTop};
    return out;
}

Rect LayOutTransport(double transportWidth, double transportHeight, const Rect &position)
{
    return {transportWidth - position.width, 0, position.width, transportHeight - 45};
}

GeneralOut LayOutGeneral(const GeneralIn &in)
{
    GeneralOut out;
    out.contentTypeLeft = in.width - in.contentTypeWidth;
    out.coloursLeft = out.contentTypeLeft - 120 - in.coloursWidth;
    out.titlesWidth = out.coloursLeft - 60 - in.titlesLeft;
    // A page 11190 wide gives coloursLeft 6300, titlesWidth 6240 and swapLeft 5985; the search
    // button then starts at 5550 and the description is 4170 wide. Without the search button
    // googleLeft stays 0 and the description runs on to the swap button.
    double x = roundEven(out.titlesWidth) - roundEven(in.swapWidth);
    out.swapLeft = x;
    if (in.showWebSearch) {
        x = roundEven(x - 30 - in.googleWidth);
        out.googleLeft = x;
    }
    out.descriptionWidth = x - in.descriptionLeft;
    const double d = in.displayDescriptions ? roundEven(in.titlesTop + in.titlesHeight + 60) : 0;
    out.audioDisplay = {0, d, in.width, in.height - d};
    return out;
}

AudioAreaOut LayOutAudioArea(const AudioAreaIn &in)
{
    const double sw = in.width;
    const double sh = in.height;
    AudioAreaOut out;
    out.toolbar = {0, 0, sw, in.toolHeight};
    const double c = roundEven(in.toolTop + in.toolHeight + 60);
    out.timingTop = sh - in.timingHeight - 60;
    const double z = roundEven(sw - 60 - in.zoomWidth);
    // Hiding the timings gives their height to the editor: in an area 4740 high, h is 2985 with
    // them and 4260 without.
    const double h = roundEven((in.displayTimings ? out.timingTop : sh) - 60 - c);
    out.zoom = {z, c, in.zoomWidth, h};
    out.rightMeter = {z - 60 - in.meterWidth, c, in.meterWidth, h};
    out.leftMeter = {out.rightMeter.left - 60 - in.meterWidth, c, in.meterWidth, h};
    out.editor = {60, c, out.leftMeter.left - 120, h};
    out.cover = out.editor;
    out.crashProtector = {out.editor.width - 585, out.editor.top + 165, 15, std::max(0.0, out.editor.height - 555)};
    out.progressLeft = out.editor.left + out.editor.width - in.progressWidth - 30;
    out.progressTop = out.editor.top + 30;
    out.selectionLeft = out.editor.left + out.editor.width - in.selectionWidth - 30;
    out.selectionTop = out.editor.top + out.editor.height - in.selectionHeight - 30;
    out.timing = {in.timingLeft, out.timingTop, out.editor.width, in.timingHeight};
    const double p = roundEven(in.timingLeft + out.editor.width + 60);
    out.playSections = {p, out.timingTop, sw - p, in.timingHeight};
    const Rect &cover = out.cover;
    // From here on the places are relative to the cover or to a box inside it. The waveform and
    // noWaveform boxes overlap, which works because setEditorMode shows one of them at a time.
    out.waveform = {60, 60, cover.width - 150, cover.height - 120};
    out.noWaveform = {60, cover.height - 90 - in.noWaveformHeight, cover.width - 150, in.noWaveformHeight};
    out.audioPart = {out.noWaveform.width - in.audioPartWidth, in.noWaveformHeight - in.audioPartHeight,
                     in.audioPartWidth, in.audioPartHeight};
    out.playProgress = {0, in.noWaveformHeight - in.playProgressHeight, out.audioPart.left - 60,
                        in.playProgressHeight};
    out.audioView = {0, out.playProgress.top - 30 - in.audioViewHeight, out.playProgress.width, in.audioViewHeight};
    return out;
}

TimingOut LayOutTimingButtons(double width, double height, double keyboardHelpWidth, bool introMiddle,
                              double fieldWidth)
{
    TimingOut out;
    out.keyboardHelp = {width - keyboardHelpWidth, 0, keyboardHelpWidth, height};
    const int columns = introMiddle ? 6 : 5;
    // With the help button at 9375 and six columns, 9375 / 6 - 30 = 1532.5 gives w 1532, u is
    // raised to 200 and v is 1132. Rounding down keeps six steps of 1562, 9372 in all, left of the
    // help button.
    const double w = std::floor(out.keyboardHelp.left / columns - 30);
    const double u = std::floor(std::clamp(w * 0.1, 200.0, 420.0));
    const double v = std::floor(w - 2 * u);
    out.columnWidth = w;
    out.nudgeWidth = u;
    out.playWidth = v;
    double x = 0;
    for (int index = 2; index <= 7; ++index) {
        // The skipped column does not advance x, so the intro end takes its place on the panel
        // while the indices keep their meaning.
        if (index == 3 && !introMiddle)
            continue;
        TimingColumn &column = out.columns[size_t(index)];
        column.set = {x, 360, w, 855};
        column.nudgeLeft = {x, 0, u, 375};
        column.play = {x + u, 0, v, 375};
        column.fieldLeft = column.set.left + (column.set.width - fieldWidth) / 2;
        column.nudgeRight = {x + u + v, 0, u, 375};
        x = x + u + v + u + 30;
    }
    return out;
}

std::array<Rect, 3> LayOutPlaySections(double width, double height)
{
    const double r = roundEven(height / 3);
    return {Rect{0, 0, width, r}, Rect{0, r, width, r}, Rect{0, 2 * r, width, r}};
}

std::array<Rect, 6> LayOutZoomControls(double width, double height)
{
    // Rounding down keeps the last button inside the panel: a height of 2985 gives r 487 and a
    // last edge of 2982. The extra 30 comes before the third and the sixth button, which makes
    // groups of two, three and one.
    const double r = std::floor((height - 60) / 6);
    const double b = roundEven(width);
    const double tops[6] = {0, r, 2 * r + 30, 3 * r + 30, 4 * r + 30, 5 * r + 60};
    std::array<Rect, 6> out;
    for (size_t i = 0; i < 6; ++i)
        out[i] = {0, tops[i], b, r};
    return out;
}

OtherPageOut LayOutOtherPage(const OtherPageIn &in)
{
    OtherPageOut out;
    out.notesWidth = in.width - 2 * in.notesLeft;
    // The picture panel is placed first, because the notes frame gets what lies to its left,
    // halved for two columns: a page 11115 wide with no allowance gives 8310, 8130 and 4035.
    out.picturesLeft = out.notesWidth - in.notesAllowance - 60 - in.picturesWidth;
    out.notesFrameWidth = out.picturesLeft - 60 - in.notesFrameLeft;
    out.notesBoxWidth = (out.notesFrameWidth - 60) / 2;
    out.dabWidth = out.notesBoxWidth - in.dabLeft;
    out.webLeft = in.notesBoxLeft + out.notesBoxWidth + 60;
    out.webWidth = out.notesBoxWidth;
    out.customFieldLeft = roundEven(out.webLeft + in.customLabelOffset);
    out.customFieldWidth = out.webLeft + out.webWidth - out.customFieldLeft;
    out.otherWidth = in.width - 2 * in.otherLeft;
    out.copyrightWidth = out.otherWidth - 240 - in.otherAllowance;
    out.copyrightTimingLeft = out.copyrightWidth - in.copyrightTimingWidth;
    out.copyrightMainWidth = out.copyrightTimingLeft - 60 - in.copyrightMainLeft;
    return out;
}

CopyrightOut LayOutCopyrightMain(const CopyrightIn &in)
{
    CopyrightOut out;
    // Below 4000 the other results stay 0, so the flag has to be tested before they are used.
    out.applies = in.width >= 4000;
    if (!out.applies)
        return out;
    out.copyButtonLeft = in.width - in.copyButtonWidth;
    out.titleWidth = out.copyButtonLeft - 60 - in.titleLeft;
    out.composerWidth = in.width - in.composerLeft;
    out.publisherWidth = in.width - in.publisherLeft;
    // Without a look-up address the button stands just beyond the right edge.
    out.isrcLookupLeft = in.isrcLookup ? in.width - in.isrcLookupWidth : in.width + 60;
    // Without a look-up address the button's left edge is width + 60, which makes the ISRC field
    // end exactly at the panel's edge.
    out.isrcLeft = out.isrcLookupLeft - 60 - in.isrcWidth;
    out.isrcLabelLeft = out.isrcLeft - 60 - in.isrcLabelWidth;
    // At width 4000 with the look-up button the remainder is 1230 - 120 - 1440 = -330, hence the
    // floor of 0.
    out.recordNumberWidth = std::max(0.0, roundEven(out.isrcLabelLeft - 120 - in.recordNumberLeft));
    return out;
}

QString AudioViewTip(double x, double y, double viewWidth, double viewHeight, const TimingPoints &item,
                     bool holdsFile, bool extendedTimings)
{
    QString text = QStringLiteral("Audio Information");
    if (!(item.length > 0) || !holdsFile)
        return text;
    const auto p = [&](double t) { return t / item.length * viewWidth; };
    // The tests run from general to special and a later match replaces an earlier one: exactly
    // where the intro ends both section tests hold and the main section wins, and a hook or loop
    // outranks the sections.
    if (x < p(item.introStart))
        text = QStringLiteral("Pre-Intro");
    if (p(item.introStart) <= x && x <= p(item.introEnd))
        text = QStringLiteral("During Intro");
    if (p(item.introEnd) <= x && x <= p(item.extro))
        text = QStringLiteral("During Main Section");
    if (x > p(item.extro))
        text = QStringLiteral("During Extro");
    if (item.introMid > 0 && extendedTimings && std::abs(x - p(item.introMid)) < 45)
        text = QStringLiteral("Intro Middle");
    if (item.hookStart > 0 && y < viewHeight / 2 && p(item.hookStart) <= x && x <= p(item.hookEnd))
        text = QStringLiteral("Hook");
    if (item.loopStart > 0 && y > viewHeight / 2 && p(item.loopStart) <= x && x <= p(item.loopEnd))
        text = QStringLiteral("Loop");
    return text;
}

} // namespace desk::velourlayout
