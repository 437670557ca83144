// The fields of a cart the import run fills: timing points placed after a
// crop or a start the import left, the intro end without an extro, the
// category rules, the end type, music details, the folder picture with its
// sized copy, a failing save, and news categories from the news database.
#include "ImportRunFixture.h"
#include "OpenedNewsDBFixture.h"

#include "startup/NewsProgram.h"

#include "audiostore/DarirarerSettings.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <map>

using importwizardtest::ImportRunFixture;

namespace {

using Values = std::map<QString, QString>;

// Imports one file into `cart` with the row's values; the run's result.
bool importWith(ImportRunFixture &run, const QString &file, const QString &cart, const Values &values,
                const std::function<void(desk::frmImportAudio &)> &options = {})
{
    // Stays false when the summary finds a problem, because ImportFiles is then not reached.
    bool imported = false;
    run.display(2, cart, {file}, [&](desk::frmImportAudio &wizard) {
        QTreeWidgetItem *row = wizard.files.Row("f" + file);
        // RAW is not a column key: its text replaces column 0, which holds the file's record. The
        // other keys name columns of the row.
        for (const auto &[key, text] : values)
            if (key == "RAW")
                row->setText(0, text);
            else
                wizard.files.setSubItem(row, key, text);
        // The format is left alone and normalising is off, so the lengths and points compared by
        // the tests refer to the audio as it was written.
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        // Allows a second import into a cart that already holds audio, as the picture test does
        // with cart 300.
        wizard.chkOverwriteHDItems->setChecked(true);
        // Runs after the settings above, so a test can override them.
        if (options)
            options(wizard);
        // The summary has to be built before the import, and the import runs only if every row
        // passed.
        imported = wizard.BuildSummary(false) && wizard.ImportFiles();
    });
    return imported;
}

TEST(ImportedItemFields, TimingPointsFromTheRow)
{
    struct Case {
        const char *name;
        double seconds;
        // Silence with the extro found from the level: the cart has none.
        bool silent;
        bool crop;
        Values values;
        float extro, introEnd, introStart;
    };
    // Cropping 2.5 seconds from the start moves the extro from 30 to 27.5 and the intro end from
    // 10 to 7.5; the intro start would be 1 - 2.5 = -1.5 and is held at 0. In the last case both
    // points lie past the end of 5 seconds of audio and are pulled back to 5.
    const Case cases[] = {
        {"cropped start",
         40,
         false,
         true,
         {{"AUDIOSTART", "2.5"}, {"EXTRO", "30"}, {"INTROEND", "10"}, {"INTROSTART", "1"}},
         27.5F,
         7.5F,
         0},
        {"intro end without an extro", 20, true, false, {{"INTROEND", "12"}, {"INTROSTART", "2"}}, 0, 12, 2},
        {"extro beyond the audio", 5, false, false, {{"EXTRO", "30"}, {"INTROEND", "10"}}, 5, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImportRunFixture run;
        ASSERT_TRUE(run.ok);
        QString file = run.wav("song.wav", c.seconds);
        // Replaces the generated file with zero samples of the same duration: 20 seconds at 8000 a
        // second is 160000 samples. No level is found for an extro, and the intro end of 12 must
        // survive an extro of 0.
        if (c.silent)
            ASSERT_TRUE(audiotest::writeWavSamples(file, 8000, 1, std::vector<int16_t>(size_t(c.seconds * 8000), 0)));
        ASSERT_TRUE(importWith(run, file, "100", c.values, [&](desk::frmImportAudio &wizard) {
            wizard.chkFileAutoCrop->setChecked(c.crop);
            wizard.chkAutoExtro->setChecked(c.silent);
        }));
        const auto item = run.item("100");
        EXPECT_NEAR(item->Extro(), c.extro, 0.01);
        EXPECT_NEAR(item->IntroEnd(), c.introEnd, 0.01);
        EXPECT_NEAR(item->IntroStart(), c.introStart, 0.01);
        // After a crop the audio file itself begins at the old start, so the start is 0 and the 40
        // second file is 37.5 seconds long. The file length must agree with the cart length.
        EXPECT_EQ(item->AudioStart(), 0);
        EXPECT_NEAR(item->Length(), c.seconds - (c.crop ? 2.5 : 0), 0.01);
        EXPECT_NEAR(item->AudioFileLength(), item->Length(), 0.01);
    }
}

TEST(ImportedItemFields, AStartTheImportLeftMovesThePointsEarlier)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.fill("50"));
    // A file that carries its own start and points, as the store writes them.
    const QString source = run.wav("marked.wav", 20);
    ASSERT_TRUE(run.store->ImportAudioFile("50", source, audiostore::cifReadDetails | audiostore::cifReplaceAudio));
    auto marked = run.item("50");
    marked->setAudioStart(1.5F);
    marked->setIntroEnd(5);
    marked->setExtro(15);
    marked->setLoopStart(3);
    marked->setLoopEnd(6);
    ASSERT_EQ(run.store->SaveHDItem("50", *marked, audiostore::kLoadAllGroups), audiostore::srOK);
    const QString copy = QDir(run.folder()).filePath("in/marked copy.wav");
    ASSERT_TRUE(QFile::copy(run.store->AudioFileOf("50"), copy));

