// The pictures panel of the open cart: importing, stepping, moving and
// removing pictures, and the description lines' colours.
#include "VelourEditFieldsRun.h"

#include "audiostore/DarirarerSettings.h"
#include "vb/OleColour.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QToolButton>

using namespace velouredittest;

namespace {

// Imports, steps through, swaps and deletes the picture files of one cart, then checks the files
// on disk against the panel's text and buttons. A cart's pictures are numbered from 1 without gaps
// in two series, the full pictures and their sized copies, and an operation has to keep both in
// step. Tests queue an answer with run.answerer() before the click that opens a dialog. The tests
// compare file contents, so each picture gets a colour of its own.
class VelourEditPicturesTest : public VelourEditFieldsRun {
protected:
    void SetUp() override
    {
        VelourEditFieldsRun::SetUp();
        // A failed ASSERT in the base set-up leaves just that function, so the failure has to be
        // looked for here before the store is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(wall()->setPictureType(QStringLiteral("JPG")));
        // 40 by 30 differs from the 64 by 48 of the test pictures, so a sized copy can be told
        // from a plain one, and both have the same proportions.
        ASSERT_TRUE(wall()->setPictureWidth(40));
        ASSERT_TRUE(wall()->setPictureHeight(30));
    }
    std::shared_ptr<audiostore::DarirarerSettings> wall() const { return store()->DarirarerSettings(); }
    QString file(int number, bool sized = false) const { return store()->GetPictureFile(kCart, number, sized); }

    // A picture of one colour in the run's folder, in the format its name
    // says (Qt writes no GIF: a PNG stands in).
    QString picture(const QString &name, Qt::GlobalColor colour)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = run.root() + QLatin1Char('/') + name;
        // A null format lets Qt choose by the file's suffix, in either case, so b.JPEG is written
        // as a JPEG.
        EXPECT_TRUE(image.save(path, name.endsWith(QLatin1String(".gif")) ? "PNG" : nullptr));
        return path;
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so the tests ask for a file's absence with
        // exists instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Pictures 1 .. colours.size() of the cart, each with a sized copy.
    void makePictures(const std::vector<Qt::GlobalColor> &colours)
    {
        // QFile::copy does not create folders, so the cart's picture folder has to exist first.
        QDir().mkpath(QFileInfo(file(1)).absolutePath());
        for (size_t i = 0; i < colours.size(); ++i) {
            const QString source = picture(QStringLiteral("p%1.jpg").arg(i + 1), colours[i]);
            ASSERT_TRUE(QFile::copy(source, file(int(i + 1))));
            // This copy has the full picture's contents and size; tests that start from it follow
            // where files go, not how they are scaled.
            ASSERT_TRUE(QFile::copy(source, file(int(i + 1), true)));
        }
        // The files were put there behind the window's back, so the panel has to look at the
        // folder again.
        editor->DisplayPictures();
    }
    QString shown() const { return editor->lblPictureReferenceDesc->text(); }
};

} // namespace

