// Shows a contact who is a user in the contact window of a running main
// window on a real X server (Xvfb), one picture per tab, saved as
// <folder>/frmContact-General.png, -Login, -Settings and -Notes.
//   xvfb-run -a desk_contact_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "reports/ContactWindows.h"
#include "reports/frmContact.h"

#include "dispatch/Desk4_FN.h"
#include "forms/WindowCatalogue.h"
#include "run/ProgramObjects.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "directory/uContact.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTabWidget>

// The exit code is 1 when the program does not start, the contact cannot be saved, no contact
// window opens or a picture fails to save, and 0 otherwise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    // Both answers are handed over before run.start(), so that whatever asks during the start
    // finds them waiting.
    run.answerer().answer(QStringList{kelvanetest::kAdmin, kelvanetest::kPassword});
    run.answerer().answer(int(services::vbNo));
    if (!run.started(run.start()))
        return 1;
    // This has to come before OpenContact below, whose result is expected to be a frmContact.
    desk::RegisterContactWindows();
    run.window->resize(1024, 768);

    // The categories are saved before the contact is given category 4, which is "Presenters" in
    // this tree.
    directory::Directory &dir = *desk::programObjects().Directory;
    auto root = directory::DirectoryTree::create();
    root->AddChild(directory::DirectoryTree::create(4, QStringLiteral("Presenters")));
    root->AddChild(directory::DirectoryTree::create(5, QStringLiteral("Press Officers")));
    dir.SaveContactCategories(*root);
    auto ann = dir.NewEntry(0);
    ann->setFullName(QStringLiteral("Ann-Marie Okafor"));
    ann->setLoginName(QStringLiteral("ann-marie"));
    ann->setCategory(4);
    // This is a reference into the contact itself, so the assignments below change ann directly
    // and SaveContact stores them.
    directory::ContactDetails &d = ann->Details();
    d.JobTitle = QStringLiteral("Breakfast Presenter");
    d.Company = QStringLiteral("Radio Kelvane");
    d.Address = QStringLiteral("Studio House\nHarbour Road\nKelvane KV1 2AB");
    d.Telephone1 = QStringLiteral("01632 960123");
    d.Mobile = QStringLiteral("07700 900456");
    d.EMail1 = QStringLiteral("ann-marie@kelvane.example");
    d.Website1 = QStringLiteral("https://kelvane.example/breakfast");
    ann->Rights().setCreateStories(true);
    ann->Rights().setEditStories(true);
    ann->Rights().setCreateContacts(true);
    ann->Rights().setAudioRights(1);
    ann->CartRights().setPersonalArea(9001, 9099);
    if (!dir.SaveContact(*ann))
        return 1;
    ann->Preferences().SetValue(QStringLiteral("Contact.Notes"),
                                QStringLiteral("Presents the breakfast show, 6 to 10 on weekdays.\n"
                                               "Covers the drive-time news on Fridays."));

    // The cast gives null both for no window and for a window of another kind, and either one ends
    // the run.
    auto *window = dynamic_cast<desk::frmContact *>(desk::Desk4_FN::OpenContact(ann));
    if (!window)
        return 1;
    // The pictures are taken of the parent widget, so it is the surrounding frame that gets the
    // size, not the form inside it.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->resize(520, 560);
    int failures = 0;
    const char *tabs[] = {"General", "Login", "Settings", "Notes"};
    // The index serves both as tab position and as place in the name list, so the names must
    // follow the order of the tabs: i = 2 shows the third tab and saves frmContact-Settings. A
    // failed picture is counted and the remaining tabs are still tried.
    for (int i = 0; i < 4; ++i) {
        window->ctlContact->Tabs()->setCurrentIndex(i);
        if (!testsupport::saveWindowPicture(window->parentWidget(), folder,
                                            QStringLiteral("frmContact-") + QString::fromLatin1(tabs[i])))
            ++failures;
    }
    window->Unload();
    return failures == 0 ? 0 : 1;
}
