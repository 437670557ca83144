// The send-to locations of the database settings dialog: the list, its
// buttons and the details dialog with its file-name example and OK checks.

#include "DatabaseSettingsFixture.h"

#include "newscore/admin/AudioFormatChoosing.h"
#include "newscore/admin/frmSendToDetails.h"

#include "audiofile/AudioFileType.h"
#include "services/Interaction.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

using newscore::cSendTo;
using newscore::admin::frmSendToDetails;

// The tests reach the details dialog in two ways: through the buttons of the settings dialog,
// which work on its list of locations, and through edit, which opens it on a single location
// outside that list.
class frmSendToDetailsTest : public DatabaseSettingsFixture {
protected:
    // Each row is joined into one text from columns 0, 1, 2 and 4: the name, item type, file type
    // and folder. Column 3 is left out.
    QStringList rows() const
    {
        QStringList shown;
        for (int i = 0; i < dialog->lvwSendTo->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = dialog->lvwSendTo->topLevelItem(i);
            shown << row->text(0) + "|" + row->text(1) + "|" + row->text(2) + "|" + row->text(4);
        }
        return shown;
    }
    // The folder is the test's own temporary one, which exists, so OK does not ask about creating
    // it. What is not set here keeps the defaults of cSendTo.
    std::shared_ptr<cSendTo> location(const QString &name, newscore::enNewsItemType type = newscore::nitAudio)
    {
        auto made = std::make_shared<cSendTo>();
        made->setDescription(name);
        made->setItemType(type);
        made->setFilepath(m_folder.path());
        return made;
    }
    // The index must be that of an existing row, because topLevelItem gives null for any other and
    // the pointer is used unchecked. The current item and the selection are separate in Qt, so
    // both are set.
    void selectRow(int index)
    {
        QTreeWidgetItem *row = dialog->lvwSendTo->topLevelItem(index);
        dialog->lvwSendTo->setCurrentItem(row);
        row->setSelected(true);
    }
    // Opens the details dialog on a location and acts on it.
    bool edit(cSendTo &where, std::function<void(frmSendToDetails *)> act)
    {
        frmSendToDetails details(dialog.get());
        testwindows::whenShown<frmSendToDetails>(std::move(act));
        return details.DisplaySendTo(&where);
    }
    // The folder and what was made in it are removed when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_P(frmSendToDetailsTest, TheListIsAddedToEditedAndDeletedByRow)
{
    EXPECT_EQ(dialog->lvwSendTo->topLevelItemCount(), 0);
    testwindows::whenShown<frmSendToDetails>([this](frmSendToDetails *d) {
        d->txtFilePath->setText(m_folder.path());
        d->cmdOK->click();
    });
    dialog->cmdAddSendTo->click();
    ASSERT_EQ(dialog->SendToLocations().size(), 1);
    // The name, item type and file type are the values a new location starts with; only the folder
    // was entered by the callback.
    EXPECT_EQ(rows(), QStringList{"New Send-To Location|Audio|Audio File|" + m_folder.path()});
    EXPECT_TRUE(dialog->lvwSendTo->topLevelItem(0)->isSelected());

    // Deleting the only location empties the list; No keeps it.
    answerer->answer(services::vbNo);
    // The row added above is still selected, and it remains so after No, which is why the second
    // press needs no new selection.
    dialog->cmdDeleteSendTo->click();
    EXPECT_EQ(dialog->SendToLocations().size(), 1);
    answerer->answer(services::vbYes);
    dialog->cmdDeleteSendTo->click();
    EXPECT_TRUE(dialog->SendToLocations().isEmpty());
    EXPECT_EQ(dialog->lvwSendTo->topLevelItemCount(), 0);

    // Deleting row 2 of 3 moves the third up.
    dialog->SendToLocations() = {location("One"), location("Two"), location("Three")};
    // Assigning the locations changes the list behind the dialog only; the rows follow with this
    // call.
    dialog->UpdateSendToLocations();
    // Rows count from 0, so index 1 is the second location.
    selectRow(1);
    answerer->answer(services::vbYes);
    dialog->cmdDeleteSendTo->click();
    ASSERT_EQ(rows().size(), 2);
    EXPECT_TRUE(rows()[0].startsWith("One|"));
    EXPECT_TRUE(rows()[1].startsWith("Three|"));
}

// Edits stay in the dialog's fields until OK. Two fields are changed before each way of leaving,
// and the location must show neither change.
TEST_P(frmSendToDetailsTest, CancelAndTheCloseBoxLeaveTheLocationAsItWas)
{
    const std::vector<std::function<void(frmSendToDetails *)>> ways{
        [](frmSendToDetails *d) { d->cmdCancel->click(); },
        [](frmSendToDetails *d) {
            QCloseEvent close;
            QCoreApplication::sendEvent(d, &close);
        },
    };
    for (const auto &way : ways) {
        auto kept = location("Kept");
        EXPECT_FALSE(edit(*kept, [&way](frmSendToDetails *d) {
            d->txtDescription->setText("Changed");
            d->txtFilenameSuffix->setText("x");
            way(d);
        }));
        EXPECT_EQ(kept->Description(), "Kept");
        // The suffix is the default of a new cSendTo, as location() does not set one.
        EXPECT_EQ(kept->FilenameSuffix(), " Export");
    }
}

TEST_P(frmSendToDetailsTest, TheItemAndFileTypesDecideFormatAndExample)
{
    // A story location: no file types, OK stores file type 0 and no format.
    auto story = location("Stories", newscore::nitStory);
    // The story starts with a format so that the empty one after OK is shown to be cleared, not
    // merely never set.
    story->setFormatString("type=4;rate=44100;channels=2;kbps=128");
    EXPECT_TRUE(edit(*story, [](frmSendToDetails *d) {
        EXPECT_EQ(d->comboItemType->currentText(), "News Story");
        EXPECT_FALSE(d->comboItemType->isEnabled());
        EXPECT_EQ(d->comboFileType->count(), 0);
        EXPECT_FALSE(d->comboFileType->isEnabled());
        d->cmdOK->click();
    }));
    EXPECT_EQ(story->FileType(), newscore::sftAudioFile);
    EXPECT_EQ(story->FormatString(), "");

    // A transport location: no format, a ".zip" example.
    auto transport = location("Transport");
    // The file type is set before the dialog opens, because it decides whether a format can be
    // chosen and which extension the example gets.
    transport->setFileType(newscore::sftAudioTransportFile);
    EXPECT_TRUE(edit(*transport, [](frmSendToDetails *d) {
        EXPECT_FALSE(d->cmdSelectAudioFormat->isEnabled());
        EXPECT_FALSE(d->lblAudioFormat->isEnabled());
        EXPECT_TRUE(d->txtSampleFilename->text().endsWith(" Export.zip"));
        d->cmdOK->click();
    }));
    EXPECT_EQ(transport->FormatString(), "");

    // An audio location without a format opens with MP3, 2 channels, 256 kbit/s.
    auto audio = location("Audio");
    audio->setFileType(newscore::sftAudioFile);
    // This folder serves the example only. It appears there as written, with the ~ not expanded,
    // and the callback replaces it with an existing folder before OK so that no question about
    // creating it comes up.
    audio->setFilepath("~/Send-To");
    EXPECT_TRUE(edit(*audio, [](frmSendToDetails *d) {
        EXPECT_EQ(d->txtSampleFilename->text(), " ~/Send-To/Audio <TITLE> Export.mp3");
        d->txtFilePath->setText(QDir::tempPath());
        d->cmdOK->click();
    }));
    audiofile::AudioFormat stored;
    // The stored text is parsed back into a format, so the checks are on its values and not on the
    // wording of the string. If it could not be parsed, the values after it would mean nothing.
    ASSERT_TRUE(stored.setFormatString(audio->FormatString()));
    EXPECT_EQ(stored.FileType(), audiofile::aftMP3);
    EXPECT_EQ(stored.Channels(), 2);
    EXPECT_EQ(stored.BitRate(), 256);

    // The chooser's choice is what OK stores.
    newscore::admin::setAudioFormatChooser([](QWidget *, audiofile::AudioFormat &format) {
        format.setFileType(audiofile::aftOGG);
        return true;
    });
    EXPECT_TRUE(edit(*audio, [](frmSendToDetails *d) {
        d->cmdSelectAudioFormat->click();
        d->cmdOK->click();
    }));
    // The chooser is set for the program and not for one dialog, so it is taken out again before
    // other tests run.
    newscore::admin::setAudioFormatChooser({});
    ASSERT_TRUE(stored.setFormatString(audio->FormatString()));
    EXPECT_EQ(stored.FileType(), audiofile::aftOGG);
}

// OK checks the name, then the folder, then offers to create a missing folder, and looks at the
// file name last. It stops at the first refusal, so each case is correct up to the check it is
// about.
TEST_P(frmSendToDetailsTest, OkChecksNameFolderAndFileNameInTurn)
{
    // Two levels are missing here, so a Yes has to create made as well as here within it.
    const QString missing = QDir(m_folder.path()).filePath("made/here");
    // The order of the cases matters, because a folder once made stays. The No case runs while it
    // is still missing, the Yes case creates it although the file name is then refused, and the
    // last case finds it there without having made it.
    const struct {
        const char *name;
        QString description, folder, prefix;
        int folderAnswer; // 0: no question expected
        QString refused;
        bool madeByNow; // the new folder exists after the case
    } cases[] = {
        {"a name of spaces", "   ", m_folder.path(), "A", 0, "You must enter a name for this Send-To Location!", false},
        {"no folder", "Desk", " ", "A", 0, "You must enter a folder for this Send-To Location!", false},
        {"a new folder refused", "Desk", missing, "A", services::vbNo, "", false},
        {"a new folder made, no file name", "Desk", missing, " ", services::vbYes,
         "You must enter a Prefix, Format or Suffix for the filename!", true},
        {"a name with spaces around it", " Desk ", m_folder.path(), "A", 0, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerer->clear();
        if (c.folderAnswer)
            answerer->answer(c.folderAnswer);
        auto where = location("Start");
        bool stillOpen = false;
        const bool confirmed = edit(*where, [&](frmSendToDetails *d) {
            d->txtDescription->setText(c.description);
            d->txtFilePath->setText(c.folder);
            d->txtFilenamePrefix->setText(c.prefix);
            // With format and suffix emptied, the prefix alone decides whether there is a file
            // name: A is enough, a single space is not.
            d->comboFilenameFormat->setEditText(QString());
            d->txtFilenameSuffix->setText(QString());
            d->cmdOK->click();
            // A refusal leaves the dialog open, and it is then cancelled so that edit can return.
            stillOpen = d->isVisible();
            if (stillOpen)
                d->cmdCancel->click();
        });
        // A case passes only if no check refuses it and the offer to create the folder was not
        // declined.
        const bool passes = c.refused.isEmpty() && c.folderAnswer != services::vbNo;
        EXPECT_EQ(stillOpen, !passes);
        EXPECT_EQ(confirmed, passes);
        // The question about the folder comes before the complaint about the file name, so the Yes
        // case expects both messages in that order.
        QStringList expected;
        if (c.folderAnswer)
            expected << "Do you want the folder '" + missing + "' creating for you?";
        if (!c.refused.isEmpty())
            expected << c.refused;
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(QDir(missing).exists(), c.madeByNow);
        // The name is stored as typed: " Desk " keeps its spaces, although a name of spaces alone
        // counts as none.
        if (passes)
            EXPECT_EQ(where->Description(), c.description);
    }
}

NEWSROOM_ON_BOTH_ENGINES(frmSendToDetailsTest);
