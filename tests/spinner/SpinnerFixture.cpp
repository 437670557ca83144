#include "SpinnerFixture.h"

#include "spinner/Whirlet.h"

#include <cmath>

namespace spinnertest {

ISpinner *newSpinner()
{
    void *found = nullptr;
    if (DllGetClassObject(CLSID_Spinner, config::IID_IClassFactory, &found) != config::S_OK)
        return nullptr;
    auto *factory = static_cast<config::IClassFactory *>(found);
    void *object = nullptr;
    factory->CreateInstance(nullptr, IID_ISpinner, &object);
    factory->Release();
    return static_cast<ISpinner *>(object);
}

QColor colourOf(OLE_COLOR colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QColor halfBrightOf(OLE_COLOR colour)
{
    const QColor c = colourOf(colour);
    return QColor(c.red() / 2, c.green() / 2, c.blue() / 2);
}

QColor mix(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

::testing::AssertionResult isNear(const QColor &actual, const QColor &expected, int tolerance)
{
    if (std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance && actual.alpha() == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "pixel " << actual.name(QColor::HexArgb).toStdString() << ", expected near "
        << expected.name(QColor::HexArgb).toStdString();
}

void SpinnerTest::SetUp()
{
    picture.fill(Qt::transparent);
    clock = newSpinner();
    ASSERT_NE(clock, nullptr);
    VARIANT_BOOL ready = 0;
    ASSERT_EQ(clock->Initialise(&picture, &ready), config::S_OK);
    ASSERT_EQ(ready, 1);
    clock->put_BulletinLength(100.0f);
    clock->put_InnerRadius(100);
    clock->put_OuterRadius(110);
    clock->put_OuterColour(kRed);
    clock->put_CentreX(kCentre);
    clock->put_CentreY(kCentre);
    clock->put_BackgroundWidth(kSize);
}

void SpinnerTest::TearDown()
{
    if (clock) {
        EXPECT_EQ(clock->Release(), 0u);
        clock = nullptr;
    }
}

QPoint SpinnerTest::polar(double degrees, double radius)
{
    const double a = degrees * M_PI / 180.0;
    return QPoint(int(std::floor(kCentre + radius * std::sin(a))), int(std::floor(kCentre - radius * std::cos(a))));
}

QImage SpinnerTest::drawn()
{
    EXPECT_EQ(clock->Draw(), config::S_OK);
    return picture.copy();
}

} // namespace spinnertest
