// The renderer the render services hand out draws on the palette's window
// colour, follows a palette change with one FactorsChanged, and keeps the
// numeric settings it is given.
#include "graphics/GraphicsRenderServices.h"
#include "graphics/ColourRenderer.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(GraphicsRenderServicesTest, RendererFollowsThePaletteAndKeepsItsSettings)
{
    const QPalette original = QApplication::palette();
    controls::GraphicsRenderServices services;
    const auto renderer = services.CreateRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->BackColour(), original.window().color());
    EXPECT_NE(services.CreateRenderer(), renderer);

    renderer->setNumericSetting(0, 11);
    EXPECT_EQ(renderer->NumericSetting(0), 11);
    EXPECT_EQ(renderer->NumericSetting(1), 0);

    QSignalSpy changed(renderer.get(), &controls::ColourRenderer::FactorsChanged);
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x30, 0x40));
    QApplication::setPalette(dark);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(renderer->BackColour(), QColor(0x20, 0x30, 0x40));

    // A palette change that leaves the window colour alone changes nothing
    // the renderer draws with.
    QPalette sameWindow = dark;
    sameWindow.setColor(QPalette::Text, Qt::red);
    QApplication::setPalette(sameWindow);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(renderer->NumericSetting(0), 11);

    QApplication::setPalette(original);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(renderer->BackColour(), original.window().color());
}

} // namespace
