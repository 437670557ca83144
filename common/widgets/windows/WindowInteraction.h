#pragma once
// The answerer of programs with a screen, in the system's own windows: text
// input through the input box and long work through the progress window
// (with Cancel when the work can be stopped); everything else as the plain
// window-backed answerer does it. A program installs it once at start-up:
//   services::installInteraction(std::make_shared<ql::WindowInteraction>());

#include "services/GuiInteraction.h"

#include <QPointer>

namespace ql {

class frmProgress;

class WindowInteraction : public services::GuiInteraction {
public:
    WindowInteraction();
    ~WindowInteraction() override;

    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;
    void progressBegin(const QString &caption, bool cancellable) override;
    void progressUpdate(int percent, const QString &text) override;
    bool progressCancelRequested() override;
    void progressEnd() override;

    // The progress window while long work runs, else null.
    frmProgress *progressWindow() const { return m_progress; }

private:
    QPointer<frmProgress> m_progress;
    bool m_cancelled = false;
};

} // namespace ql
