// The file page's controls that steer the rows' titles: the choice and the
// separators, the content and category overrides with the category list,
// and the option boxes kept as the person's preferences.
#include "FilePageRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using importwizardtest::cell;
using importwizardtest::FilePageRun;

// Works the file page's title, content and category controls and checks that the cells of rows
// already added change with them. Each row keeps its own record, built from the file, its sidecar
// and the caller's values, and the controls change what the cells show, so undoing an override
// brings the row's own values back. Sidecars must be written before their audio file is added. The
// steps within a test build on the control states left by earlier ones. The last test covers which
// clicks on the option boxes reach the person's preferences.
TEST(ImportFileTitles, TheChoiceAndTheSeparatorsRetitleEveryRow)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QStringList files{run.wav("Morning Jingle - Station Voice.wav"), run.wav("Station Voice Jingle.wav")};
    // This sidecar gives an artist but no title, so the two sources can be told apart: the title
    // must come from the file name.
    run.text("Station Voice Jingle.bcx", "[INFO]\r\nArtist=Embedded Artist\r\n");
    run.onFilePage(files, [&](desk::frmImportAudio &wizard) {
        // Choice 1: the record's artist, the name as the title.
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "TITLE"), "Station Voice Jingle");
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "ARTIST"), "Embedded Artist");
        EXPECT_FALSE(wizard.comboFileNameSeparator[0]->isEnabled());

        // Choice 3 reads the part before the separator as the artist and the part after it as the
        // title. The jingle's name holds no separator, so it becomes the title whole and the
        // sidecar's artist is not used.
        wizard.comboFilesTitleProcessing->setCurrentIndex(3);
        wizard.comboFilesTitleProcessing_Click();
        EXPECT_TRUE(wizard.comboFileNameSeparator[1]->isEnabled());
        EXPECT_TRUE(wizard.lblFileNameSeparatorsDesc->isEnabled());
        EXPECT_EQ(cell(wizard, "Morning Jingle - Station Voice.wav", "TITLE"), "Station Voice");
        EXPECT_EQ(cell(wizard, "Morning Jingle - Station Voice.wav", "ARTIST"), "Morning Jingle");
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "ARTIST"), "");

        // Typing into a separator box retitles at once.
        wizard.comboFileNameSeparator[0]->setEditText("{SPACE}");
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "TITLE"), "Voice");
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "ARTIST"), "Station");
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "DESC"), "Jingle");

        // Choice 0 takes the whole name as the title and leaves the artist empty, even though the
        // sidecar has one.
        wizard.comboFilesTitleProcessing->setCurrentIndex(0);
        wizard.comboFilesTitleProcessing_Click();
        EXPECT_FALSE(wizard.comboFileNameSeparator[0]->isEnabled());
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "TITLE"), "Station Voice Jingle");
        EXPECT_EQ(cell(wizard, "Station Voice Jingle.wav", "ARTIST"), "");
    });
}

