// Shows the main window on a real X server (Xvfb) with a story window the
// dispatcher opened on a stored story (title, body, three carts,
// destinations, a hyperlink) and saves the story window as
// <folder>/frmStory.png (and its Audio, Other and Internet tabs), then the
// news item picker listing audio items as <folder>/frmSelectNewsItem.png, the
// Attach tab previewing a photograph (frmStory-attach.png), the picture strip
// (frmStory-pictures.png) and the picture editor (frmImageEditor.png), for a
// person to look at.
//   xvfb-run -a desk_story_screenshots <folder>
#include "AudioFixtures.h"
#include "KelvaneRun.h"
#include "StoryWindows.h"
#include "WindowPicture.h"
#include "frmImageEditor.h"
#include "frmSelectNewsItem.h"
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"
#include "forms/ModalShow.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryTree.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/StoryListRow.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "webbrowser/uWebBrowser.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

namespace {

// A cart holding a few seconds of tone, titled.
QString toneCart(audiostore::DuzoRazAudio &store, const QString &folder, const QString &cart, const QString &title,
                 int seconds)
{
    // The cart number is part of the file name, so the tones for different carts do not overwrite
    // one another in the same folder.
    const QString wav = folder + QStringLiteral("/tone-") + cart + QStringLiteral(".wav");
    // The length is the rate times the seconds: 7 seconds at 22050 Hz gives 154350 frames. If the
    // file cannot be written or imported, the result is an empty string.
    if (!audiotest::writeWav(wav, {22050, 1, int64_t(22050) * seconds}))
        return {};
    if (!store.ImportAudioFile(cart, wav, 0))
        return {};
    // The title is put on the item as the store gives it back, so the import has to come first.
    auto item = store.GetHDItem(cart, audiostore::kLoadEverything);
    item->setTitle(title);
    store.SaveHDItem(cart, *item, audiostore::cfgDescription);
    // Callers get the store's own form of the number. The news items below pass their carts
    // through the same call, so both name a cart alike.
    return store.NormaliseCart(cart);
}

} // namespace

