#include "widgets/localisation/ControlCharset.h"

#include "localisation/Localisation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

TEST(ControlCharsetTest, ControlsGetTheSystemCharset)
{
    EXPECT_FALSE(ql::SetControlsToSysCharSet(nullptr));
    QWidget window;
    auto *text = new QLineEdit(&window);
    auto *check = new QCheckBox(&window);
    auto *slider = new QSlider(&window);
    EXPECT_TRUE(ql::SetControlsToSysCharSet(&window));
    EXPECT_EQ(text->property(ql::kCharsetProperty), QVariant(int(ql::localisation().SystemCharset())));
    EXPECT_FALSE(check->property(ql::kCharsetProperty).isValid());
    EXPECT_FALSE(slider->property(ql::kCharsetProperty).isValid());
}

} // namespace
