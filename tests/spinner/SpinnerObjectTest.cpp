// The clock as an object: its start on a picture, its properties, its
// lifetime and the library's answer to whether it may be unloaded.

#include "SpinnerFixture.h"

#include "spinner/Whirlet.h"

namespace spinnertest {
namespace {

using namespace config;

TEST_F(SpinnerTest, InitialiseRefusesNoPictureAndFailsOnOneItCannotDrawOn)
{
    VARIANT_BOOL ready = 7;
    EXPECT_EQ(clock->Initialise(nullptr, &ready), E_INVALIDARG);
    EXPECT_EQ(ready, 7);
    clock->AddWedge(0, 50, kGrey, kGreen, 1);
    EXPECT_FALSE(drawn().isNull()); // still drawing on the picture it had
    EXPECT_EQ(at(polar(45, 50)), colourOf(kGrey));

    // A picture no painter takes, and none at all: S_FALSE, not ready, and
    // Draw draws nothing on either picture from then on.
    QImage indexed(64, 64, QImage::Format_Indexed8);
    indexed.setColorCount(1);
    indexed.setColor(0, qRgb(1, 2, 3));
    indexed.fill(0);
    QImage none;
    for (QImage *bad : {&indexed, &none}) {
        picture.fill(Qt::black);
        const QImage before = bad->copy();
        EXPECT_EQ(clock->Initialise(bad, &ready), S_FALSE);
        EXPECT_EQ(ready, 0);
        EXPECT_EQ(clock->Draw(), S_OK);
        EXPECT_EQ(*bad, before);
        EXPECT_EQ(at(polar(45, 50)), QColor(Qt::black));
        EXPECT_EQ(clock->Initialise(bad, nullptr), S_FALSE);
    }
}

TEST_F(SpinnerTest, DrawBeforeInitialiseDrawsNothing)
{
    ISpinner *fresh = newSpinner();
    fresh->put_BulletinLength(100);
    fresh->put_InnerRadius(100);
    fresh->AddWedge(0, 50, kGrey, kGreen, 1);
    EXPECT_EQ(fresh->Draw(), S_OK);
    EXPECT_EQ(fresh->Clear(), S_OK);
    fresh->Release();
}

TEST_F(SpinnerTest, SecondInitialiseMovesToTheNewPictureKeepingEverything)
{
    clock->AddWedge(0, 50, kGrey, kGreen, 1);
    clock->put_CurrentPosition(75);
    drawn();
    QImage second(kSize, kSize, QImage::Format_RGB32);
    VARIANT_BOOL ready = 0;
    ASSERT_EQ(clock->Initialise(&second, &ready), S_OK);
    EXPECT_EQ(ready, 1);
    const QImage first = picture.copy();
    clock->Draw();
    EXPECT_EQ(picture, first);
    EXPECT_EQ(second.pixelColor(polar(45, 50)), colourOf(kGrey));
    EXPECT_EQ(second.pixelColor(polar(225, 50)), QColor(255, 0, 0));
    EXPECT_TRUE(isNear(second.pixelColor(5, 0), QColor(191, 191, 191), 2));
}

TEST_F(SpinnerTest, DrawFollowsThePictureTheClientResizes)
{
    picture = QImage(60, 30, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(clock->Draw(), S_OK);
    EXPECT_TRUE(isNear(picture.pixelColor(5, 0), QColor(191, 191, 191), 2));
    picture = QImage();
    EXPECT_EQ(clock->Draw(), S_OK);
}

TEST_F(SpinnerTest, PropertiesKeepWhatIsPutAndGettersGuardTheirPointer)
{
    ISpinner *s = newSpinner();
    int32_t n = 5;
    float f = 5;
    OLE_COLOR c = 5;
    // A new object starts at zero.
    EXPECT_EQ(s->get_CentreX(&n), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s->get_OuterColour(&c), S_OK);
    EXPECT_EQ(c, 0u);

    s->put_InnerRadius(-7);
    s->put_OuterRadius(110);
    s->put_OuterColour(0x80000005); // a system colour is kept as it is
    s->put_CentreX(-3);
    s->put_CentreY(4);
    s->put_BackgroundWidth(-1);
    s->put_BulletinLength(-2.5f);
    s->put_CurrentPosition(-9.5f);
    struct IntCase {
        const char *name;
        HRESULT (ISpinner::*get)(int32_t *);
        int32_t value;
        HRESULT nullResult;
    };
    const IntCase ints[] = {
        {"InnerRadius", &ISpinner::get_InnerRadius, -7, E_POINTER},
        {"OuterRadius", &ISpinner::get_OuterRadius, 110, E_POINTER},
        {"CentreX", &ISpinner::get_CentreX, -3, S_OK},
        {"CentreY", &ISpinner::get_CentreY, 4, S_OK},
        {"BackgroundWidth", &ISpinner::get_BackgroundWidth, -1, S_OK},
    };
    for (const IntCase &c : ints) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((s->*c.get)(&n), S_OK);
        EXPECT_EQ(n, c.value);
        EXPECT_EQ((s->*c.get)(nullptr), c.nullResult);
    }
    EXPECT_EQ(s->get_OuterColour(&c), S_OK);
    EXPECT_EQ(c, 0x80000005u);
    EXPECT_EQ(s->get_OuterColour(nullptr), E_POINTER);
    EXPECT_EQ(s->get_BulletinLength(&f), S_OK);
    EXPECT_EQ(f, -2.5f);
    EXPECT_EQ(s->get_BulletinLength(nullptr), S_OK);
    EXPECT_EQ(s->get_CurrentPosition(&f), S_OK);
    EXPECT_EQ(f, -9.5f);
    EXPECT_EQ(s->get_CurrentPosition(nullptr), S_OK);
    s->Release();
}

TEST(SpinnerLifetime, ObjectsAndLocksKeepTheLibraryInUse)
{
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    void *found = nullptr;
    EXPECT_EQ(DllGetClassObject("{00000000-0000-0000-0000-000000000001}", IID_IClassFactory, &found),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(found, nullptr);
    // The identifier in any letter case.
    ASSERT_EQ(DllGetClassObject("{8cc49c28-4ef4-4933-9850-89e73c2a0818}", IID_IClassFactory, &found), S_OK);
    auto *factory = static_cast<IClassFactory *>(found);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // a held factory counts

    void *object = reinterpret_cast<void *>(1);
    EXPECT_EQ(factory->CreateInstance(factory, WhirletLib::IID_ISpinner, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    const char *IID_IDispatch = "{00020400-0000-0000-C000-000000000046}";
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), S_OK);
    auto *unknown = static_cast<IUnknown *>(object);
    void *asSpinner = nullptr;
    ASSERT_EQ(unknown->QueryInterface(WhirletLib::IID_ISpinner, &asSpinner), S_OK);
    EXPECT_EQ(unknown->QueryInterface(IID_IDispatch, &object), E_NOINTERFACE);
    auto *spinner = static_cast<ISpinner *>(asSpinner);
    EXPECT_EQ(spinner->AddRef(), 3u);
    EXPECT_EQ(spinner->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);

    EXPECT_EQ(factory->LockServer(true), S_OK);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // the object and the lock
    EXPECT_EQ(spinner->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // the lock
    EXPECT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

} // namespace
} // namespace spinnertest
