#pragma once
// The cart browser window for the editor's tests, answering with the cart
// the test sets ("" is a cancel) and counting how often it was shown.
#include "forms/Form.h"
#include "interfaces/IfrmAudioBrowser.h"

#include <QWidget>

namespace velouredittest {

// The cart browser window, answering with the cart the test sets ("" is a
// cancel).
class ScriptedBrowser : public QWidget, public desk::Form, public desk::IfrmAudioBrowser {
public:
    ScriptedBrowser()
        : Form(static_cast<QWidget &>(*this))
    {
        setObjectName(QStringLiteral("frmAudioBrowser"));
    }
    void Show() override { ++shown; }
    void ShowModal() override { ++shown; }
    bool Visible() const override { return false; }
    bool Cancelled() const override { return answer.isEmpty(); }
    QString HDReference() const override { return answer; }
    void setHDReference(const QString &) override {}
    int DisplayMode() const override { return 2; }
    void setDisplayMode(int) override {}
    void setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &) override {}

    QString answer;
    int shown = 0;

protected:
    bool deleteOnUnload() const override { return false; }
};

} // namespace velouredittest
