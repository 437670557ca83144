// The Attach tab: the add command's refusals and its duplicates, pictures
// brought to the fixed size (and to JPEG where named so), the preview by
// kind of file and its fitting rule, remove, export and opening, and an
// attachment whose file cannot be reached from this workstation.
#include "AttachmentFixture.h"
#include "ScopedTempFolder.h"

#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"
#include "webbrowser/uWebBrowser.h"
#include "widgets/windows/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <sys/stat.h>

using namespace storytest;

namespace {

// Expected word for word by the case in which the user may not edit stories.
const QString kPermission = QStringLiteral("You have not been given the correct security permissions to edit/save Stories");

class frmStoryAttachments : public AttachmentTest {};

TEST_F(frmStoryAttachments, TheAddCommandRefusesInItsOrderAndCountsTheChosenPictures)
{
    // One run of the add command. chosenPictures of 0 means that a text file is chosen instead,
    // and attachedAfter counts the whole list, including what was there before.
    struct Case {
        const char *name;
        int maxImages;
        int picturesBefore;  // attached before the window opens
        bool saved;
        bool lock;
        bool mayEdit;
        QVariantList answersFirst;
        int chosenPictures;   // photos chosen in the dialog (with one text file when 0)
        QString warning;      // the last box shown, empty for none
        int attachedAfter;
    };
    const QString lock = QStringLiteral("You must unlock this Story before you can add any attachments");
    const QString full = QStringLiteral("You cannot add any more images to this story.");
    const QString saveFirst =
        QStringLiteral("This story must be saved before you can add Attachments\n\nDo you want this story to be saved now?");
    // Each row is arranged to stop at its own refusal. At a full limit even notes.txt is turned
    // away, so the limit is not only for pictures. With a limit of 3 and two already there,
    // choosing five adds none of them rather than the first one that would fit. A limit of 0 means
    // no limit, so 2 + 5 = 7 end up attached.
    const Case cases[] = {
        {"locked", 3, 0, true, true, true, {}, 1, lock, 0},
        {"never saved, No", 3, 0, false, false, true, {int(services::vbNo)}, 1, saveFirst, 0},
        {"may not edit stories", 3, 0, true, false, false, {}, 1, kPermission, 0},
        {"three pictures under the default limit", 3, 3, true, false, true, {}, 0, full, 3},
        {"five chosen with two under a limit of 3", 3, 2, true, false, true, {}, 5,
         QStringLiteral("You are attempting to add 5 attachments to this story, however the maximum allowed is 3."), 2},
        {"no limit", 0, 2, true, false, true, {}, 5, QString(), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings().setMaxImages(int16_t(c.maxImages));
        // Editing is allowed while the story and its earlier pictures are prepared. The right
        // under test is set only afterwards and before the window opens.
        user().Rights().setEditStories(true);
        const auto s = story(QStringLiteral("Quay closed"), {}, c.saved);
        QStringList before;
        for (int i = 0; i < c.picturesBefore; ++i)
            before << picture(QStringLiteral("old%1.jpg").arg(i));
        attached(s, before);
        user().Rights().setEditStories(c.mayEdit);
        auto *window = open(s);
        ASSERT_TRUE(window);
        if (c.lock)
            window->Button(QStringLiteral("locked"))->trigger();
        // Drops whatever opening and locking the window left behind, so the boxes and answers
        // counted below belong to the add command.
        run.answerer().clear();
        for (const QVariant &answer : c.answersFirst)
            run.answerer().answer(answer);
        QStringList chosen;
        for (int i = 0; i < c.chosenPictures; ++i)
            chosen << picture(QStringLiteral("new%1.JPG").arg(i));
        if (chosen.isEmpty())
            chosen << file(QStringLiteral("notes.txt"), "Notes");
        add(*window, chosen);

        const QStringList boxes = prompts();
        // Only the last box is compared, so a case may pass through an earlier one.
        EXPECT_EQ(boxes.isEmpty() ? QString() : boxes.last(), c.warning);
        EXPECT_EQ(listed(*window).size(), c.attachedAfter);
        // A reference of 0 marks a story never saved. Answering No to the save question must leave
        // it that way, and no other case may lose its reference.
        EXPECT_EQ(s->Reference() == 0, !c.saved);
        closeUnsaved(*window);
        user().Rights().setEditStories(true);
    }
}

TEST_F(frmStoryAttachments, ADuplicateNameIgnoringCaseStopsOneFileAndAsksAmongSeveral)
{
    const auto s = story(QStringLiteral("Ferry timetable"));
    attached(s, {picture(QStringLiteral("photo.jpg"))});
    auto *window = open(s);
    ASSERT_TRUE(window);
    // Differs from the attached photo.jpg in case only, yet must count as the same name.
    const QString duplicate = picture(QStringLiteral("Photo.JPG"));
    const QString notes = file(QStringLiteral("notes.txt"), "Sailings resume at noon.");
    const QString memo = file(QStringLiteral("memo.log"), "Operator statement");

    add(*window, {duplicate});
    EXPECT_EQ(prompts().value(0),
              QStringLiteral("This story already has an attachment with the filename 'Photo.JPG' so this file cannot "
                             "be imported."));
    EXPECT_EQ(listed(*window), QStringList{QStringLiteral("photo.jpg")});

    struct Case {
        int answer;
        QStringList after;
    };
    // The duplicate sits between two good files. After No nothing is attached, not even notes.txt,
    // which was chosen ahead of it; after Yes only the duplicate is left out. The No case has to
    // run first, because its unchanged list is the starting point for Yes.
    const Case cases[] = {
        {services::vbNo, {QStringLiteral("photo.jpg")}},
        {services::vbYes, {QStringLiteral("photo.jpg"), QStringLiteral("notes.txt"), QStringLiteral("memo.log")}},
    };
    for (const Case &c : cases) {
        run.answerer().clear();
        // Answers are used in the order they are queued: first the files chosen in the dialog,
        // then the reply to the question about the duplicate.
        run.answerer().answer(QStringList{notes, duplicate, memo});
        run.answerer().answer(c.answer);
        window->cmdAddAttachment_Click();
        EXPECT_TRUE(prompts().value(0).endsWith(QStringLiteral(
            "so this file will not be imported\n\nDo you want to continue attaching the other files?")));
        EXPECT_EQ(listed(*window), c.after);
    }
    // The last one is selected and previewed.
    EXPECT_EQ(selected(*window), QStringLiteral("memo.log"));
    EXPECT_FALSE(window->rtfAttachment->isHidden());
    EXPECT_EQ(window->rtfAttachment->toPlainText(), QStringLiteral("Operator statement"));
    // What is remembered is the folder of the chosen files, not the path of one file.
    EXPECT_EQ(user().Preferences().GetValue(QStringLiteral("StoryLastAttachmentPath"), QString()).toString(), files());
    closeUnsaved(*window);
}

TEST_F(frmStoryAttachments, PicturesGoThroughTheEditorToTheFixedSizeAndJpegWhereNamedSo)
{
    // Must live until the end of the test, since the check for leftovers lists everything of those
    // kinds in QDir::tempPath().
    const testsupport::ScopedTempFolder temp;
    settings().setFixedImageSize(true);
    settings().setImageWidth(800);
    settings().setImageHeight(600);
    // Turns the picture limit off, so that the second batch is not refused for its number.
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Council budget"));
    auto *window = open(s);
    ASSERT_TRUE(window);
    const QByteArray pdf("%PDF-1.4 budget");
    add(*window, {picture(QStringLiteral("photo.JPG"), 64, 48), picture(QStringLiteral("logo.gif")),
                  file(QStringLiteral("report.pdf"), pdf)});
    // Three files but two editor windows: the PDF is not a picture and goes past the editor, and
    // its stored bytes are compared with the original below.
    EXPECT_EQ(editorShown, 2);
    EXPECT_EQ(listed(*window),
              (QStringList{QStringLiteral("photo.JPG"), QStringLiteral("logo.gif"), QStringLiteral("report.pdf")}));
    const QString photo = storedPath(*window, QStringLiteral("photo.JPG"));
    // The extension is in capitals, so choosing JPEG by name has to ignore case.
    EXPECT_EQ(formatOf(photo), QByteArray("jpeg"));
    EXPECT_EQ(QImage(photo).size(), QSize(800, 600));
    const QString logo = storedPath(*window, QStringLiteral("logo.gif"));
    EXPECT_EQ(formatOf(logo), QByteArray("gif")) << "a GIF stays a GIF";
    EXPECT_EQ(QImage(logo).size(), QSize(800, 600));
    QFile report(storedPath(*window, QStringLiteral("report.pdf")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), pdf);
    // No temporary bitmap, JPEG or GIF is left behind.
    EXPECT_TRUE(QDir(QDir::tempPath())
                    .entryList({QStringLiteral("*.BMP"), QStringLiteral("*.jpg"), QStringLiteral("*.gif")})
                    .isEmpty());

    // Cancel in the editor for one of three leaves that one out.
    int calls = 0;
    // The counter is captured by reference so it carries over from one editor window to the next.
    // The second window belongs to b.bmp, the one to be cancelled.
    editorAnswer = [&calls](desk::frmImageEditor &editor) {
        if (++calls == 2)
            editor.cmdCancel_Click();
        else
            editor.cmdOK_Click();
    };
    add(*window, {picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.bmp")), picture(QStringLiteral("c.jpg"))});
    // The first three entries are those of the first batch. That c.jpg follows a.jpg shows that
    // cancelling one picture does not end the rest of the batch.
    EXPECT_EQ(listed(*window).mid(3), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("c.jpg")}));
    closeUnsaved(*window);
}

TEST_F(frmStoryAttachments, ThePreviewShowsEachKindInItsViewerAndLoadsAnItemOnce)
{
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Harbour fire"));
    // Real rich text with a bold first word, so the test can tell formatted text from text shown
    // with its control words.
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Crews} arrived\\par}");
    attached(s, {file(QStringLiteral("notes.TXT"), "Crews arrived at ten."), file(QStringLiteral("statement.rtf"), rtf),
                 file(QStringLiteral("plain.rtf"), "Not rich text at all"),
                 file(QStringLiteral("page.htm"), "<html><body><p>Quay closed</p><script>document.write('run')</script>"
                                                  "<img src=\"http://news.example/x.png\"></body></html>"),
                 picture(QStringLiteral("photo.jpeg")), picture(QStringLiteral("photo.png")),
                 file(QStringLiteral("report.pdf"), "%PDF")});
    auto *window = open(s);
    ASSERT_TRUE(window);
    window->tbsMain->setCurrentIndex(4);
    // The three ways an attachment may be shown: in the text box, in the web view, or as a link
    // for opening it elsewhere.
    enum Viewer { Text, Web, Link };
    struct Case {
        const char *name;
        Viewer viewer;
        QString text;
    };
    // The choice goes by the extension, whatever its case. An .rtf file holding no rich text still
    // has to appear as plain text. A .jpeg or .png picture gets the link and no preview, unlike
    // the .jpg, .bmp and .gif files of the fitting test.
    const Case cases[] = {
        {"notes.TXT", Text, QStringLiteral("Crews arrived at ten.")},
        {"statement.rtf", Text, QStringLiteral("Crews arrived")},
        {"plain.rtf", Text, QStringLiteral("Not rich text at all")},
        {"page.htm", Web, QStringLiteral("Quay closed")},
        {"photo.jpeg", Link, {}},
        {"photo.png", Link, {}},
        {"report.pdf", Link, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem *item = window->lvwAttachments->findItems(QString::fromLatin1(c.name), Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        window->lvwAttachments->setCurrentItem(item);
        // isHidden() tells whether a widget was itself hidden, not whether its parents are on
        // screen, so the check does not depend on the state of the window around it. Each viewer
        // is compared in both directions, so one left over from the item before fails the case.
        EXPECT_EQ(!window->rtfAttachment->isHidden(), c.viewer == Text);
        EXPECT_EQ(!window->picAttachment->isHidden() && !window->wbAttachment->isHidden(), c.viewer == Web);
        EXPECT_EQ(!window->picAttachmentViewerOther->isHidden() && !window->lblOpenAttachment->isHidden(),
                  c.viewer == Link);
        if (c.viewer == Text) {
            // The closing paragraph mark of the rich text may leave an empty line at the end,
            // which trimming takes away.
            EXPECT_EQ(window->rtfAttachment->toPlainText().trimmed(), c.text);
        }
        if (c.viewer == Web) {
            EXPECT_TRUE(window->wbAttachment->DocumentText().contains(c.text));
            // The word stands only inside the script, so finding it would mean that the script had
            // run or been kept in the page.
            EXPECT_FALSE(window->wbAttachment->DocumentText().contains(QStringLiteral("run")));
        }
        EXPECT_TRUE(window->cmdRemoveAttachment->isEnabled());
    }
    // The rich text keeps its bold; the text box takes the title box's font.
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(1));
    QTextCursor cursor(window->rtfAttachment->document());
    // A cursor reports the format of the character before it, so position 2 reads the second
    // letter of the bold word Crews.
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(0));
    EXPECT_EQ(window->rtfAttachment->document()->defaultFont().family(), window->txtItemTitle->font().family());

