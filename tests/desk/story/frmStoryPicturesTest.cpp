// The picture strip's events on the story window: remove without a
// question, moves with their ends, drops of picture files with the limit and
// the lock, an edit in place that keeps a ".jpg" picture a JPEG and a ".gif"
// one a GIF, and pictures pasted or dropped into the story's texts.
#include "AttachmentFixture.h"

#include "newscore/settings/cNewsDBSettings.h"
#include "webbrowser/uWebBrowser.h"
#include "services/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

using namespace storytest;

namespace {

// The helpers build the dragged data and call the window's handlers directly, so no real drag is
// needed.
class frmStoryPictures : public AttachmentTest {
protected:
    // The caller owns the result. In the calls below it is a temporary that lives until the
    // handler returns, so a handler must not keep the pointer.
    std::unique_ptr<QMimeData> drag(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
    // The effect starts as a copy and is passed by reference. A handler that refuses the drop sets
    // it to 0, and that value is what the tests compare.
    int drop(desk::frmStory &window, const QStringList &paths)
    {
        int effect = Qt::CopyAction;
        window.ctlStoryImages_OLEDragDrop(drag(paths).get(), effect, 1, 0, 0, 0);
        return effect;
    }
    int dragOver(desk::frmStory &window, const QStringList &paths)
    {
        int effect = Qt::CopyAction;
        window.ctlStoryImages_OLEDragOver(drag(paths).get(), effect, 1, 0, 0, 0, 2);
        return effect;
    }
};

TEST_F(frmStoryPictures, TheStripRemovesWithoutAQuestionAndMovesWithinItsEnds)
{
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Lifeboat launch"));
    // A text file sits between the pictures on purpose. The list holds four attachments but the
    // strip shows three thumbnails, so positions in the two do not match.
    attached(s, {picture(QStringLiteral("one.jpg")), file(QStringLiteral("two.txt"), "2"),
                 picture(QStringLiteral("three.bmp")), picture(QStringLiteral("four.gif"))});
    auto *window = open(s);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ctlStoryImages->ImageCount(), 3);
    const auto path = [&](const char *name) { return storedPath(*window, QString::fromLatin1(name)); };
    const QStringList start{QStringLiteral("one.jpg"), QStringLiteral("two.txt"), QStringLiteral("three.bmp"),
                            QStringLiteral("four.gif")};

    // Thumbnails count from 1, so picture 1 cannot go up and picture 3 cannot go down. These calls
    // must leave the order as it was.
    window->ctlStoryImages_ImageUpClicked(1, path("one.jpg"));
    window->ctlStoryImages_ImageDownClicked(3, path("four.gif"));
    window->ctlStoryImages_ImageDownClicked(0, path("one.jpg")); // no thumbnail
    EXPECT_EQ(listed(*window), start);
    // three.bmp is thumbnail 2 but third in the list. Going up moves it one place in the full
    // list, past two.txt, and the order of the thumbnails stays the same.
    window->ctlStoryImages_ImageUpClicked(2, path("three.bmp"));
    EXPECT_EQ(listed(*window), (QStringList{QStringLiteral("one.jpg"), QStringLiteral("three.bmp"),
                                            QStringLiteral("two.txt"), QStringLiteral("four.gif")}));

