#include "DigitalIoBackend.h"

#include "ComediDigitalIo.h"

namespace hardware {

namespace {

DigitalIoMaker &installedMaker()
{
    static DigitalIoMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<DigitalIoBackend> MakeDigitalIo()
{
    if (installedMaker())
        return installedMaker()();
    return std::make_unique<ComediDigitalIo>();
}

void SetDigitalIoMaker(DigitalIoMaker maker)
{
    installedMaker() = std::move(maker);
}

} // namespace hardware
