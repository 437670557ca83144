// The toolbar's commands, chosen by the lower-cased key of the button or of
// the drop-down menu entry, handed to the part of the window that does them.
#include "frmStory.h"

#include "frmMain/frmMain.h"

#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmSpeechPreview.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"
#include "webbrowser/uWebBrowser.h"
#include "widgets/help/HelpManual.h"
#include "widgets/windows/MainWindowServices.h"

#include <QAction>
#include <QDialog>
#include <QMap>
#include <functional>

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
    // The editor's character formats and lists, on the focused editor only.
    const auto onEditor = [this](void (controls::uWebBrowser::*command)()) {
        if (controls::uWebBrowser *editor = FocusedEditor())
            (editor->*command)();
    };
    static const QMap<QString, int> editActions = {
        {QStringLiteral("cut"), 0},  {QStringLiteral("copy"), 1}, {QStringLiteral("delete"), 2},
        {QStringLiteral("paste"), 3}, {QStringLiteral("undo"), 4}, {QStringLiteral("redo"), 5},
    };
    const QMap<QString, std::function<void()>> commands = {
        {QStringLiteral("new"), [this] { NewStoryCommand(); }},
        {QStringLiteral("save"), [this] { SaveDetails(); }},
        {QStringLiteral("print"),
         [this] {
             if (frmMain *main = MainWindow())
                 main->PrintStoryObjectHTML(mclsStory, true);
         }},
        {QStringLiteral("font"), [this] { FontCommand(); }},
        {QStringLiteral("resetfont"), [this] { ResetFontCommand(); }},
        {QStringLiteral("bold"), [onEditor] { onEditor(&controls::uWebBrowser::ToggleBold); }},
        {QStringLiteral("italic"), [onEditor] { onEditor(&controls::uWebBrowser::ToggleItalic); }},
        {QStringLiteral("underline"), [onEditor] { onEditor(&controls::uWebBrowser::ToggleUnderline); }},
        {QStringLiteral("strikethrough"), [onEditor] { onEditor(&controls::uWebBrowser::ToggleStrikeThrough); }},
        {QStringLiteral("bulletlist"),
         [this] {
             if (controls::uWebBrowser *editor = FocusedEditor())
                 editor->SendBrowserCommand(QStringLiteral("InsertUnOrderedList"), false);
         }},
        {QStringLiteral("hyperlink"), [this] { HyperlinkCommand(); }},
        {QStringLiteral("internet"), [this] { PublishCommand(); }},
        {QStringLiteral("spell"), [this] { SpellCheck(); }},
        {QStringLiteral("locked"), [this] { ApplyLock(); }},
        {QStringLiteral("twitter"), [this] { PostToTwitter(); }},
        {QStringLiteral("facebook"), [this] { PostToFacebook(); }},
        {QStringLiteral("audioboom"), [this] { PostToAudioBoom(); }},
        {QStringLiteral("cms"), [this] { PostToCms(); }},
        {QStringLiteral("speak"), [this] { previewSpeech(wbBody->DocumentText()); }},
    };
    if (editActions.contains(key))
        ProcessAction(editActions.value(key));
    else if (const auto command = commands.constFind(key); command != commands.cend())
        (*command)();
    else if (key == QLatin1String("help"))
        ql::ShowHelp(ql::HelpPageOf(this));
}

void frmStory::toolbarMain_ButtonMenuClick(const QString &key)
{
    const QString lower = key.toLower();
    qlGeneral::WriteTrace(QStringLiteral("frmStory:toolbarMain_ButtonMenuClick Key=") + lower,
                          qlGeneral::kTraceEntryLevel);
    if (lower.startsWith(QLatin1String("fontsize")))
        FontSizeCommand(lower);
    else if (lower == QLatin1String("resetfontforce"))
        ResetFontForceCommand();
}

} // namespace desk
