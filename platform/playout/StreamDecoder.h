#pragma once
// A player's decoding worker: a thread that keeps its current stream's
// ring filled from the file through the audio file layer, converted to the
// engine's rate and channels. A read that blocks stalls this player only;
// one that never returns is left behind when the player goes.

#include "CartStream.h"
#include "RealTimeGuard.h"

#include <condition_variable>
#include <memory>
#include <thread>

namespace playout {

class StreamDecoder {
public:
    StreamDecoder();
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    // The stream to fill from now on (null: none); the old one is let go.
    void setStream(std::shared_ptr<CartStream> stream);
    // Asks for a fill now rather than at the next round.
    void wake();

private:
    // What the worker shares with its owner. The worker keeps it alive, so
    // an owner that cannot wait for a worker stuck in a read lets it go.
    struct Shared {
        realtime::GuardedMutex mutex;
        std::condition_variable_any wake;
        std::shared_ptr<CartStream> stream;
        bool woken = false;
        bool quit = false;
        bool finished = false;
    };
    static void run(std::shared_ptr<Shared> shared);
    // Fills the ring as far as it goes.
    static void fill(CartStream &stream);

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::thread m_thread;
};

} // namespace playout