    run.answerer().clear();
    window->ctlStoryImages_RemoveImageClicked(1, path("one.jpg"));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(listed(*window), (QStringList{QStringLiteral("three.bmp"), QStringLiteral("two.txt"),
                                            QStringLiteral("four.gif")}));
    EXPECT_EQ(window->ctlStoryImages->ImageCount(), 2);
    closeUnsaved(*window);
}

TEST_F(frmStoryPictures, ADropAttachesOnlyPicturesWithinTheLimitAndNotWhileLocked)
{
    settings().setMaxImages(3);
    const auto s = story(QStringLiteral("School reopens"));
    auto *window = open(s);
    ASSERT_TRUE(window);
    const QStringList mixed{picture(QStringLiteral("a.png")), file(QStringLiteral("b.doc"), "doc"),
                            picture(QStringLiteral("c.JPG"))};
    // One file that can be taken is enough for the drag to offer a copy. With d.txt alone there is
    // none, so the effect becomes 0.
    EXPECT_EQ(dragOver(*window, mixed), int(Qt::CopyAction));
    EXPECT_EQ(dragOver(*window, {file(QStringLiteral("d.txt"), "d")}), 0);
    EXPECT_EQ(drop(*window, mixed), int(Qt::CopyAction));
    // The PNG and the document are left out without spoiling the drop, and the extension is
    // matched whatever its case.
    EXPECT_EQ(listed(*window), QStringList{QStringLiteral("c.JPG")});

    // One more makes two; a drop of two more would pass the limit of 3.
    drop(*window, {picture(QStringLiteral("e.gif"))});
    run.answerer().clear();
    // Two attached and two dropped make 4, which is over 3. The drop is refused as a whole, and it
    // does not fill the one place left.
    EXPECT_EQ(drop(*window, {picture(QStringLiteral("f.jpg")), picture(QStringLiteral("g.bmp"))}), 0);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "You are attempting to add 2 attachments to this story, however the maximum allowed is 3.")});
    EXPECT_EQ(listed(*window).size(), 2);

    // A name already attached is skipped with the add command's message.
    run.answerer().clear();
    // Differs from the attached c.JPG only in case, which still counts as the same name.
    drop(*window, {picture(QStringLiteral("C.jpg"))});
    // value(0) gives an empty string when nothing was shown, so a missing message fails the check
    // instead of reading past the end of the list.
    EXPECT_EQ(prompts().value(0), QStringLiteral("This story already has an attachment with the filename 'C.jpg' so "
                                                 "this file cannot be imported."));
    EXPECT_EQ(listed(*window).size(), 2);

    window->Button(QStringLiteral("locked"))->trigger();
    run.answerer().clear();
    EXPECT_EQ(drop(*window, {picture(QStringLiteral("h.jpg"))}), 0);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You must unlock this Story before you can add any attachments")});
    EXPECT_EQ(listed(*window).size(), 2);

    // Full: the drag shows no drop.
    window->Button(QStringLiteral("locked"))->trigger();
    // The second press released the lock, so this third picture is taken and the story is at its
    // limit of 3.
    drop(*window, {picture(QStringLiteral("i.jpg"))});
    EXPECT_EQ(dragOver(*window, {picture(QStringLiteral("j.jpg"))}), 0);
    closeUnsaved(*window);
}

TEST_F(frmStoryPictures, ADropOnAStoryNeverSavedAsksToSaveFirst)
{
    auto *window = open(nullptr);
    ASSERT_TRUE(window);
    window->txtItemTitle->setText(QStringLiteral("Bridge closure"));
    run.answerer().answer(int(services::vbNo));
    drop(*window, {picture(QStringLiteral("bridge.jpg"))});
    EXPECT_EQ(prompts().value(0), QStringLiteral("This story must be saved before you can add Attachments\n\nDo you want "
                                                 "this story to be saved now?"));
    // A reference of 0 means the story was not saved, and without that nothing may be attached to
    // it.
    EXPECT_EQ(window->NewsStory()->Reference(), 0);
    EXPECT_TRUE(listed(*window).isEmpty());

    run.answerer().answer(int(services::vbYes));
    run.answerer().answer(int(services::vbYes)); // no body yet: saved all the same
    // After the two answers the same drop carries on: the story is saved, gets its reference, and
    // the picture is attached without a second drop.
    drop(*window, {picture(QStringLiteral("bridge.jpg"))});
    EXPECT_GT(window->NewsStory()->Reference(), 0);
    EXPECT_EQ(listed(*window), QStringList{QStringLiteral("bridge.jpg")});
    closeUnsaved(*window);
}

