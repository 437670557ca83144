// The digital I/O backends: comedi without a board answers the board codes'
// "no such device", and the in-memory board the tests of the hardware
// manager drive.

#include "hardware/ComediDigitalIo.h"
#include "hardware/DigitalIoCodes.h"
#include "hardware/FakeDigitalIo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hardware;

TEST(DigitalIoComedi, NoBoardAnswersDeviceDoesNotExist)
{
    QTemporaryDir dir;
    const QString previous = ComediDigitalIo::DevicePrefix();
    ComediDigitalIo::SetDevicePrefix(dir.filePath(QStringLiteral("comedi")));
    ComediDigitalIo board;
    for (int32_t mode : {kDioAccessRead, kDioAccessWrite}) {
        const int32_t code = board.SelectDevice(0, mode);
        EXPECT_EQ(DioErrorText(code), QStringLiteral("Device does not exist."));
        EXPECT_FALSE(board.Selected());
    }
    uint8_t value = 7;
    EXPECT_EQ(board.ReadPort(0, value), kDioDeviceNotOpen);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(board.WritePort(0, 1), kDioDeviceNotOpen);
    ComediDigitalIo::SetDevicePrefix(previous);
}

TEST(DigitalIoFake, BoardsExistFailAndRecordAsTheTestSays)
{
    FakeDigitalIo::Reset();
    FakeDigitalIo io;
    EXPECT_EQ(io.SelectDevice(3, kDioAccessRead), kDioDeviceNotExist);
    FakeDigitalBoard &board = FakeDigitalIo::Board(3);
    board.inputs[1] = 0x5A;
    board.selectCodes[kDioAccessWrite] = kDioDriverNotFound;
    EXPECT_EQ(io.SelectDevice(3, kDioAccessWrite), kDioDriverNotFound);
    EXPECT_FALSE(io.Selected());
    ASSERT_EQ(io.SelectDevice(3, kDioAccessRead), kDioSuccess);
    uint8_t value = 0;
    EXPECT_EQ(io.ReadPort(1, value), kDioSuccess);
    EXPECT_EQ(value, 0x5A);
    EXPECT_EQ(io.WritePort(2, 0x81), kDioSuccess);
    board.writeCode = kDioIoTimeout;
    EXPECT_EQ(io.WritePort(2, 0x01), kDioIoTimeout);
    EXPECT_EQ(board.writes, (QList<QPair<int, int>>{{2, 0x81}}));
    EXPECT_EQ(io.ReadOutputPort(2, value), kDioSuccess);
    EXPECT_EQ(value, 0x81);
    FakeDigitalIo::Reset();
}

TEST(DigitalIoCodes, TextsOfListedCodesOnly)
{
    const std::pair<int32_t, const char *> cases[] = {
        {kDioSuccess, "Success."},
        {kDioUndefinedError, "Undefined error."},
        {kDioDriverNotFound, "Driver not found."},
        {1, ""},
        {int32_t(0xE000001Eu), ""},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(DioErrorText(code), QString::fromLatin1(text)) << code;
}
