// The toolbar's commands, chosen by the button's key. The lock is applied
// here; the other commands arrive with their own parts of the window.
#include "frmStory.h"

#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmSpeechPreview.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"
#include "widgets/windows/MainWindowServices.h"

#include <QAction>
#include <QDialog>

namespace desk {

namespace {

// The speech preview with the story body's plain text (the body whichever
// editor has the focus), shown modally over the main window and unloaded
// when it closes.
void previewSpeech(const QString &text)
{
    const QString kind = QString::fromLatin1(WindowKinds::frmSpeechPreview);
    Form *form = Forms::Find(kind);
    if (!form)
        form = windowCatalogue().Create(kind, ql::mainForm());
    auto *preview = dynamic_cast<IfrmSpeechPreview *>(form);
    auto *dialog = form ? qobject_cast<QDialog *>(&form->window()) : nullptr;
    if (!preview || !dialog) {
        ql::ShowNotAvailable(QStringLiteral("The speech preview"));
        return;
    }
    preview->setPreviewText(text);
    ShowModal(*dialog);
    form->Unload(vbFormCode);
}

} // namespace

void frmStory::toolbarMain_ButtonClick(QAction *Button)
{
    if (!Button)
        return;
    const QString key = Button->objectName().toLower();
    qlGeneral::WriteTrace(QStringLiteral("frmStory:toolbarMain_ButtonClick Key=") + key, qlGeneral::kTraceEntryLevel);
    if (key == QLatin1String("locked"))
        ApplyLock();
    else if (key == QLatin1String("speak"))
        previewSpeech(wbBody->DocumentText());
}

void frmStory::toolbarMain_ButtonMenuClick(const QString &key)
{
    qlGeneral::WriteTrace(QStringLiteral("frmStory:toolbarMain_ButtonMenuClick Key=") + key.toLower(),
                          qlGeneral::kTraceEntryLevel);
}

} // namespace desk
