#pragma once
// Drives the effect dialog in tests: the modal wait is replaced by a script
// that works in the shown dialog (typing, OK, Cancel, Escape, the close box)
// and returns the dialog's result; a directory with one logged-on user keeps
// the per-user presets.

#include "audioeditor/VelourEditFields.h"
#include "SystemDirectory.h"
#include "audioeditor/frmVelourEditTransform.h"
#include "forms/ModalShow.h"
#include "run/ProgramObjects.h"

#include "TestEnvironment.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "services/ScriptedInteraction.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace transformtest {

using desk::frmVelourEditTransform;
using Script = std::function<void(frmVelourEditTransform &)>;

// While it lives, every modal show of the dialog runs the script instead.
class ScriptedModal {
public:
    explicit ScriptedModal(Script script)
    {
        m_previous = desk::setModalShower([script = std::move(script)](QDialog &dialog) {
            auto &form = static_cast<frmVelourEditTransform &>(dialog);
            form.show();
            script(form);
            form.hide();
            return form.result();
        });
    }
    ~ScriptedModal() { desk::setModalShower(std::move(m_previous)); }
    ScriptedModal(const ScriptedModal &) = delete;
    ScriptedModal &operator=(const ScriptedModal &) = delete;

private:
    desk::ModalShower m_previous;
};

// A box entered and left as the focus moves (events sent straight to it, so
// no window needs to be active).
inline void enter(QLineEdit *box)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &in);
    QCoreApplication::processEvents();
}

inline void leave(QLineEdit *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Types into the box as the user would, key by key.
inline void type(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Pastes the text over the box's whole text.
inline void paste(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->insert(text);
}

inline void pressEnter(frmVelourEditTransform &form, QLineEdit *inBox)
{
    QTest::keyClick(inBox, Qt::Key_Return);
    (void)form;
}

// Scripted answers and, when asked, a logged-on user.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { answerer = &testsupport::freshAnswerer(); }
    void TearDown() override
    {
        desk::programObjects() = desk::ProgramObjects();
    }

    void logOn()
    {
        ASSERT_TRUE(m_folder.isValid());
        QString error;
        directory = testsupport::openDirectoryAsSystem({m_folder.path(), {}, "Directory"}, &error);
        ASSERT_TRUE(directory) << error.toStdString();
        auto user = directory->CreateUser(QStringLiteral("ann"));
        ASSERT_TRUE(user);
        ASSERT_TRUE(directory->SaveUser(*user) && directory->SetPassword(*user, "pw"));
        ASSERT_EQ(directory->LoginWithPassword(QStringLiteral("ann"), QStringLiteral("pw"), 0, QStringLiteral("Tests")),
                  directory::LoginResult::LoggedIn);
        desk::programObjects().Directory = directory;
    }

    QStringList warnings() const
    {
        QStringList prompts;
        for (const auto &shown : answerer->shown(QStringLiteral("msgbox")))
            prompts << shown.prompt;
        return prompts;
    }

    services::ScriptedInteraction *answerer = nullptr;
    std::shared_ptr<directory::Directory> directory;

private:
    QTemporaryDir m_folder;
};

} // namespace transformtest
