#pragma once
// What the copy class tests share: a format from its text, reading a file back
// whole, a folder's listing, and a log of the class's events that can cancel
// at a chosen one.

#include "copy/cCopyAudioFileNCT.h"

#include "audiofile/AudioFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <vector>

namespace copytest {

// A destination format from its text form; the test fails when the text is refused.
inline std::shared_ptr<audiofile::AudioFormat> format(const char *text)
{
    auto result = std::make_shared<audiofile::AudioFormat>();
    EXPECT_TRUE(result->setFormatString(text));
    return result;
}

struct Audio {
    int32_t rate = 0;
    int16_t channels = 0;
    std::vector<int16_t> samples;
    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

inline Audio readAll(const QString &path)
{
    Audio audio;
    audiofile::AudioFile file;
    if (file.Open(path) != 0)
        return audio;
    audio.rate = file.SampleRate();
    audio.channels = file.Channels();
    for (;;) {
        const std::vector<int16_t> block = file.ReadSamples(65536);
        if (block.empty())
            break;
        audio.samples.insert(audio.samples.end(), block.begin(), block.end());
    }
    return audio;
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Every event as text ("AddAudioProgress 37"); `cancelWhen` sees each event
// with a `Cancel` and sets it when it answers true.
struct EventLog {
    QStringList events;
    std::function<bool(const QString &event, int16_t percent)> cancelWhen;

    void attach(cCopyAudioFileNCT &copy)
    {
        auto withCancel = [this](const QString &name) {
            return [this, name](bool &cancel) {
                events << name;
                if (cancelWhen && cancelWhen(name, -1))
                    cancel = true;
            };
        };
        auto withPercent = [this](const QString &name) {
            return [this, name](int16_t percent, bool &cancel) {
                events << name + QLatin1Char(' ') + QString::number(percent);
                if (cancelWhen && cancelWhen(name, percent))
                    cancel = true;
            };
        };
        QObject::connect(&copy, &cCopyAudioFileNCT::ScanAudioStart, &copy, withCancel("ScanAudioStart"),
                         Qt::DirectConnection);
        QObject::connect(&copy, &cCopyAudioFileNCT::ScanAudioProgress, &copy, withPercent("ScanAudioProgress"),
                         Qt::DirectConnection);
        QObject::connect(&copy, &cCopyAudioFileNCT::ScanAudioEnd, &copy, [this] { events << "ScanAudioEnd"; },
                         Qt::DirectConnection);
        QObject::connect(&copy, &cCopyAudioFileNCT::AddAudioStart, &copy, withCancel("AddAudioStart"),
                         Qt::DirectConnection);
        QObject::connect(&copy, &cCopyAudioFileNCT::AddAudioProgress, &copy, withPercent("AddAudioProgress"),
                         Qt::DirectConnection);
        QObject::connect(&copy, &cCopyAudioFileNCT::AddAudioEnd, &copy, [this] { events << "AddAudioEnd"; },
                         Qt::DirectConnection);
    }

    // The percentages of one progress event, in order.
    std::vector<int> percents(const QString &name) const
    {
        std::vector<int> result;
        for (const QString &event : events)
            if (event.startsWith(name + QLatin1Char(' ')))
                result.push_back(event.section(QLatin1Char(' '), 1).toInt());
        return result;
    }
};

} // namespace copytest