TEST(ImportFileTitles, ContentAndCategoryOverridesAndTheRecordsOwnNames)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString song = run.wav("Song.wav"), advert = run.wav("Advert.wav"), odd = run.wav("Odd.wav");
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        // Only a category is passed, in small letters; the row shows Music and the store's
        // spelling "Rock".
        wizard.AddFile(song, {}, {}, {}, {}, -1, -1, -1, -1, -1, {}, 0, 0, "rock");
        run.text("Advert.csv", "ContentType\r\ncommercial\r\n");
        // Podcast is no content type of the store. The content cell stays empty, and so does the
        // category, although the genre Rock exists.
        run.text("Odd.csv", "ContentType,Genre\r\nPodcast,Rock\r\n");
        wizard.AddFile(advert);
        wizard.AddFile(odd);
        // The store's names, whatever the record's letter case; an unknown content type stays empty.
        EXPECT_EQ(cell(wizard, "Song.wav", "CONTENTTYPE"), "Music");
        EXPECT_EQ(cell(wizard, "Song.wav", "CATEGORY"), "Rock");
        EXPECT_EQ(cell(wizard, "Advert.wav", "CONTENTTYPE"), "Commercial");
        EXPECT_EQ(cell(wizard, "Advert.wav", "CATEGORY"), "");
        EXPECT_EQ(cell(wizard, "Odd.wav", "CONTENTTYPE"), "");
        EXPECT_EQ(cell(wizard, "Odd.wav", "CATEGORY"), "");

        // Setting the content: Music, with its categories and the default one chosen.
        wizard.chkFilesContentType->click();
        EXPECT_TRUE(wizard.comboFilesContentType->isEnabled());
        EXPECT_EQ(wizard.comboFilesContentType->currentText(), "Music");
        EXPECT_TRUE(wizard.chkFilesGenre->isEnabled());
        EXPECT_FALSE(wizard.comboFilesCategory->isEnabled());
        QStringList names;
        for (int i = 0; i < wizard.comboFilesCategory->count(); ++i)
            names << wizard.comboFilesCategory->itemText(i);
        EXPECT_EQ(names.mid(0, 3), (QStringList{"Pop", "Rock", "Jazz"}));
        // The run's constructor made index 2 the default category, and counting from 0 that is
        // Jazz.
        EXPECT_EQ(wizard.comboFilesCategory->currentText(), "Jazz");
        for (const char *file : {"Song.wav", "Advert.wav", "Odd.wav"})
            EXPECT_EQ(cell(wizard, file, "CONTENTTYPE"), "Music") << file;
        // Odd.wav's own genre was hidden while its content was unknown. With Music set it is valid
        // and appears.
        EXPECT_EQ(cell(wizard, "Odd.wav", "CATEGORY"), "Rock");

        wizard.chkFilesGenre->click();
        EXPECT_TRUE(wizard.comboFilesCategory->isEnabled());
        for (const char *file : {"Song.wav", "Advert.wav", "Odd.wav"})
            EXPECT_EQ(cell(wizard, file, "CATEGORY"), "Jazz") << file;

        // Another content: no categories to choose.
        wizard.comboFilesContentType->setCurrentIndex(wizard.comboFilesContentType->findText("Jingle"));
        wizard.comboFilesContentType_Click();
        EXPECT_FALSE(wizard.chkFilesGenre->isEnabled());
        EXPECT_EQ(cell(wizard, "Advert.wav", "CONTENTTYPE"), "Jingle");
        EXPECT_EQ(cell(wizard, "Advert.wav", "CATEGORY"), "");

        // Unticked while Music is shown: the rows keep their own content and genre.
        wizard.comboFilesContentType->setCurrentIndex(wizard.comboFilesContentType->findText("Music"));
        wizard.comboFilesContentType_Click();
        // Unticking brings back Rock and Commercial, which shows that the overrides never wrote
        // over the rows' records.
        wizard.chkFilesContentType->click();
        EXPECT_FALSE(wizard.chkFilesGenre->isEnabled());
        EXPECT_FALSE(wizard.comboFilesCategory->isEnabled());
        EXPECT_EQ(cell(wizard, "Song.wav", "CATEGORY"), "Rock");
        EXPECT_EQ(cell(wizard, "Advert.wav", "CONTENTTYPE"), "Commercial");
    });
}

TEST(ImportFileTitles, OptionBoxesAreKeptForTheLoggedOnPersonOnly)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        const struct {
            QCheckBox *box;
            const char *preference;
        } boxes[] = {{wizard.chkFileAutoCrop, "ImportAudio.FileAutoCrop"},
                     {wizard.chkFileAutoTop, "ImportAudio.FileAutoTop"},
                     {wizard.chkFileSkipSteps, "ImportAudio.SkipFileSteps"}};
        for (const auto &b : boxes) {
            // The first click ticks the box and must store true at once.
            b.box->click();
            EXPECT_TRUE(run.stored(b.preference).toBool()) << b.preference;
            // Restoring the controls stores nothing.
            wizard.bLoading = true;
            // This click unticks the box while bLoading is set. The stored value has to remain
            // true, so box and preference differ from here on.
            b.box->click();
            wizard.bLoading = false;
            EXPECT_TRUE(run.stored(b.preference).toBool()) << b.preference;
        }
        // Taken before the logout, since the preferences of this person are read after nobody is
        // logged on.
        const auto person = run.user();
        run.directory->LogoutUser();
        for (const auto &b : boxes) {
            // Two clicks tick the box and untick it again. Had the second been stored for the
            // person, the checks at the end would find false instead of true.
            b.box->click();
            b.box->click();
            EXPECT_FALSE(b.box->isChecked());
        }
        for (const auto &b : boxes)
            EXPECT_TRUE(person->AudioWallPreferences().GetValue(b.preference, false).toBool()) << b.preference;
    });
}

} // namespace
