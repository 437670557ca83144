// The players engine's speed, on null devices stepped as fast as they go:
//   Callback/8, Callback/16  one 512-frame period mixed from 8 or 16 playing
//                            players; the counter period_fraction is the
//                            callback's share of the period's real time
//                            (below 1: it keeps up, the lower the better);
//   EightMp3Carts            eight ten-minute 128 kbps MP3 carts played to
//                            their end, beside `ffmpeg` mixing the same eight
//                            files with amix to its null output.
// After the runs the MP3 comparison is printed as a ratio to the tool (below
// 1: quicker than the tool).

#include "audiostore/HDItem.h"
#include "playout/NullAudioDevice.h"
#include "playout/PlayoutCodes.h"
#include "playout/PlayoutPlayers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Makes eight pink noise MP3s, then plays them through players whose null device advances when the
// benchmark calls step. Both engine benchmarks keep one order in a round: wait until the players
// have buffered the frames about to be taken, step the device by that many, then process the
// notifications. The eight-cart engine run and its ffmpeg counterpart add their wall time to a
// shared map, from which main prints the ratio. The fixture pointer must be set before the
// benchmarks run.
constexpr int kCartSeconds = 600;
constexpr int kCarts = 8;

struct Fixture {
    QTemporaryDir dir;
    QStringList mp3s;
    bool haveFfmpeg = false;
};

Fixture *fixture = nullptr;
// Wall seconds summed under "engine" and "ffmpeg". A benchmark left out by a command line filter
// leaves no key, which main takes as nothing to compare.
std::map<std::string, double> secondsOf;