    // The row says 9, but the file carries its own intro end of 5. The result below is 5 - 1.5 =
    // 3.5 and not 9 - 1.5 = 7.5, so the file's point wins over the row's.
    ASSERT_TRUE(importWith(run, copy, "60", {{"INTROEND", "9"}}));
    const auto item = run.item("60");
    EXPECT_EQ(item->AudioStart(), 0);
    EXPECT_NEAR(item->IntroEnd(), 3.5, 0.01);
    // Every point moves by the start of 1.5: the extro from 15 to 13.5, the loop from 3 and 6 to
    // 1.5 and 4.5.
    EXPECT_NEAR(item->Extro(), 13.5, 0.01);
    EXPECT_NEAR(item->LoopStart(), 1.5, 0.01);
    EXPECT_NEAR(item->LoopEnd(), 4.5, 0.01);
}

TEST(ImportedItemFields, TextsCategoryEndTypeAndMusicDetails)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    run.settings().setUseCategories(false);
    const QString file = run.wav("piece.wav", 2);
    // With categories switched off, Rock must leave both the category name and number unset. An
    // end type of blanks becomes 0, while the title keeps its trailing space. The composer has no
    // column here and comes from the record in column 0.
    const Values values = {
        {"TITLE", "Air "},  {"ARTIST", "Orchestra"},
        {"CUTID", "A-17"},  {"CATEGORY", "Rock"},
        {"ENDTYPE", "   "}, {"RAW", importwizardtest::record({"Filename=" + file, "Composer=J. S. Bach"})}};
    ASSERT_TRUE(importWith(run, file, "200", values));
    const auto item = run.item("200");
    EXPECT_EQ(item->Title(), "Air ");
    EXPECT_EQ(item->Artist(1), "Orchestra");
    EXPECT_EQ(item->value(audiostore::CartField::CutID).toString(), "A-17");
    EXPECT_EQ(item->CategoryName(), "");
    EXPECT_EQ(item->CategoryNumber(), 0);
    EXPECT_EQ(item->EndType(), 0);
    EXPECT_EQ(item->Composer(), "J. S. Bach");
}

