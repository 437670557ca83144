#pragma once
// A stand-in item window for the shut-down tests: an MDI child named as the
// window it stands for ("frmStory", "frmAudio"), with unsaved work that its
// unload query asks about, as the real windows do. Cancel keeps it open and
// tells the main window.
#include "forms/Form.h"
#include "frmMain/frmMain.h"

#include "services/Interaction.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace kelvanetest {

class TestItemWindow : public QWidget, public desk::Form {
public:
    TestItemWindow(desk::frmMain &main, const QString &kind, const QString &title, bool unsaved)
        : Form(static_cast<QWidget &>(*this)), m_main(main), m_title(title), m_unsaved(unsaved)
    {
        setObjectName(kind);
        setWindowTitle(title);
        main.MdiArea()->addSubWindow(this)->show();
    }

protected:
    void Form_QueryUnload(bool &Cancel, int) override
    {
        if (!m_unsaved)
            return;
        const int answer = services::msgBox(QStringLiteral("Save the changes to ") + m_title + QStringLiteral("?"),
                                            services::vbYesNoCancel | services::vbQuestion);
        if (answer == services::vbCancel) {
            m_main.bUnloadCancelled = true;
            Cancel = true;
        }
    }
    // The sub-window owns it; it goes with the sub-window.
    bool deleteOnUnload() const override { return false; }

private:
    desk::frmMain &m_main;
    QString m_title;
    bool m_unsaved;
};

} // namespace kelvanetest