TEST_F(VelourEditPicturesTest, ChosenPicturesAreAddedWithCopiesInTheStoresSizeAndType)
{
    makePictures({Qt::red});
    const QStringList chosen{picture(QStringLiteral("a.jpg"), Qt::green), picture(QStringLiteral("b.JPEG"), Qt::blue),
                             picture(QStringLiteral("c.jpg"), Qt::yellow)};
    run.answerer().answer(chosen);
    editor->cmdImportPicture->click();

    EXPECT_EQ(run.answerer().shown(QStringLiteral("open")).at(0).offered.toString(),
              QStringLiteral("JPEG Files (*.jpg *.jpe *.jpeg)"));
    EXPECT_EQ(item().PictureCount(), 4);
    // One picture existed, so the three chosen become numbers 2, 3 and 4 in the order chosen: the
    // full file is an exact copy, the sized one is scaled to 40 by 30.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bytes(file(i + 2)), bytes(chosen[i])) << i;
        QImageReader sized(file(i + 2, true));
        EXPECT_EQ(sized.format(), QByteArray("jpeg")) << i;
        EXPECT_EQ(sized.size(), QSize(40, 30)) << i;
    }
    EXPECT_EQ(shown(), QStringLiteral("4 of 4"));
    EXPECT_FALSE(editor->imgPicture->pixmap().isNull());
    EXPECT_TRUE(editor->bEdited);

    // The picture type, in any case, chooses the files offered and the
    // format of the sized copy; a store without a size makes none.
    struct Case {
        const char *type;
        int width;
        const char *filter;
        const char *sizedFormat; // nullptr: no sized copy
    };
    // The lower-case gif is recognised, png falls to the bitmap filter and a bmp copy, and a width
    // of 0 leaves the import working but without a sized copy.
    for (const Case &c : {Case{"gif", 40, "GIF Files (*.gif)", "gif"}, Case{"png", 40, "Bitmap Files (*.bmp)", "bmp"},
                          Case{"JPG", 0, "JPEG Files (*.jpg *.jpe *.jpeg)", nullptr}}) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(wall()->setPictureType(QString::fromLatin1(c.type)));
        ASSERT_TRUE(wall()->setPictureWidth(c.width));
        editor->DisplayPictures();
        const int before = item().PictureCount();
        const QString source = picture(QStringLiteral("new.") + wall()->PictureExtension(), Qt::cyan);
        // Clearing drops the dialogs recorded so far, so entry 0 below is the one this case opens.
        run.answerer().clear();
        run.answerer().answer(QStringList{source});
        editor->cmdImportPicture_Click();
        EXPECT_EQ(run.answerer().shown(QStringLiteral("open")).at(0).offered.toString(), QString::fromLatin1(c.filter));
        ASSERT_EQ(item().PictureCount(), before + 1);
        EXPECT_EQ(QFileInfo::exists(file(before + 1, true)), c.sizedFormat != nullptr);
        if (c.sizedFormat)
            EXPECT_EQ(QImageReader(file(before + 1, true)).format(), QByteArray(c.sizedFormat));
    }

    // A cancelled chooser changes nothing; a failed copy is said and not counted.
    editor->DisplayPictures();
    const int count = item().PictureCount();
    run.answerer().clear();
    // An empty QVariant is the answer of a cancelled dialog.
    run.answerer().answer(QVariant());
    editor->cmdImportPicture_Click();
    EXPECT_EQ(item().PictureCount(), count);
    // QFile::copy refuses a destination that exists, so the folder makes the copy fail. The count
    // must stay and the message must name the picture.
    QDir().mkpath(file(count + 1)); // a folder where the copy should go
    run.answerer().answer(QStringList{chosen[0]});
    editor->cmdImportPicture_Click();
    EXPECT_EQ(item().PictureCount(), count);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().at(0).contains(QStringLiteral("importing the picture: a.jpg")));
}

TEST_F(VelourEditPicturesTest, SteppingStopsAtTheEndsAndMovingSwapsBothFiles)
{
    makePictures({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan});
    editor->CurrentPicture = 4;
    editor->cmdNextPicture->click();
    // The click reached picture 5 and disabled the button, and click() does nothing on a disabled
    // button. Calling the handler shows that it keeps to the end by itself; the same is done at
    // the first picture below.
    editor->cmdNextPicture_Click();
    EXPECT_EQ(shown(), QStringLiteral("5 of 5"));
    EXPECT_FALSE(editor->cmdNextPicture->isEnabled());
    EXPECT_FALSE(editor->cmdMovePicDown->isEnabled());
    editor->CurrentPicture = 2;
    editor->cmdPreviousPicture->click();
    editor->cmdPreviousPicture_Click();
    EXPECT_EQ(shown(), QStringLiteral("1 of 5"));
    EXPECT_FALSE(editor->cmdMovePicUp->isEnabled());

    // Picture 1 alone has a sized copy: it goes with its picture.
    ASSERT_TRUE(QFile::remove(file(2, true)));
    // The contents are read before the move, since afterwards the same names hold other pictures.
    const QByteArray first = bytes(file(1)), second = bytes(file(2)), firstSized = bytes(file(1, true));
    editor->cmdNextPicture->click();
    // Moving picture 2 up swaps it with 1, and the panel follows the moved picture to place 1.
    // Number 2 had no sized copy, so afterwards number 1 has none.
    editor->cmdMovePicUp->click();
    EXPECT_EQ(shown(), QStringLiteral("1 of 5"));
    EXPECT_EQ(bytes(file(1)), second);
    EXPECT_EQ(bytes(file(2)), first);
    EXPECT_EQ(bytes(file(2, true)), firstSized);
    EXPECT_FALSE(QFileInfo::exists(file(1, true)));
    EXPECT_FALSE(editor->imgPicture->pixmap().isNull());
    // Moving down undoes the swap, and the sized copy returns to number 1 with its picture.
    editor->cmdMovePicDown->click();
    EXPECT_EQ(shown(), QStringLiteral("2 of 5"));
    EXPECT_EQ(bytes(file(1)), first);
    EXPECT_EQ(bytes(file(1, true)), firstSized);
    EXPECT_FALSE(editor->bEdited); // the files moved; the item did not change
}

