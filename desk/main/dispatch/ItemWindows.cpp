#include "ItemWindows.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"

#include "errors/NotAvailable.h"

#include "services/Interaction.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace desk::ItemWindows {

QMdiSubWindow *SubWindow(const Form &form)
{
    return qobject_cast<QMdiSubWindow *>(form.window().parentWidget());
}

bool IsVisible(const Form &form)
{
    // A minimised sub-window hides the window inside it; its frame says
    // whether it is shown.
    if (const QMdiSubWindow *sub = SubWindow(form))
        return !sub->isHidden();
    return !form.window().isHidden();
}

bool RefuseAtFormLimit()
{
    if (Forms::Count() <= kFormLimit)
        return false;
    services::msgBox(QStringLiteral("You must close some windows first"), services::vbInformation);
    return true;
}

void Warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

Form *Create(const char *kind, const QString &what)
{
    const QString name = QString::fromLatin1(kind);
    if (!windowCatalogue().Has(name)) {
        ql::ShowNotAvailable(what);
        return nullptr;
    }
    frmMain *main = MainWindow();
    Form *form = windowCatalogue().Create(name, main);
    if (!form)
        return nullptr;
    if (main && main->MdiArea() && !SubWindow(*form)) {
        QMdiSubWindow *sub = main->MdiArea()->addSubWindow(&form->window());
        // A window made before the main window shows (the editor pool's
        // first editor) would otherwise show with it, empty: it waits for
        // its own Show like every other.
        if (sub && !main->isVisible())
            sub->hide();
    }
    return form;
}

void SetNormal(Form &form)
{
    QWidget *frame = SubWindow(form);
    if (!frame)
        frame = &form.window();
    if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    // A shown sub-window is restored through its own frame, which brings
    // back its normal geometry; one not shown yet only changes its state.
    if (frame->isVisible())
        frame->showNormal();
    else
        frame->setWindowState(frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void Show(Form &form)
{
    if (QMdiSubWindow *sub = SubWindow(form)) {
        sub->show();
        form.window().show();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        form.window().show();
    }
}

void BringForward(Form &form)
{
    QWidget *frame = SubWindow(form);
    if (!frame)
        frame = &form.window();
    if (frame->windowState() & Qt::WindowMinimized)
        SetNormal(form);
    frame->raise();
    if (QMdiSubWindow *sub = SubWindow(form); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        form.window().activateWindow();
    form.window().setFocus();
}

} // namespace desk::ItemWindows