bool run(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"), arguments);
    // The -1 lifts QProcess's default limit of 30 seconds, which encoding or mixing ten-minute
    // files could pass. The exit status is tested as well as the code, because the code means
    // nothing after a crash.
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool makeFixtures(Fixture &f)
{
    for (int i = 0; i < kCarts; ++i) {
        const QString path = f.dir.filePath(QStringLiteral("cart%1.mp3").arg(i));
        // The first arg fills both %1 places. The seeds differ for every channel of every cart:
        // cart 0 takes 1 and 2, cart 7 takes 15 and 16, so no two channels carry the same noise.
        const QString source = QStringLiteral("anoisesrc=d=%1:c=pink:a=0.2:r=44100:seed=%2[a];"
                                              "anoisesrc=d=%1:c=pink:a=0.2:r=44100:seed=%3[b];"
                                              "[a][b]amerge=inputs=2[out]")
                                   .arg(kCartSeconds)
                                   .arg(2 * i + 1)
                                   .arg(2 * i + 2);
        if (!run({"-v", "error", "-y", "-filter_complex", source, "-map", "[out]", "-c:a", "libmp3lame", "-b:a",
                  "128k", path}))
            return false;
        f.mp3s << path;
    }
    return true;
}

audiostore::HDItem cartOf(const QString &file, int number)
{
    audiostore::HDItem item;
    item.setReference(QString::number(number));
    item.setFileName(file);
    return item;
}

std::unique_ptr<playout::PlayoutPlayers> makePlayers(int count)
{
    // A static switch, so it holds for the whole process; it is set before the players are built.
    // The benchmarks rely on it when they cast the output device to NullAudioDevice, a reference
    // cast that throws for any other type.
    playout::AudioDevice::setNullOnly(true, true);
    playout::PlayoutPlayers::Options options;
    options.count = int16_t(count);
    return std::make_unique<playout::PlayoutPlayers>(options);
}

void Callback(benchmark::State &state)
{
    const int count = int(state.range(0));
    auto players = makePlayers(count);
    for (int n = 1; n <= count; ++n) {
        // Players count from 1 and files from 0. With 16 players the files are used twice: player
        // 9 gives (9 - 1) % 8 = 0, the same file as player 1.
        const audiostore::HDItem item = cartOf(fixture->mp3s[(n - 1) % kCarts], n);
        players->Item(int16_t(n))->Play(&item, -1);
    }
    auto &device = dynamic_cast<playout::NullAudioDevice &>(*players->OutputDevice(1));
    double seconds = 0;
    int64_t periods = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Filling the buffers happens with the timer paused, so the measured step covers the
        // callback's mixing and not the wait for decoded audio.
        for (int n = 1; n <= count; ++n)
            players->Item(int16_t(n))->waitBuffered(playout::kPeriodFrames, 10000);
        state.ResumeTiming();
        // A second clock around the step alone, since the counter needs the seconds inside the
        // function, before the library reports its own figures.
        const auto start = std::chrono::steady_clock::now();
        device.step(playout::kPeriodFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++periods;
        state.PauseTiming();
        players->ProcessNotifications();
        state.ResumeTiming();
    }
    // The length of one period in seconds. At a rate of 44100, for example, 512 frames last 11.6
    // ms, so an average step of 0.58 ms would give a fraction of 0.05. With no periods the counter
    // is 0, which avoids a division by zero.
    const double period = double(playout::kPeriodFrames) / playout::kEngineRate;
    state.counters["period_fraction"] = periods ? seconds / double(periods) / period : 0;
}

void EightMp3CartsEngine(benchmark::State &state)
{
    for (auto _ : state) {
        // The clock starts before the players are built, so set-up counts against the engine as
        // process start counts against ffmpeg. It is read again before the players are destroyed.
        const auto start = std::chrono::steady_clock::now();
        auto players = makePlayers(kCarts);
        std::vector<audiostore::HDItem> items;
        for (int n = 1; n <= kCarts; ++n)
            items.push_back(cartOf(fixture->mp3s[n - 1], n));
        // A separate loop, because push_back may move the vector's items: addresses are taken only
        // once all eight are in place.
        for (int n = 1; n <= kCarts; ++n)
            players->Item(int16_t(n))->Play(&items[size_t(n - 1)], -1);
        auto &device = dynamic_cast<playout::NullAudioDevice &>(*players->OutputDevice(1));
        constexpr int kStep = 8192;
        // Runs until a round finds no player in the playing state. Players that have ended are not
        // waited for, while the device goes on stepping for the rest.
        for (;;) {
            bool playing = false;
            for (int n = 1; n <= kCarts; ++n) {
                playout::CartPlayer *player = players->Item(int16_t(n));
                if (player->State() == playout::kStatePlaying) {
                    playing = true;
                    player->waitBuffered(kStep, 10000);
                }
            }
            if (!playing)
                break;
            device.step(kStep);
            players->ProcessNotifications();
        }
        // The loop above also ends if a cart stops early or does not start, which would look like
        // a quick run. A logged length below 599 seconds therefore marks the run as failed.
        for (int n = 1; n <= kCarts; ++n)
            if (players->Item(int16_t(n))->LastLogEntry().Length < kCartSeconds - 1)
                state.SkipWithError("a cart did not play to its end");
        secondsOf["engine"] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

void EightMp3CartsFfmpeg(benchmark::State &state)
{
    if (!fixture->haveFfmpeg) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    QStringList arguments{"-v", "error", "-y"};
    for (const QString &mp3 : fixture->mp3s)
        arguments << "-i" << mp3;
    // Builds "amix=inputs=8" and sends the mix to the null muxer, so ffmpeg decodes and mixes
    // everything but writes no file.
    arguments << "-filter_complex" << QStringLiteral("amix=inputs=%1").arg(kCarts) << "-f" << "null" << "-";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!run(arguments))
            state.SkipWithError("ffmpeg failed");
        secondsOf["ffmpeg"] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

} // namespace

BENCHMARK(Callback)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
// One iteration is enough here: a single pass already works through eight carts of ten minutes.
BENCHMARK(EightMp3CartsEngine)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(EightMp3CartsFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture f;
    f.haveFfmpeg = makeFixtures(f);
    if (!f.haveFfmpeg) {
        std::fprintf(stderr, "ffmpeg could not make the MP3 carts; nothing to measure\n");
        return 1;
    }
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The count tests come first because operator[] would insert a missing key with 0. As an
    // example, 6 s against 8 s prints 0.75.
    if (secondsOf.count("engine") && secondsOf.count("ffmpeg") && secondsOf["ffmpeg"] > 0)
        std::printf("Eight ten-minute MP3 carts: engine %.2f s, ffmpeg amix %.2f s, ratio %.2f\n",
                    secondsOf["engine"], secondsOf["ffmpeg"], secondsOf["engine"] / secondsOf["ffmpeg"]);
    return 0;
}