TEST_F(frmStoryPictures, AnEditInPlaceKeepsAJpgPictureAJpegAGifAGifAndNothingIsWrittenOnCancel)
{
    // The edited picture takes this size. The first two originals are 50 by 40, so their size
    // alone shows whether an edit was written.
    settings().setImageWidth(320);
    settings().setImageHeight(240);
    const auto s = story(QStringLiteral("New ferry"));
    attached(s, {picture(QStringLiteral("ferry.jpg"), 50, 40), picture(QStringLiteral("map.bmp"), 50, 40),
                 picture(QStringLiteral("logo.gif"))});
    auto *window = open(s);
    ASSERT_TRUE(window);
    // The paths are read once and used to the end, because an edit in place writes to the same
    // file.
    const QString ferry = storedPath(*window, QStringLiteral("ferry.jpg"));
    const QString map = storedPath(*window, QStringLiteral("map.bmp"));
    const QString logo = storedPath(*window, QStringLiteral("logo.gif"));

    // Stands in for the user at the image editor, here pressing Cancel, after which the file must
    // still have its old size.
    editorAnswer = [](desk::frmImageEditor &editor) { editor.cmdCancel_Click(); };
    window->ctlStoryImages_EditImage(1, ferry);
    EXPECT_EQ(QImage(ferry).size(), QSize(50, 40));

    // With no answer set the fixture lets the edit go through, as the new sizes below show.
    editorAnswer = {};
    window->ctlStoryImages_EditImage(1, ferry);
    window->ctlStoryImages_EditImage(2, map);
    EXPECT_EQ(formatOf(ferry), QByteArray("jpeg"));
    EXPECT_EQ(QImage(ferry).size(), QSize(320, 240));
    EXPECT_EQ(formatOf(map), QByteArray("bmp"));
    EXPECT_EQ(QImage(map).size(), QSize(320, 240));
    // The edited GIF is a GIF with the edit: the picture at the editor's size.
    window->ctlStoryImages_EditImage(3, logo);
    EXPECT_EQ(formatOf(logo), QByteArray("gif"));
    EXPECT_EQ(QImage(logo).size(), QSize(320, 240));
    EXPECT_EQ(listed(*window),
              (QStringList{QStringLiteral("ferry.jpg"), QStringLiteral("map.bmp"), QStringLiteral("logo.gif")}));
    closeUnsaved(*window);
}

TEST_F(frmStoryPictures, APicturePastedOrDroppedIntoAStoryTextBecomesAStoryPictureOrIsRefusedInWords)
{
    // With 0 there is no limit here: three pictures are added below and none is refused for the
    // number.
    settings().setMaxImages(0);
    const auto s = story(QStringLiteral("Harbour fire"));
    auto *window = open(s);
    ASSERT_TRUE(window);
    const QString before = window->wbBody->DocumentHTML();

    // Picture data pasted into the body: a picture of the story.
    QImage shot(20, 10, QImage::Format_RGB32);
    shot.fill(Qt::red);
    // The clipboard takes ownership of the data, so the test must not delete it.
    auto *clip = new QMimeData;
    clip->setImageData(shot);
    QApplication::clipboard()->setMimeData(clip);
    run.answerer().clear();
    window->wbBody->Paste();
    EXPECT_EQ(listed(*window), QStringList{QStringLiteral("Pasted picture.jpg")});
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    // The same picture pasted into the notes joins the same list. Its name is already used, so a
    // number is put before the extension.
    window->wbNotes->Paste();
    EXPECT_EQ(listed(*window), (QStringList{QStringLiteral("Pasted picture.jpg"), QStringLiteral("Pasted picture 2.jpg")}));

    // A picture file dropped into the text, the same; a picture the strip
    // does not take is refused in words. The text is left as it was.
    bool taken = false;
    window->StoryText_PicturesOffered(drag({picture(QStringLiteral("quay.gif"))}).get(), taken);
    EXPECT_TRUE(taken);
    // The two pasted pictures and quay.gif make three.
    EXPECT_EQ(listed(*window).size(), 3);
    run.answerer().clear();
    taken = false;
    window->StoryText_PicturesOffered(drag({picture(QStringLiteral("chart.png"))}).get(), taken);
    // Taken is true for a refused picture as well. It means that the offer has been dealt with,
    // not that a picture was added.
    EXPECT_TRUE(taken);
    EXPECT_EQ(listed(*window).size(), 3);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().first().contains(QStringLiteral("nothing was added"))) << prompts().first().toStdString();
    // The pictures went to the story's attachments, so the body's HTML must match the copy made
    // before the first paste.
    EXPECT_EQ(window->wbBody->DocumentHTML(), before);
    closeUnsaved(*window);
}

} // namespace
