#include "WaveDevices.h"

#include "PortAudioLock.h"

#include <portaudio.h>

#include <mutex>

namespace audiofile {

namespace {

struct DeviceList {
    QStringList names; // device 1 first
    int defaultIndex = -1; // into names; -1 when there is no default
};

// Asks the sound system afresh each time, so a device plugged in since is
// seen. A machine without a sound card gets an empty list.
DeviceList listDevices(bool input)
{
    std::lock_guard<std::mutex> lock(detail::portAudioMutex());
    DeviceList list;
    // After a failed initialisation PortAudio must not be terminated.
    if (Pa_Initialize() != paNoError)
        return list;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    const PaDeviceIndex defaultDevice = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
        if (!info)
            continue;
        if ((input ? info->maxInputChannels : info->maxOutputChannels) <= 0)
            continue;
        if (i == defaultDevice)
            list.defaultIndex = static_cast<int>(list.names.size());
        list.names << QString::fromUtf8(info->name ? info->name : "");
    }
    Pa_Terminate();
    return list;
}

QString nameOf(bool input, int number)
{
    const DeviceList list = listDevices(input);
    if (number == 0)
        return list.defaultIndex >= 0 ? list.names.at(list.defaultIndex) : QString();
    if (number < 1 || number > list.names.size())
        return {};
    return list.names.at(number - 1);
}

} // namespace

QString WaveDevices::InputDeviceName(int number)
{
    return nameOf(true, number);
}

QString WaveDevices::OutputDeviceName(int number)
{
    return nameOf(false, number);
}

QStringList WaveDevices::InputDeviceNames()
{
    return listDevices(true).names;
}

QStringList WaveDevices::OutputDeviceNames()
{
    return listDevices(false).names;
}

} // namespace audiofile
