#pragma once
// The small setting objects of an AudioEditor2.
//
// EditorRecorder: StartOnLevel makes a recording wait until the input
// reaches Level (90 plus dB of full scale, 0 to 90, the scale of Levels).
//
// EditorScale: Mode 2 shows the time as "hh:mm:ss.hh" (the time scale) and
// the level in percent (the level scale); 0 shows sample frames and sample
// values. Divisions: the number of marked divisions, 0 automatic.
//
// EditorDevice: a sound device number of audiofile::WaveDevices, 0 the
// default device. Device 1 records, device 2 plays.
//
// EditorColours: the nine colours the editor draws with, in this order.

#include <QColor>
#include <cstdint>

namespace controls {

struct EditorRecorder {
    bool StartOnLevel() const { return startOnLevel; }
    void setStartOnLevel(bool on) { startOnLevel = on; }
    int32_t Level() const { return level; }
    void setLevel(int32_t value) { level = value < 0 ? 0 : value > 90 ? 90 : value; }
    bool startOnLevel = false;
    int32_t level = 45;
};

struct EditorScale {
    int32_t Mode() const { return mode; }
    void setMode(int32_t value) { mode = value; }
    int32_t Divisions() const { return divisions; }
    void setDivisions(int32_t value) { divisions = value < 0 ? 0 : value; }
    int32_t mode = 2;
    int32_t divisions = 0;
};

struct EditorDevice {
    int32_t DeviceNumber() const { return number; }
    void setDeviceNumber(int32_t value) { number = value < 0 ? 0 : value; }
    int32_t number = 0;
};

struct EditorColours {
    QColor BackColour{232, 236, 244};         // light tint: behind the wave
    QColor CursorColour{0, 0, 255};           // pure blue: the cursor
    QColor ScaleBackColour{232, 236, 244};    // light tint: behind the scales
    QColor ScaleTextColour{0, 0, 0};          // black: scale marks and text
    QColor WaveColour{40, 70, 130};           // dark tint: the wave
    QColor CentreLineColour{0, 0, 0};         // black: each channel's zero line
    QColor SelectedWaveColour{232, 236, 244}; // light tint: the wave in the selection
    QColor SelectionColour{40, 70, 130};      // dark tint: behind the selection
    QColor PositionColour{200, 160, 255};     // lilac: the play or record position
};

} // namespace controls
