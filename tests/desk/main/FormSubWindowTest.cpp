// A window in the main window's client area goes with its sub-window: the
// close box unloads the window and takes its frame along, so no empty frame
// is left behind; a window that keeps itself keeps its frame.
#include "forms/Form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {

class ClientWindow : public QWidget, public desk::Form {
public:
    explicit ClientWindow(bool keep) : Form(static_cast<QWidget &>(*this)), m_keep(keep) {}

protected:
    void Form_QueryUnload(bool &Cancel, int) override { Cancel = m_keep; }

private:
    bool m_keep;
};

struct Closing {
    bool keeps;
    bool frameStays;
};

class FormInSubWindow : public ::testing::TestWithParam<Closing> {};

TEST_P(FormInSubWindow, TheCloseBoxTakesTheFrameAlongUnlessTheWindowKeepsItself)
{
    QMdiArea area;
    auto *window = new ClientWindow(GetParam().keeps);
    QPointer<QMdiSubWindow> frame = area.addSubWindow(window);
    QPointer<QWidget> alive(window);
    area.show();
    frame->show();

    frame->close(); // the frame's close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(!frame.isNull(), GetParam().frameStays);
    EXPECT_EQ(!alive.isNull(), GetParam().frameStays);
    EXPECT_EQ(area.subWindowList().size(), GetParam().frameStays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Closing, FormInSubWindow,
                         ::testing::Values(Closing{false, false}, Closing{true, true}),
                         [](const auto &info) { return info.param.keeps ? "KeptByItsQuery" : "Unloaded"; });

} // namespace