TEST(ImportedItemFields, TheFolderPictureAndItsSizedCopyAreRenewed)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    run.settings().setPictureType("JPG");
    run.settings().setPictureWidth(32);
    run.settings().setPictureHeight(24);
    const QString file = run.wav("with picture.wav");
    const QString folderPicture = QDir(run.folder()).filePath("in/Folder.jpg");
    // Writes a 64 by 48 picture of one colour beside the audio, imports into cart 300 and returns
    // the sized copy. QImage reads the pixels at once, so the first result is not changed by the
    // second import.
    const auto importPicture = [&](const QColor &colour) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        EXPECT_TRUE(picture.save(folderPicture, "JPG"));
        EXPECT_TRUE(importWith(run, file, "300", {}));
        return QImage(run.store->GetPictureFile("300", 1, true));
    };
    const QImage first = importPicture(Qt::red);
    EXPECT_EQ(first.size(), QSize(32, 24));
    EXPECT_EQ(QImageReader(run.store->GetPictureFile("300", 1, true)).format(), "jpeg");
    EXPECT_EQ(run.store->PictureCount("300"), 1);
    const QImage second = importPicture(Qt::blue);
    // The sized copy must come from the new picture, since a copy left from the red one would have
    // almost no blue. The check uses the centre pixel and a threshold because JPEG does not keep
    // colours exactly.
    EXPECT_GT(second.pixelColor(16, 12).blue(), 200);

    // A picture file of no bytes must not count as a picture, and the audio must still import.
    ASSERT_TRUE(QFile::resize(folderPicture, 0));
    EXPECT_TRUE(importWith(run, run.wav("bare.wav"), "301", {}));
    EXPECT_EQ(run.store->PictureCount("301"), 0);
}

TEST(ImportedItemFields, AFailedSaveFailsTheRow)
{
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    // The saver is set on the class and not on one wizard, so it stays in force until it is reset
    // below; otherwise later tests would fail to save too.
    desk::frmImportAudio::setItemSaver([](audiostore::DuzoRazAudio &, const QString &, audiostore::HDItem &) {
        return int32_t(audiostore::srDatabase);
    });
    const QString file = run.wav("unsaved.wav");
    QString log;
    run.answerer().answer(services::vbNo);
    run.display(2, "400", {file}, [&](desk::frmImportAudio &wizard) {
        wizard.optAudioFormatLeave->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        // Deleting originals is switched on so that the last check means something: the source
        // must survive when its cart was not saved.
        wizard.chkFilesDeleteOriginal->setChecked(true);
        // Inside the lambda a failed assertion leaves only the lambda, so the saver is still reset
        // afterwards.
        ASSERT_TRUE(wizard.BuildSummary(false));
        EXPECT_FALSE(wizard.ImportFiles());
        log = wizard.txtResults->toPlainText();
    });
    desk::frmImportAudio::setItemSaver({});
    EXPECT_TRUE(log.contains("Importing '" + file + "'...Failed!\n")) << log.toStdString();
    EXPECT_TRUE(QFile::exists(file));
}

class ImportedItemNewsCategory : public OpenedNewsDBFixture {
protected:
    void TearDown() override
    {
        // The program object outlives the test and points at the fixture's database, so it is
        // cleared before the base class tears that down.
        desk::newsProgram() = desk::NewsProgram();
        OpenedNewsDBFixture::TearDown();
    }
};

TEST_P(ImportedItemNewsCategory, TakesItsNumberFromTheNewsAudioCategories)
{
    ASSERT_EQ(open(), 0);
    ImportRunFixture run;
    ASSERT_TRUE(run.ok);
    // The deleter does nothing because the fixture owns the database; the shared pointer only
    // lends it to the program.
    desk::newsProgram().NewsDB = std::shared_ptr<newscore::cNewsDB>(&newsDB(), [](newscore::cNewsDB *) {});
    const auto tree = newsDB().AudioCategories();
    ASSERT_TRUE(tree && tree->ChildCount() > 0);
    // Children are counted from 1, so the index equal to the count is the last child.
    const auto chosen = tree->ChildAt(tree->ChildCount());
    run.settings().setUseCategories(true);
    const QString file = run.wav("report.wav");
    ASSERT_TRUE(
        importWith(run, file, "77",
                   {{"CONTENTTYPE", run.settings().GetContentTypeName(18)}, {"CATEGORY", chosen->Description()}}));
    const auto item = run.item("77");
    EXPECT_EQ(item->ContentTypeNumber(), 18);
    EXPECT_EQ(item->CategoryNumber(), chosen->ItemNumber());
    EXPECT_EQ(item->CategoryName(), chosen->Description());
}

NEWSROOM_ON_BOTH_ENGINES(ImportedItemNewsCategory);

} // namespace
