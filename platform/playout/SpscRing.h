#pragma once
// A lock-free ring between exactly one producer thread and one consumer
// thread: the audio callback reads samples and commands from it and writes
// notifications into it without ever waiting. The capacity is fixed when it
// is made (rounded up to a power of two); nothing allocates afterwards.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace playout {

template <typename T> class SpscRing {
public:
    explicit SpscRing(size_t capacity)
    {
        size_t size = 1;
        while (size < capacity + 1)
            size <<= 1;
        m_items.resize(size);
        m_mask = size - 1;
    }
    SpscRing(const SpscRing &) = delete;
    SpscRing &operator=(const SpscRing &) = delete;

    // The most it holds.
    size_t capacity() const { return m_mask; }

    // Producer side: room left, and writing (as many as fit; the number
    // written).
    size_t writeAvailable() const
    {
        const size_t write = m_write.load(std::memory_order_relaxed);
        const size_t read = m_read.load(std::memory_order_acquire);
        return m_mask - ((write - read) & m_mask);
    }
    size_t write(const T *items, size_t count)
    {
        const size_t write = m_write.load(std::memory_order_relaxed);
        count = std::min(count, writeAvailable());
        for (size_t i = 0; i < count; ++i)
            m_items[(write + i) & m_mask] = items[i];
        m_write.store((write + count) & m_mask, std::memory_order_release);
        return count;
    }
    bool push(const T &item) { return write(&item, 1) == 1; }

    // Consumer side: what is there, and reading (as many as there are; the
    // number read).
    size_t readAvailable() const
    {
        const size_t read = m_read.load(std::memory_order_relaxed);
        const size_t write = m_write.load(std::memory_order_acquire);
        return (write - read) & m_mask;
    }
    size_t read(T *items, size_t count)
    {
        const size_t read = m_read.load(std::memory_order_relaxed);
        count = std::min(count, readAvailable());
        for (size_t i = 0; i < count; ++i)
            items[i] = m_items[(read + i) & m_mask];
        m_read.store((read + count) & m_mask, std::memory_order_release);
        return count;
    }
    bool pop(T &item) { return read(&item, 1) == 1; }

private:
    std::vector<T> m_items;
    size_t m_mask = 0;
    alignas(64) std::atomic<size_t> m_write{0};
    alignas(64) std::atomic<size_t> m_read{0};
};

} // namespace playout