    // A second click on the item shown loads nothing again.
    QFile::remove(storedPath(*window, QStringLiteral("notes.TXT")));
    // The handler is called directly because making the current item current again would raise no
    // change.
    window->lvwAttachments_ItemClick(window->lvwAttachments->topLevelItem(0));
    EXPECT_EQ(window->rtfAttachment->toPlainText(), QStringLiteral("Crews arrived at ten."));
    closeUnsaved(*window);
}

TEST_F(frmStoryAttachments, APictureLargerThanTheAreaIsFittedKeepingItsProportions)
{
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Storm damage"));
    auto *window = open(s);
    ASSERT_TRUE(window);
    // The Attach tab has to be in front before its areas are measured, because the fitting cases
    // are worked out from the real size of picAttachment.
    window->tbsMain->setCurrentIndex(4);
    const int margin = ql::twips(window, 60);
    // The margin is taken off on both sides; what remains is the box a picture must fit into.
    const int freeWidth = window->picAttachment->width() - 2 * margin;
    const int freeHeight = window->picAttachment->height() - 2 * margin;
    // The cases divide these sizes by as much as 4, so a tiny area would make the expected sizes
    // meaningless.
    ASSERT_GT(freeWidth, 20);
    ASSERT_GT(freeHeight, 20);
    struct Case {
        const char *name;
        QSize picture;
        QSize shown;
    };
    // The tighter direction sets the scale for both. In a free area of 300 by 200 the first
    // picture is 600 by 600: the width asks for a half, the height for a third, so it shows as 200
    // by 200. The second is 150 by 400, fits in width but not in height, and is halved to 75 by
    // 200. A picture of one pixel stays as it is, since nothing is enlarged.
    const Case cases[] = {
        {"both.jpg", {freeWidth * 2, freeHeight * 3}, {freeWidth * 2 / 3, freeHeight}},
        {"taller.bmp", {freeWidth / 2, freeHeight * 2}, {freeWidth / 4, freeHeight}},
        {"smaller.gif", {1, 1}, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is attached to the story outside the window, so the list has to be refreshed
        // before the new item can be found in it.
        attached(s, {picture(QString::fromLatin1(c.name), c.picture.width(), c.picture.height())});
        window->UpdateAttachmentsDisplay();
        window->lvwAttachments->setCurrentItem(
            window->lvwAttachments->findItems(QString::fromLatin1(c.name), Qt::MatchExactly).value(0));
        EXPECT_FALSE(window->imgAttachment->isHidden());
        // One pixel either way allows for rounding, since the expected sizes come from
        // whole-number division.
        EXPECT_NEAR(window->imgAttachment->width(), c.shown.width(), 1);
        EXPECT_NEAR(window->imgAttachment->height(), c.shown.height(), 1);
        EXPECT_EQ(window->imgAttachment->pos(), QPoint(margin, margin));
    }
    closeUnsaved(*window);
}

TEST_F(frmStoryAttachments, RemoveKeepsTheSelectionInRangeAndALockedStoryStillPreviewsOpensAndExports)
{
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Road works"));
    attached(s, {file(QStringLiteral("a.txt"), "A"), file(QStringLiteral("b.txt"), "B"),
                 file(QStringLiteral("c.txt"), "C")});
    auto *window = open(s);
    ASSERT_TRUE(window);
    // The last row is chosen because its index, 2, no longer exists once it is removed. The
    // selection must fall back to row 1, which is b.txt.
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(2));
    run.answerer().answer(int(services::vbYes));
    window->cmdRemoveAttachment_Click();
    EXPECT_EQ(listed(*window), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(selected(*window), QStringLiteral("b.txt"));

    // Locked: add and remove refused; preview, open and export still work.
    window->Button(QStringLiteral("locked"))->trigger();
    // No answers are left queued: on a locked story both commands must refuse before they ask for
    // a file or a confirmation.
    run.answerer().clear();
    window->cmdAddAttachment_Click();
    window->cmdRemoveAttachment_Click();
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("You must unlock this Story before you can add any attachments"),
                                      QStringLiteral("You must unlock this Story before you can remove any attachments")}));
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(0));
    EXPECT_EQ(window->rtfAttachment->toPlainText(), QStringLiteral("A"));
    window->lvwAttachments_DblClick();
    ASSERT_EQ(opened.size(), 1);
    // What is opened is the stored copy of the attachment, not the file it was first taken from.
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(storedPath(*window, QStringLiteral("a.txt"))));

    // The export replaces a file already there only by renaming the new
    // copy over it.
    const QString target = file(QStringLiteral("exported.txt"), "old contents");
    // Notes the inode of the file already there. Writing into that file would keep the number,
    // while renaming a finished copy over it brings a new one, so the comparison afterwards tells
    // the two apart. The word struct is needed because stat is also the name of the function.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &before), 0);
    run.answerer().answer(target);
    window->cmdExportAttachment_Click();
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), QByteArray("A"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(run.answerer().shown(QStringLiteral("save")).last().prompt,
              QStringLiteral("Export Story Attachment to a file..."));
    EXPECT_EQ(user().Preferences().GetValue(QStringLiteral("StoryLastAttachmentExportPath"), QString()).toString(),
              files());

    // Unlocked again, removing the only one leaves nothing selected.
    window->Button(QStringLiteral("locked"))->trigger();
    // Row 1 goes first and row 0 second, each with its own Yes queued, so the second removal is
    // the one that empties the list.
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(1));
    run.answerer().answer(int(services::vbYes));
    window->cmdRemoveAttachment_Click();
    window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(0));
    run.answerer().answer(int(services::vbYes));
    window->cmdRemoveAttachment_Click();
    EXPECT_TRUE(listed(*window).isEmpty());
    EXPECT_FALSE(window->cmdRemoveAttachment->isEnabled());
    EXPECT_FALSE(window->cmdExportAttachment->isEnabled());
    // The panel used for files without a preview stays as the empty state, but its link is hidden
    // because there is nothing to open.
    EXPECT_FALSE(window->picAttachmentViewerOther->isHidden());
    EXPECT_TRUE(window->lblOpenAttachment->isHidden());
    closeUnsaved(*window);
}