TEST_F(VelourEditPicturesTest, RemovingAPictureClosesTheGapInBothSeries)
{
    makePictures({Qt::red, Qt::green, Qt::blue, Qt::yellow});
    const QByteArray third = bytes(file(3)), fourth = bytes(file(4)), fourthSized = bytes(file(4, true));
    // Starting from 1 and stepping on makes picture 2 the current one through the window's own
    // path, so it is the one removed.
    editor->CurrentPicture = 1;
    editor->cmdNextPicture_Click();
    run.answerer().answer(int(services::vbNo));
    editor->cmdClearPic->click();
    // Removal would make number 4 vanish as the others move down, so its presence shows that
    // answering No left the series alone.
    EXPECT_TRUE(QFileInfo::exists(file(4)));

    run.answerer().answer(int(services::vbYes));
    editor->cmdClearPic->click();
    // With 2 gone, 3 becomes 2 and 4 becomes 3, each with its sized copy, and nothing may remain
    // under number 4.
    EXPECT_EQ(bytes(file(2)), third);
    EXPECT_EQ(bytes(file(3)), fourth);
    EXPECT_EQ(bytes(file(3, true)), fourthSized);
    EXPECT_FALSE(QFileInfo::exists(file(4)));
    EXPECT_FALSE(QFileInfo::exists(file(4, true)));
    EXPECT_EQ(item().PictureCount(), 3);
    EXPECT_TRUE(shown().endsWith(QStringLiteral(" of 3")));
}

TEST_F(VelourEditPicturesTest, AChosenColourPaintsTheDescriptionLines)
{
    auto *defaults = static_cast<QCheckBox *>(editor->chkDefaultColours);
    struct Case {
        QToolButton *button;
        QColor colour;
        QPalette::ColorRole role;
        // The pointer to the getter lets one loop check both the background and the foreground
        // colour of the item.
        int32_t (audiostore::HDItem::*stored)() const;
    };
    const Case cases[] = {
        {editor->cmdChangeBackgroundColour, QColor(10, 20, 30), QPalette::Base, &audiostore::HDItem::BackColour},
        {editor->cmdChangeForegroundColour, QColor(200, 100, 0), QPalette::Text, &audiostore::HDItem::ForeColour},
    };
    for (const Case &c : cases) {
        // The same colour twice: the second choice still clears "Default".
        for (int round = 0; round < 2; ++round) {
            // Both flags are reset in each round, so the second round has to clear and set them
            // again although the colour is unchanged.
            defaults->setChecked(true);
            editor->ClearEdits();
            run.answerer().answer(QVariant::fromValue(c.colour));
            c.button->click();
            EXPECT_FALSE(defaults->isChecked());
            EXPECT_EQ((item().*c.stored)(), ql::qColorToOleColour(c.colour));
            for (size_t i = 1; i <= 3; ++i)
                EXPECT_EQ(editor->txtDescription[i]->palette().color(c.role), c.colour) << i;
            EXPECT_TRUE(editor->bEdited);
        }
    }
    // A cancelled chooser changes nothing.
    defaults->setChecked(true);
    editor->ClearEdits();
    run.answerer().answer(QVariant());
    editor->cmdChangeBackgroundColour->click();
    EXPECT_TRUE(defaults->isChecked());
    EXPECT_FALSE(editor->bEdited);
    // "Default" again: the window's colours.
    defaults->setChecked(false);
    // The box is unticked first so that the click ticks it again. Unlike setChecked, a click emits
    // clicked, as a user's would.
    defaults->click();
    EXPECT_EQ(editor->txtDescription[2]->palette().color(QPalette::Base), ql::oleColourToQColor(int32_t(0x80000005)));
}
