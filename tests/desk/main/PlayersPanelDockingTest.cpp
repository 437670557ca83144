// The start-up docks the players panel into the players area in the area's
// colour, keeping the parent it had, and the area's resize moves it.

#include "KelvaneRun.h"

#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmPlayers.h"
#include "interfaces/WindowKinds.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A players panel that records what the main window tells it.
class StubPlayersPanel : public QWidget, public desk::Form, public desk::IfrmPlayers {
public:
    StubPlayersPanel() : QWidget(nullptr, Qt::Window), Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QStringLiteral("frmPlayers"));
    }
    void setBackColor(const QColor &colour) override { backColour = colour; }
    QWidget *OriginalParent() const override { return original; }
    void setOriginalParent(QWidget *parent) override
    {
        original = parent;
        originalSet = true;
    }
    void UpdateSettings() override { ++updates; }

    QColor backColour;
    QPointer<QWidget> original;
    bool originalSet = false;
    int updates = 0;
};

class PlayersPanelDocking : public ::testing::Test {
protected:
    void SetUp() override
    {
        desk::windowCatalogue().Register(QString::fromLatin1(desk::WindowKinds::frmPlayers),
                                         [](QWidget *) -> desk::Form * { return new StubPlayersPanel; });
        ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get())
                form->Unload(desk::vbFormCode);
        run.stop();
    }

    kelvanetest::KelvaneRun run;
};

} // namespace

TEST_F(PlayersPanelDocking, TheStartUpDocksThePanelIntoThePlayersArea)
{
    auto *panel = dynamic_cast<StubPlayersPanel *>(desk::Forms::Find(QString::fromLatin1(desk::WindowKinds::frmPlayers)));
    ASSERT_TRUE(panel);
    QWidget *area = run.window->picPlayers;
    EXPECT_EQ(panel->parentWidget(), area);
    EXPECT_FALSE(panel->isWindow());
    EXPECT_TRUE(panel->originalSet);
    EXPECT_EQ(panel->backColour, area->palette().color(QPalette::Window));
    // The area's notice gives way; a resize of the area fills it with the panel.
    area->resize(area->width() + 40, area->height());
    run.window->picPlayers_Resize();
    EXPECT_EQ(panel->geometry(), QRect(0, 0, area->width(), area->height()));
}