// One story window serves for all its pictures, so the steps build on one another. A step of the
// setup that fails ends the run with 1 at once; a picture that fails is counted, the rest are
// still taken, and the exit code is then 1.
int main(int argc, char **argv)
{
    // QApplication comes before the widgets, and before the folder is read, because Qt takes the
    // options it knows out of argc and argv.
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    // Declared before the run, so it is destroyed after it and is still there while the program
    // shuts down.
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    desk::RegisterStoryWindows();
    if (!run.startedShown(1200, 900))
        return 1;
    // qWait keeps handling events while it waits, so pending layout and painting get done; a plain
    // sleep would leave them undone. The other waits before pictures serve the same end.
    QTest::qWait(200);
    auto &db = *desk::newsProgram().NewsDB;
    auto &store = *desk::programObjects().DuzoRazAudio;

    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire: crews called to the old grain store"));
    story->setAuthor(kelvanetest::kAdmin);
    // The two audio markers are written with entities, so they stand in the body as text in angle
    // brackets. Written plainly, an HTML parser would take them for a tag.
    story->setBody(QStringLiteral(
        "<p><b>Fire crews from three stations were called to the old grain store on Harbour Street just after ten "
        "o'clock this morning.</b></p>"
        "<p>Thick smoke could be seen across the bay, and people living nearby were asked to keep their windows "
        "closed. The coastguard closed the inner harbour to boats while the fire was brought under control.</p>"
        "<p>&lt;AUDIO&gt;</p>"
        "<p>Station manager Ruth Okafor said nobody was inside the building when the fire started, and that the "
        "cause is not yet known.</p>"
        "<p>&lt;AUDIO&gt;</p>"
        "<p>The road along the quay is expected to stay closed until the evening rush hour.</p>"));
    story->setOutCue(QStringLiteral("...back to the studio."));
    story->setHyperlink(QStringLiteral("https://news.example/harbour-fire"));
    // Three carts of 7, 5 and 12 seconds, so no two have the same length.
    for (const auto &[cart, title, seconds] :
         {std::tuple{"9201", "Harbour fire: station manager", 7}, std::tuple{"9202", "Harbour fire: neighbour", 5},
          std::tuple{"9203", "Harbour fire: coastguard", 12}}) {
        const QString number = toneCart(store, run.root(), QString::fromLatin1(cart), QString::fromLatin1(title), seconds);
        // The item is loaded again here rather than handed over by toneCart, so it carries the
        // title that was saved there.
        story->HDItems()->Add(store.GetHDItem(number, audiostore::kLoadForReading));
    }
    // Where the station publishes, as the administrator would have set it up.
    const auto destinations = db.Destinations();
    // Gives back the new node so that it can be a parent in its turn: 903 and 904 go under 902,
    // while 901, 902 and 905 sit at the top.
    const auto add = [](const directory::DirectoryTree::Ptr &parent, int16_t number, const char *name) {
        auto item = directory::DirectoryTree::create(number, QString::fromLatin1(name));
        parent->AddChild(item);
        return item;
    };
    add(destinations, 901, "Station web site");
    const auto social = add(destinations, 902, "Social media");
    add(social, 903, "Twitter");
    add(social, 904, "Facebook");
    add(destinations, 905, "Partner stations");
    // One destination from the top level and one nested under "Social media". Both must be in the
    // tree by now.
    story->AddDestinationByNumber(901);
    story->AddDestinationByNumber(903);
    if (!db.SaveStory(story)) {
        std::fprintf(stderr, "the story could not be saved\n");
        return 1;
    }
    // Sent to the web site already.
    story->Destination(1)->DateSent = story->Created();
    // The sending date was set after SaveStory, so it is in the object handed over here and not in
    // what was saved above. The cast gives null both when nothing opened and when the window is of
    // another type.
    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::OpenStory(story));
    if (!window) {
        std::fprintf(stderr, "no story window opened:\n%s\n", qPrintable(run.trace()));
        return 1;
    }
    QTest::qWait(400);
    // Inside an MDI area the parent is the sub-window, so picturing the parent brings in the title
    // bar and border. A window without a parent is pictured itself.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    int failures = 0;
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmStory")))
        ++failures;
    // Tabs are picked by position, counted from 0: 1 is Audio, 2 Internet, 4 Attach and 5 Other.
    // If the window's tabs are reordered, these numbers must follow, or a picture shows the wrong
    // page under its name.
    window->tbsMain->setCurrentIndex(1);
    QTest::qWait(200);
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmStory-audio")))
        ++failures;
    window->tbsMain->setCurrentIndex(5);
    QTest::qWait(200);
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmStory-other")))
        ++failures;
    // The web versions made with the window's own buttons.
    window->tbsMain->setCurrentIndex(2);
    window->cmdCopyTitleToWebTitle_Click();
    window->txtWebSubTitle->setText(QStringLiteral("Road along the quay closed until the evening"));
    window->cmdCopyBodyToWebBody_Click();
    // The short text is the first paragraph of the web body, here the lead about the three fire
    // crews, so the body has to be copied before this line.
    window->wbWebBodyShort->setDocumentHTML(window->wbWebBody->Paragraphs().value(0).html);
    QTest::qWait(200);
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmStory-internet")))
        ++failures;
    // The web texts were filled in for the picture and are not saved, so the story is marked as
    // unchanged again.
    window->NewsStory()->setEdited(false);

    // The news item picker over the main window, listing the station's audio
    // items, as the cart field's Browse button shows it.
    const auto categories = db.AudioCategories();
    // Category 100 is used if it exists, otherwise the first one in the list (Item counts from 1),
    // and 0 if there are no categories at all.
    int16_t category = 100;
    if (!categories || !categories->FindItem(category))
        category = categories && categories->Count() > 0 ? categories->Item(1)->ItemNumber() : 0;
    // Carts 9201 to 9203 got a tone above; for 9204 and 9205 just the news item is made.
    for (const auto &[cart, title] :
         {std::pair{"9201", "Harbour fire: station manager"}, std::pair{"9202", "Harbour fire: neighbour"},
          std::pair{"9203", "Harbour fire: coastguard"}, std::pair{"9204", "Council budget: leader's reply"},
          std::pair{"9205", "Ferry timetable change: operator"}}) {
        auto audio = db.GetNewAudio();
        audio->setTitle(QString::fromLatin1(title));
        audio->setHDReference(store.NormaliseCart(QString::fromLatin1(cart)));
        // The picker is opened on this same category below; items filed under another would not
        // belong in its list.
        audio->setCategory(category);
        audio->setAuthor(kelvanetest::kAdmin);
        db.SaveAudio(audio, false);
    }
    // Stands in for the person at a modal dialog: it shows the picker, takes the picture, cancels
    // and reports Rejected. It must be in place before SelectNewsItem is called.
    desk::setModalShower([&](QDialog &dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog turns up, so the wrong
        // window is not pictured under this name.
        auto &picker = dynamic_cast<desk::frmSelectNewsItem &>(dialog);
        picker.resize(720, 520);
        picker.show();
        QTest::qWait(300);
        const auto *model = picker.ctlItems->model();
        if (model->rowCount() > 0)
            picker.ctlItems->grdItems->setCurrentIndex(model->index(0, newscore::colTitle));
        QTest::qWait(200);
        if (model->rowCount() == 0)
            std::fprintf(stderr, "the picker lists no audio items\n");
        // An empty list counts as one failure and no picture is saved, since the row count is
        // tested first.
        if (model->rowCount() == 0 || !testsupport::saveWindowPicture(&picker, folder, QStringLiteral("frmSelectNewsItem")))
            ++failures;
        picker.cmdCancel->click();
        return int(QDialog::Rejected);
    });
    desk::frmSelectNewsItem::SelectNewsItem(newscore::nitAudio, category);
    // The function refers to local variables of main, so it is taken out again as soon as the
    // picker is done.
    desk::setModalShower({});

    // The Attach tab previewing a photograph among the story's files, and
    // the picture editor on that photograph.
    const QString photo = run.root() + QStringLiteral("/harbour.jpg");
    {
        // A new QImage holds undefined pixels. The sky (rows 0 to 399) and the water (400 to 639)
        // together cover all 640 rows, so none are left over.
        QImage picture(960, 640, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 400);
        sky.setColorAt(0, QColor(70, 90, 120));
        sky.setColorAt(1, QColor(200, 150, 110));
        painter.fillRect(0, 0, 960, 400, sky);
        painter.fillRect(0, 400, 960, 240, QColor(40, 70, 100));
        painter.setBrush(QColor(90, 80, 70));
        painter.drawRect(120, 250, 300, 150); // the grain store
        // An alpha of 200 out of 255 lets the sky, and the top of the store where they overlap,
        // show through the smoke.
        painter.setBrush(QColor(120, 120, 125, 200));
        painter.drawEllipse(180, 80, 260, 180); // smoke
        painter.drawEllipse(300, 30, 220, 150);
        painter.setBrush(QColor(230, 90, 40));
        painter.drawRect(600, 380, 180, 40); // a boat
        painter.end();
        picture.save(photo, "JPG");
    }
    QFile notes(run.root() + QStringLiteral("/crew-notes.txt"));
    if (notes.open(QIODevice::WriteOnly))
        notes.write("Three crews on scene 10:05.\nCoastguard closed the inner harbour 10:20.\nNo one inside.\n");
    // Closing writes out what is still buffered, so the file is complete before it is attached.
    notes.close();
    db.AddAttachmentToStory(story.get(), notes.fileName());
    // Attached after the notes, which makes the photograph the second entry, the one picked as
    // topLevelItem(1) below.
    db.AddAttachmentToStory(story.get(), photo);
    window->tbsMain->setCurrentIndex(4);
    window->UpdateAttachmentsDisplay();
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(1));
    // The tab widget signals a change only when the index differs. Going to tab 0 and back makes
    // the Attach tab open afresh with the photograph already selected.
    window->tbsMain->setCurrentIndex(0);
    QTest::qWait(200);
    window->tbsMain->setCurrentIndex(4);
    QTest::qWait(300);
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmStory-attach")))
        ++failures;
    window->tbsMain->setCurrentIndex(0);
    QTest::qWait(200);
    if (!testsupport::saveWindowPicture(frame, folder, QStringLiteral("frmStory-pictures")))
        ++failures;

    desk::setModalShower([&](QDialog &dialog) {
        // A maximised or full-screen state would override the size, so it is cleared before the
        // resize.
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(1000, 760);
        dialog.show();
        QTest::qWait(400);
        if (!testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmImageEditor")))
            ++failures;
        dialog.close();
        return int(QDialog::Rejected);
    });
    // The result goes to a path of its own, so the photograph attached to the story is not the
    // editor's output file.
    desk::frmImageEditor::EditImage(photo, run.root() + QStringLiteral("/edited.bmp"));
    desk::setModalShower({});
    window->NewsStory()->setEdited(false);
    return failures == 0 ? 0 : 1;
}
