#include "frmHTMLEdit.h"

#include "dispatch/Desk4_FN.h"
#include "forms/ModalShow.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "trace/Trace.h"
#include "widgets/windows/WindowPlacement.h"
#include "webbrowser/uWebBrowser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace desk {

frmHTMLEdit::frmHTMLEdit(QWidget *parent)
    : QDialog(parent)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QStringLiteral("frmHTMLEdit"));
    setWindowTitle(QStringLiteral("Text Editor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    wbBody = new controls::uWebBrowser(this);
    wbBody->setObjectName(QStringLiteral("wbBody"));
    wbBody->setSimplecontextmenu(true);
    connect(wbBody, &controls::uWebBrowser::BeforeNavigate, this, &frmHTMLEdit::wbBody_BeforeNavigate);
    connect(wbBody, &controls::uWebBrowser::ContextMenu, this, &frmHTMLEdit::wbBody_ContextMenu);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(false);
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmHTMLEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmHTMLEdit::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wbBody, 1);
    layout->addLayout(buttons);
    resize(ql::twips(this, 9000), ql::twips(this, 6600));

    setupDocument();
}

frmHTMLEdit::~frmHTMLEdit() = default;

void frmHTMLEdit::setupDocument()
{
    newscore::cNewsDB *db = newsProgram().NewsDB.get();
    if (db && db->Settings())
        db->Settings()->SetupHTMLDoc(wbBody->Document());
}

void frmHTMLEdit::LoadText(const QString &HTMLBody)
{
    // Only OK confirms: a show that returns without an answer is a cancel.
    m_cancelled = true;
    wbBody->setDocumentHTML(HTMLBody);
    wbBody->setEditMode(true);
    // Writing the text replaced the document, and its styles with it.
    setupDocument();
    Desk4_FN::MoveCaretToStart(wbBody->editor());
    wbBody->ScrollToStart();
}

bool frmHTMLEdit::EditHTML(QString &HTMLBody)
{
    qlGeneral::TraceScope trace("frmHTMLEdit", "EditHTML");
    frmHTMLEdit dialog;
    dialog.LoadText(HTMLBody);
    ShowModal(dialog);
    const bool confirmed = !dialog.m_cancelled;
    if (confirmed)
        HTMLBody = dialog.wbBody->DocumentHTML();
    dialog.Unload(vbFormCode);
    return confirmed;
}

void frmHTMLEdit::cmdOK_Click()
{
    m_cancelled = false;
    accept();
}

void frmHTMLEdit::cmdCancel_Click()
{
    reject();
}

void frmHTMLEdit::reject()
{
    // Cancel, Escape and the close box all drop the change.
    m_cancelled = true;
    QDialog::reject();
}

void frmHTMLEdit::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        cmdCancel_Click();
    }
}

void frmHTMLEdit::wbBody_BeforeNavigate(const QString &URL, bool &Cancel)
{
    // The control already leaves the text in place; the answer only says
    // that a web link inside the text is never followed from here.
    if (URL.startsWith(QLatin1String("http://"), Qt::CaseSensitive))
        Cancel = true;
}

void frmHTMLEdit::wbBody_ContextMenu(bool &show)
{
    show = false;
}

} // namespace desk
