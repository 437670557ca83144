#pragma once
// Where the bulletin control's parts go, worked out in twips from the
// control's size, which bars are shown and the measures of its children, so
// that the arithmetic can be checked without a window.
//
//   BulletinLayoutInput in{width, height, showHeader, showButtons, ...};
//   const BulletinLayout out = layOutBulletin(in);
//   // out.listTop, out.titleLeft, out.titleColumnWidth ...

namespace newscore {

struct BulletinLayoutInput {
    double width = 0;         // the control's inner width
    double height = 0;        // the control's inner height
    bool showHeader = true;   // the title bar
    bool showButtons = false; // the command toolbar
    double toolbarTop = 0;    // the command toolbar's top and height
    double toolbarHeight = 0;
    double titleBarHeight = 0; // the title bar's height
    double captionLeft = 0;    // left edge of the title bar's "titlecaption" button
    double lengthBarHeight = 0;
    double otherColumnsWidth = 0; // the "AUDIO" and "AUDIODURATION" columns together
};

struct BulletinLayout {
    double titleBarTop = 0; // the title bar sits under the toolbar when that shows
    double titleLeft = 0;   // the title area inside the title bar
    double titleTop = 0;
    double titleWidth = 0;
    double lengthBarTop = 0; // the length bar along the bottom, full width
    double lengthBarWidth = 0;
    double listTop = 0; // the running order, full width
    double listWidth = 0;
    double listHeight = 0;
    double titleColumnWidth = 0; // never below the narrowest useful title
};

// The narrowest "TITLE" column.
inline constexpr double kMinimumTitleColumn = 300;

BulletinLayout layOutBulletin(const BulletinLayoutInput &in);

} // namespace newscore
