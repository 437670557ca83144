#pragma once
// An in-memory digital I/O board for tests: boards exist by device number
// once a test touches them, hold eight input and eight output port bytes,
// record every write, and fail a selection, a read or a write with the code a
// test sets. Install() makes every new backend one of these.

#include "DigitalIoBackend.h"

#include <QList>
#include <QPair>
#include <array>
#include <map>

namespace hardware {

struct FakeDigitalBoard {
    std::array<uint8_t, 8> inputs{};
    std::array<uint8_t, 8> outputs{};
    // The code a selection with that access mode answers (success if absent).
    std::map<int32_t, int32_t> selectCodes;
    int32_t readCode = 0;
    int32_t writeCode = 0;
    // Every successful write: port, byte.
    QList<QPair<int, int>> writes;
    int reads = 0;
};

class FakeDigitalIo : public DigitalIoBackend {
public:
    int32_t SelectDevice(int32_t deviceNumber, int32_t accessMode) override;
    bool Selected() const override { return m_device >= 0; }
    int32_t ReadPort(int32_t port, uint8_t &value) override;
    int32_t ReadOutputPort(int32_t port, uint8_t &value) override;
    int32_t WritePort(int32_t port, uint8_t value) override;
    void Release() override { m_device = -1; }

    // Board `deviceNumber`, made on first use.
    static FakeDigitalBoard &Board(int32_t deviceNumber);
    // Forgets every board.
    static void Reset();
    // New backends are fakes until SetDigitalIoMaker({}).
    static void Install();

private:
    FakeDigitalBoard *board() const;
    int32_t m_device = -1;
};

} // namespace hardware
