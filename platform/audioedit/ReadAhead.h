#pragma once
// Runs a reading function on a thread of its own, a few blocks ahead of the
// one who takes them, so decoding a file and writing what it gave overlap.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace audioedit {

class ReadAhead {
public:
    // `read` appends a block to its argument and answers the frames it read,
    // 0 at the end or below 0 on a failure; both end the reading.
    using Read = std::function<int64_t(std::vector<int16_t> &)>;

    explicit ReadAhead(Read read, size_t depth = 6) : m_read(std::move(read)), m_depth(depth)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~ReadAhead()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // The next block, with what `read` answered for it.
    int64_t next(std::vector<int16_t> &block)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_blocks.empty(); });
        Block taken = std::move(m_blocks.front());
        m_blocks.pop_front();
        lock.unlock();
        m_changed.notify_all();
        block = std::move(taken.samples);
        return taken.frames;
    }

    // Hands a taken block back for reading into again, so a long read
    // allocates a few blocks and not one per block.
    void recycle(std::vector<int16_t> &&block)
    {
        block.clear();
        std::lock_guard lock(m_mutex);
        if (m_spare.size() < m_depth + 2)
            m_spare.push_back(std::move(block));
    }

private:
    struct Block {
        std::vector<int16_t> samples;
        int64_t frames = 0;
    };

    void run()
    {
        for (;;) {
            Block block;
            {
                std::lock_guard lock(m_mutex);
                if (!m_spare.empty()) {
                    block.samples = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            block.frames = m_read(block.samples);
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopped || m_blocks.size() < m_depth; });
            if (m_stopped)
                return;
            const bool last = block.frames <= 0;
            m_blocks.push_back(std::move(block));
            lock.unlock();
            m_changed.notify_all();
            if (last)
                return;
        }
    }

    Read m_read;
    size_t m_depth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_blocks;
    std::vector<std::vector<int16_t>> m_spare;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace audioedit
