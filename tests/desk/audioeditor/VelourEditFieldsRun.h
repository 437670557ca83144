#pragma once
// What the tests of the cart details fields share: an editor window emptied
// for a cart number, the details not being loaded, and typing, pasting and
// entering a field as a person does.
#include "VelourEditRun.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace velouredittest {

class VelourEditFieldsRun : public VelourEditRun {
protected:
    void SetUp() override
    {
        VelourEditRun::SetUp();
        if (HasFatalFailure())
            return;
        editor = open(kCart);
        ASSERT_TRUE(editor);
        editor->ClearDetails(2);
        editor->EditHDRef = kCart;
        editor->ClearEdits();
        run.answerer().clear();
    }

    desk::frmVelourEdit *editor = nullptr;
    audiostore::HDItem &item() const { return *editor->mclsAudioInformation; }

    // Typed key by key at the end of what the field holds.
    static void type(QWidget *field, const QString &text)
    {
        // A masked field fills from its first place, another goes on at the end.
        if (auto *line = qobject_cast<QLineEdit *>(field); line && !line->inputMask().isEmpty())
            line->home(false);
        else if (line)
            line->end(false);
        QTest::keyClicks(field, text);
    }
    static void retype(QLineEdit *field, const QString &text)
    {
        field->clear();
        type(field, text);
    }
    // The focus arriving as a click or Tab brings it, and what runs after.
    static void enter(QWidget *field)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &in);
        QCoreApplication::processEvents();
    }
    static void leave(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
        QCoreApplication::processEvents();
    }

    inline static const QString kCart = QStringLiteral("9001");
};

} // namespace velouredittest