TEST_F(frmStoryAttachments, AnAttachmentWhoseFileThisWorkstationCannotReachSaysWhichFileItLookedFor)
{
    // Listed by the database, its file not where this workstation looks (a
    // data folder that is not the station's shared one).
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Ferry delayed"));
    attached(s, {file(QStringLiteral("timetable.txt"), "Sailings"), picture(QStringLiteral("quay.jpg"))});
    auto *window = open(s);
    ASSERT_TRUE(window);
    // One text file and one picture, which normally go to different viewers. Both must end up in
    // the text box, as that is where the notice is written.
    for (const QString &name : {QStringLiteral("timetable.txt"), QStringLiteral("quay.jpg")}) {
        SCOPED_TRACE(name.toStdString());
        const QString stored = storedPath(*window, name);
        // Removes only the stored file and leaves the story's record of it, so the item is still
        // listed.
        ASSERT_TRUE(QFile::remove(stored));
        QTreeWidgetItem *item = window->lvwAttachments->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        window->lvwAttachments->setCurrentItem(item);
        EXPECT_FALSE(window->rtfAttachment->isHidden());
        EXPECT_TRUE(window->rtfAttachment->toPlainText().contains(
            QStringLiteral("cannot be reached from this workstation")));
        // The notice has to give the full path, so that the person can see which folder this
        // workstation looked in.
        EXPECT_TRUE(window->rtfAttachment->toPlainText().contains(stored));

        // Export names the missing source, not the destination, and asks
        // for no destination.
        run.answerer().clear();
        // No destination is queued after the clear: the source must be checked before the save
        // dialog comes up.
        window->cmdExportAttachment_Click();
        EXPECT_TRUE(run.answerer().shown(QStringLiteral("save")).isEmpty());
        ASSERT_EQ(prompts().size(), 1);
        EXPECT_TRUE(prompts().first().contains(QStringLiteral("It was looked for as:\n\n") + stored))
            << prompts().first().toStdString();
    }
    closeUnsaved(*window);
}

TEST_F(frmStoryAttachments, AProgramAttachedIsNotOpened)
{
    const auto s = story(QStringLiteral("Web update"));
    // A shell script and a desktop entry, two kinds of file that a Linux desktop may run rather
    // than display.
    attached(s, {file(QStringLiteral("update.sh"), "#!/bin/sh\necho hello\n"),
                 file(QStringLiteral("launcher.desktop"), "[Desktop Entry]\nType=Application\nExec=xterm\n")});
    auto *window = open(s);
    ASSERT_TRUE(window);
    for (int i = 0; i < 2; ++i) {
        window->lvwAttachments->setCurrentItem(window->lvwAttachments->topLevelItem(i));
        window->lblOpenAttachment_Click();
    }
    EXPECT_TRUE(opened.isEmpty());
    // Exactly two boxes, one for each file: neither is passed over in silence, and nothing reached
    // the opener.
    EXPECT_EQ(prompts(), QStringList(2, QStringLiteral("This attachment is a program and cannot be opened here.")));
    // The stored copy carries no executable bit.
    EXPECT_FALSE(QFileInfo(storedPath(*window, QStringLiteral("update.sh"))).isExecutable());
    closeUnsaved(*window);
}

} // namespace
