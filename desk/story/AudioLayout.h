#pragma once
// Where the audio item window puts its two tab controls, the stretching
// fields and the story list, worked out in twips from the window's inner
// size, so every number can be checked without a screen.

namespace desk::audiolayout {

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipsRect &) const = default;
};

struct AudioSizes {
    double innerWidth = 0;
    double innerHeight = 0;
    TwipsRect general;       // tbsGeneral as it stands (left, top and height are kept)
    double titleLeft = 0;    // txtItemTitle
    double categoryLeft = 0; // comboCategory
    double listLeft = 0;     // lvwStories, inside tbsInfo's page
    double listTop = 0;
    double pageTop = 0;          // where tbsInfo's page starts below its tabs
    double otherColumnsWidth = 0; // the story list's columns but the first
};

struct AudioLayout {
    TwipsRect general;
    double titleWidth = 0;
    double categoryWidth = 0;
    TwipsRect info;
    TwipsRect list;
    double firstColumnWidth = 0;
};

AudioLayout LayOut(const AudioSizes &sizes);

} // namespace desk::audiolayout
