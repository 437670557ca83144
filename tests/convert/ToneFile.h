#pragma once

#include <cstdint>
#include <string>

// Audio fixtures made in the test: a sine tone encoded with FFmpeg's libraries
// into the container the file's extension names (.wav, .mp3, .ogg, .m4a, .wma).
struct ToneSpec
{
    std::string encoder;    // an FFmpeg encoder name: "pcm_s16le", "pcm_u8", "libmp3lame", ...
    int sampleRate = 44100;
    int channels = 2;
    std::int64_t frames = 44100;
    double frequency = 440.0;
    double amplitude = 0.5; // of full scale
};

// True when this FFmpeg build has the encoder.
bool hasEncoder(const std::string &name);

// Writes the tone; returns "" or what went wrong.
std::string writeToneFile(const std::string &path, const ToneSpec &spec);

// A long WAV file that takes no disk space: the header and a hole of
// `dataBytes` zero bytes (silence at 16 bits, the lowest level at 8). Above
// 4 GiB the length is written as the "unknown length" marker 0xFFFFFFFF,
// which readers take as "up to the end of the file".
std::string writeSparseWav(const std::string &path, int sampleRate, int channels, int bits, std::uint64_t dataBytes);
