#pragma once
// The names of the sound devices, numbered per direction: input devices
// 1, 2, ... apart from output devices 1, 2, ...; number 0 names the default
// device of that direction. An empty name when there is no such device, or
// no sound system at all.

#include <QString>
#include <QStringList>

namespace audiofile {

class WaveDevices {
public:
    static QString InputDeviceName(int number);
    static QString OutputDeviceName(int number);
    // All names of a direction, device 1 first.
    static QStringList InputDeviceNames();
    static QStringList OutputDeviceNames();
};

} // namespace audiofile
