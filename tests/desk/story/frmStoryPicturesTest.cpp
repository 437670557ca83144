// The picture strip's events on the story window: remove without a
// question, moves with their ends, drops of picture files with the limit and
// the lock, and an edit in place that keeps a ".jpg" picture a JPEG.
#include "AttachmentFixture.h"

#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"

#include <QAction>
#include <QLineEdit>
#include <QMimeData>

using namespace storytest;

namespace {

class frmStoryPictures : public AttachmentTest {
protected:
    std::unique_ptr<QMimeData> drag(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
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
    attached(s, {picture(QStringLiteral("one.jpg")), file(QStringLiteral("two.txt"), "2"),
                 picture(QStringLiteral("three.bmp")), picture(QStringLiteral("four.gif"))});
    auto *window = open(s);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ctlStoryImages->ImageCount(), 3);
    const auto path = [&](const char *name) { return storedPath(*window, QString::fromLatin1(name)); };
    const QStringList start{QStringLiteral("one.jpg"), QStringLiteral("two.txt"), QStringLiteral("three.bmp"),
                            QStringLiteral("four.gif")};

    window->ctlStoryImages_ImageUpClicked(1, path("one.jpg"));
    window->ctlStoryImages_ImageDownClicked(3, path("four.gif"));
    window->ctlStoryImages_ImageDownClicked(0, path("one.jpg")); // no thumbnail
    EXPECT_EQ(listed(*window), start);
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
    EXPECT_EQ(dragOver(*window, mixed), int(Qt::CopyAction));
    EXPECT_EQ(dragOver(*window, {file(QStringLiteral("d.txt"), "d")}), 0);
    EXPECT_EQ(drop(*window, mixed), int(Qt::CopyAction));
    EXPECT_EQ(listed(*window), QStringList{QStringLiteral("c.JPG")});

    // One more makes two; a drop of two more would pass the limit of 3.
    drop(*window, {picture(QStringLiteral("e.gif"))});
    run.answerer().clear();
    EXPECT_EQ(drop(*window, {picture(QStringLiteral("f.jpg")), picture(QStringLiteral("g.bmp"))}), 0);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "You are attempting to add 2 attachments to this story, however the maximum allowed is 3.")});
    EXPECT_EQ(listed(*window).size(), 2);

    // A name already attached is skipped with the add command's message.
    run.answerer().clear();
    drop(*window, {picture(QStringLiteral("C.jpg"))});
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
    EXPECT_EQ(window->NewsStory()->Reference(), 0);
    EXPECT_TRUE(listed(*window).isEmpty());

    run.answerer().answer(int(services::vbYes));
    run.answerer().answer(int(services::vbYes)); // no body yet: saved all the same
    drop(*window, {picture(QStringLiteral("bridge.jpg"))});
    EXPECT_GT(window->NewsStory()->Reference(), 0);
    EXPECT_EQ(listed(*window), QStringList{QStringLiteral("bridge.jpg")});
    closeUnsaved(*window);
}

TEST_F(frmStoryPictures, AnEditInPlaceKeepsAJpgPictureAJpegAndNothingIsWrittenOnCancel)
{
    settings().setImageWidth(320);
    settings().setImageHeight(240);
    const auto s = story(QStringLiteral("New ferry"));
    attached(s, {picture(QStringLiteral("ferry.jpg"), 50, 40), picture(QStringLiteral("map.bmp"), 50, 40)});
    auto *window = open(s);
    ASSERT_TRUE(window);
    const QString ferry = storedPath(*window, QStringLiteral("ferry.jpg"));
    const QString map = storedPath(*window, QStringLiteral("map.bmp"));

    editorAnswer = [](desk::frmImageEditor &editor) { editor.cmdCancel_Click(); };
    window->ctlStoryImages_EditImage(1, ferry);
    EXPECT_EQ(QImage(ferry).size(), QSize(50, 40));

    editorAnswer = {};
    window->ctlStoryImages_EditImage(1, ferry);
    window->ctlStoryImages_EditImage(2, map);
    EXPECT_EQ(formatOf(ferry), QByteArray("jpeg"));
    EXPECT_EQ(QImage(ferry).size(), QSize(320, 240));
    EXPECT_EQ(formatOf(map), QByteArray("bmp"));
    EXPECT_EQ(QImage(map).size(), QSize(320, 240));
    EXPECT_EQ(listed(*window), (QStringList{QStringLiteral("ferry.jpg"), QStringLiteral("map.bmp")}));
    closeUnsaved(*window);
}

} // namespace
