// The bulletin settings dialog inside a main window run, headless, with the
// scripted answerer: what it shows on opening and writes after OK, OK's two
// checks, the station database and pad list choices and the task list.
#include "bulletins/frmBulletinSettings.h"
#include "bulletins/frmEditTasks.h"

#include "../main/KelvaneRun.h"

#include "forms/ModalShow.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "stationlog/StationDatabases.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <functional>

using desk::frmBulletinSettings;
using newscore::cNewsBulletin;

namespace {

class frmBulletinSettingsTest : public kelvanetest::KelvaneRunTest {
protected:
    void SetUp() override
    {
        KelvaneRunTest::SetUp();
        desk::programObjects().DuzoRazGeneral->SetLocation(config::plStationDatabaseFolder, stations.path());
    }
    void TearDown() override
    {
        desk::setModalShower({});
        KelvaneRunTest::TearDown();
    }

    services::ScriptedInteraction &answerer() { return run.answerer(); }

    std::shared_ptr<cNewsBulletin> bulletin()
    {
        auto made = desk::newsProgram().NewsDB->GetNewBulletin();
        made->setTitle(QStringLiteral("Breakfast News"));
        return made;
    }

    // Shows the bulletin's settings; `act` works the dialog in place of the
    // person. The task list editor, when opened, is worked by `tasks`.
    bool display(const std::shared_ptr<cNewsBulletin> &edited, std::function<void(frmBulletinSettings &)> act,
                 std::function<void(desk::frmEditTasks &)> tasks = {})
    {
        shown = false;
        desk::setModalShower([&](QDialog &dialog) {
            if (auto *editor = dynamic_cast<desk::frmEditTasks *>(&dialog)) {
                if (tasks)
                    tasks(*editor);
                return dialog.result();
            }
            shown = true;
            auto &settings = dynamic_cast<frmBulletinSettings &>(dialog);
            okOnOpening = settings.cmdOK->isEnabled();
            act(settings);
            return dialog.result();
        });
        return (new frmBulletinSettings())->DisplayBulletinSettings(edited);
    }

    QTemporaryDir stations;
    bool shown = false;
    bool okOnOpening = true;
};

QString hms(const QTimeEdit *picker) { return picker->time().toString(QStringLiteral("HH:mm:ss")); }

TEST_F(frmBulletinSettingsTest, ANullBulletinShowsNothing)
{
    EXPECT_FALSE(display(nullptr, [](frmBulletinSettings &) {}));
    EXPECT_FALSE(shown);
}

TEST_F(frmBulletinSettingsTest, OpensAndWritesBackAsTheBulletinSays)
{
    const struct {
        const char *name;
        float time;
        const char *cart;
        float length;
        std::function<void(frmBulletinSettings &)> change;
        bool timeTicked;
        const char *timeShown;
        bool recordTicked, lengthTicked;
        const char *lengthShown;
        float timeWritten;
        const char *cartWritten;
        float lengthWritten;
    } cases[] = {
        {"at midnight", 0, "", 0, [](frmBulletinSettings &d) { d.optFixed->click(); }, true, "00:00:00", false,
         false, "00:03:00", 0, "", 0},
        {"no set time", -1, "", 0, [](frmBulletinSettings &d) { d.optFixed->click(); }, false, "09:00:00", false,
         false, "00:03:00", -1, "", 0},
        {"a length without a cart", 3600, "", 120, [](frmBulletinSettings &d) { d.optFixed->click(); }, true,
         "01:00:00", false, false, "00:03:00", 3600, "", 0},
        {"a cart and 90 seconds", 3600, "1234", 90, [](frmBulletinSettings &d) { d.optFixed->click(); }, true,
         "01:00:00", true, true, "00:01:30", 3600, "1234", 90},
        {"the length at nought", 3600, "1234", 90,
         [](frmBulletinSettings &d) { d.dtMaxRecordingLength->setTime(QTime(0, 0)); }, true, "01:00:00", true, true,
         "00:01:30", 3600, "1234", 0},
        {"the recording cleared", 3600, "1234", 90, [](frmBulletinSettings &d) { d.chkRecordHDReference->click(); },
         true, "01:00:00", true, true, "00:01:30", 3600, "", 0},
        {"a new time and cart", -1, "", 0,
         [](frmBulletinSettings &d) {
             d.chkTime->click();
             d.dtTime->setTime(QTime(7, 30));
             d.chkRecordHDReference->click();
             d.txtRecordingHDReference->setText(QStringLiteral("77"));
             d.chkMaxRecordingLength->click();
         },
         false, "09:00:00", false, false, "00:03:00", 27000, "77", 180},
    };
    for (const auto &c : cases) {
        auto edited = bulletin();
        edited->setBulletinTime(c.time);
        edited->setRecordHDReference(QString::fromLatin1(c.cart));
        edited->setMaxRecordingLength(c.length);
        edited->setPostRecordingTasks(QStringLiteral("ProcessAudio Normalise\r\n"));
        bool timeTicked = false, recordTicked = false, lengthTicked = false, lengthEnabled = true;
        QString timeShown, lengthShown;
        EXPECT_TRUE(display(edited, [&](frmBulletinSettings &d) {
            timeTicked = d.chkTime->isChecked();
            timeShown = hms(d.dtTime);
            recordTicked = d.chkRecordHDReference->isChecked();
            lengthTicked = d.chkMaxRecordingLength->isChecked();
            lengthShown = hms(d.dtMaxRecordingLength);
            lengthEnabled = d.dtMaxRecordingLength->isEnabled();
            c.change(d);
            d.cmdOK->click();
        })) << c.name;
        EXPECT_FALSE(okOnOpening) << c.name;
        EXPECT_EQ(timeTicked, c.timeTicked) << c.name;
        EXPECT_EQ(timeShown, c.timeShown) << c.name;
        EXPECT_EQ(recordTicked, c.recordTicked) << c.name;
        EXPECT_EQ(lengthTicked, c.lengthTicked) << c.name;
        EXPECT_EQ(lengthEnabled, c.recordTicked && c.lengthTicked) << c.name;
        EXPECT_EQ(lengthShown, c.lengthShown) << c.name;
        EXPECT_EQ(edited->BulletinTime(), c.timeWritten) << c.name;
        EXPECT_EQ(edited->RecordHDReference(), QString::fromLatin1(c.cartWritten)) << c.name;
        EXPECT_EQ(edited->MaxRecordingLength(), c.lengthWritten) << c.name;
        EXPECT_EQ(edited->PostRecordingTasks(), "ProcessAudio Normalise\r\n") << c.name;
    }
}

TEST_F(frmBulletinSettingsTest, OKChecksTheSendTargetsAndCancelWritesNothing)
{
    auto edited = bulletin();
    // Both targets ticked with nothing chosen: only the station database is
    // asked for, and the dialog stays.
    bool open = false;
    EXPECT_FALSE(display(edited, [&](frmBulletinSettings &d) {
        d.chkStationDatabase->click();
        d.chkPadList->click();
        d.cmdOK->click();
        open = d.result() != QDialog::Accepted;
        d.chkStationDatabase->click();
        d.cmdOK->click();
        d.close(); // the close box is Cancel
    }));
    EXPECT_TRUE(open);
    QStringList prompts;
    for (const auto &box : answerer().shown(QStringLiteral("msgbox")))
        prompts << box.prompt;
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("You must select the Station Database to send to"),
                                    QStringLiteral("You must select the Pad List to send to")}));
    EXPECT_EQ(edited->BulletinType(), newscore::btDynamic);
    EXPECT_TRUE(edited->StationDatabase().isEmpty());

    // The advert import is written whatever the station database box says.
    edited->setImportAdverts(true);
    EXPECT_TRUE(display(edited, [](frmBulletinSettings &d) {
        EXPECT_TRUE(d.chkImportAdverts->isChecked());
        EXPECT_FALSE(d.chkImportAdverts->isEnabled());
        d.optFixed->click();
        d.cmdOK->click();
    }));
    EXPECT_TRUE(edited->ImportAdverts());
    EXPECT_TRUE(edited->StationDatabase().isEmpty());

    // A modal show that comes back without OK or Cancel writes nothing.
    EXPECT_FALSE(display(edited, [](frmBulletinSettings &d) {
        d.optDynamic->click();
        d.chkTime->click();
        EXPECT_TRUE(d.cmdOK->isEnabled());
    }));
    EXPECT_EQ(edited->BulletinType(), newscore::btTemplate);
    EXPECT_LT(edited->BulletinTime(), 0);
}

TEST_F(frmBulletinSettingsTest, StationDatabasesAreChosenAndShownByTheirStationNames)
{
    stationlog::StationDatabases made(stations.path(), QString());
    ASSERT_TRUE(made.CreateDatabase(QStringLiteral("north"), QStringLiteral("North FM"))) << made.LastError().toStdString();
    ASSERT_TRUE(made.CreateDatabase(QStringLiteral("south"), QStringLiteral("South FM"))) << made.LastError().toStdString();

    auto edited = bulletin();
    edited->setStationDatabase(QStringLiteral("south"));
    QString opened, chosen;
    answerer().answer(QStringLiteral("North FM"));
    EXPECT_TRUE(display(edited, [&](frmBulletinSettings &d) {
        opened = d.lblStationDatabase->text();
        d.cmdSelectStationDB->click();
        chosen = d.lblStationDatabase->text();
        d.cmdOK->click();
    }));
    EXPECT_EQ(opened, "South FM ");
    EXPECT_EQ(chosen, "North FM ");
    EXPECT_EQ(edited->StationDatabase(), "north");
    const auto lists = answerer().shown(QStringLiteral("list"));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].offered.toStringList(), (QStringList{QStringLiteral("North FM"), QStringLiteral("South FM")}));

    // A database no longer there shows empty with its box ticked, and OK
    // asks for one.
    edited->setStationDatabase(QStringLiteral("gone"));
    EXPECT_FALSE(display(edited, [&](frmBulletinSettings &d) {
        EXPECT_TRUE(d.chkStationDatabase->isChecked());
        EXPECT_TRUE(d.lblStationDatabase->text().isEmpty());
        d.optFixed->click();
        d.cmdOK->click();
        d.cmdCancel->click();
    }));
    EXPECT_EQ(answerer().shown(QStringLiteral("msgbox")).size(), 1);
    EXPECT_EQ(edited->StationDatabase(), "gone");
}

TEST_F(frmBulletinSettingsTest, ANewPadListNameMakesAnEmptyFile)
{
    QTemporaryDir pads;
    const QString path = pads.filePath(QStringLiteral("Evening"));
    answerer().answer(QVariant()); // the first choice cancelled
    answerer().answer(path);
    auto edited = bulletin();
    QStringList shownNames;
    EXPECT_TRUE(display(edited, [&](frmBulletinSettings &d) {
        d.chkPadList->click();
        d.cmdSelectPadList->click();
        shownNames << d.lblPadList->text();
        d.cmdSelectPadList->click();
        shownNames << d.lblPadList->text();
        d.chkPadPauses->click();
        d.cmdOK->click();
    }));
    EXPECT_EQ(shownNames, (QStringList{QString(), QStringLiteral("Evening.cls ")}));
    EXPECT_EQ(edited->PadList(), path + ".cls");
    EXPECT_EQ(edited->PadPauses(), 1);
    EXPECT_TRUE(QFileInfo::exists(path + ".cls"));
    EXPECT_EQ(QFileInfo(path + ".cls").size(), 0);
    EXPECT_EQ(answerer().shown(QStringLiteral("save"))[0].prompt, "Select Pad List File");
}

TEST_F(frmBulletinSettingsTest, TheTaskListIsEditedAfterTheQuestion)
{
    auto edited = bulletin();
    edited->setRecordHDReference(QStringLiteral("1234"));
    edited->setPostRecordingTasks(QStringLiteral("SendTo Reference=3"));
    answerer().answer(int(services::vbNo));
    answerer().answer(int(services::vbYes));
    int editorShown = 0;
    QString caption;
    QStringList offered;
    EXPECT_TRUE(display(
        edited,
        [&](frmBulletinSettings &d) {
            d.cmdPostRecording->click(); // No: nothing opens
            EXPECT_FALSE(d.cmdOK->isEnabled());
            d.cmdPostRecording->click();
            EXPECT_TRUE(d.cmdOK->isEnabled());
            d.cmdOK->click();
        },
        [&](desk::frmEditTasks &tasks) {
            ++editorShown;
            caption = tasks.tbsTasks->tabText(0);
            tasks.txtTaskList->appendPlainText(QStringLiteral("ProcessAudio AutoTop"));
            tasks.cmdOK->click();
        }));
    EXPECT_EQ(editorShown, 1);
    EXPECT_EQ(caption, "Post Recording Tasks:");
    EXPECT_EQ(edited->PostRecordingTasks(), "SendTo Reference=3\r\nProcessAudio AutoTop");
    const auto questions = answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].prompt.endsWith("\n\nAre you sure you want to continue?"));
    EXPECT_EQ(questions[0].style, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
}

TEST_F(frmBulletinSettingsTest, TheCartBoxTakesDigitsUpToTheHighestCartAndFindsAFreeCart)
{
    const QString highest = desk::programObjects().DuzoRazAudio->GetMaxCartNumber();
    auto edited = bulletin();
    edited->setRecordHDReference(QStringLiteral("1"));
    QString typed, freeCart;
    int maxLength = 0;
    QStringList prompts;
    EXPECT_TRUE(display(edited, [&](frmBulletinSettings &d) {
        maxLength = d.txtRecordingHDReference->maxLength();
        d.txtRecordingHDReference->clear();
        QTest::keyClicks(d.txtRecordingHDReference, QStringLiteral("4a7-1 1"));
        typed = d.txtRecordingHDReference->text();
        // Browse: the cart browser is not in this build; the right button
        // takes the next free cart of the person's own area.
        d.cmdBrowseCart->click();
        QTest::mouseClick(d.cmdBrowseCart, Qt::RightButton);
        freeCart = d.txtRecordingHDReference->text();
        d.cmdOK->click();
    }));
    EXPECT_EQ(maxLength, highest.size());
    EXPECT_EQ(typed, QStringLiteral("4711").left(highest.size()));
    for (const auto &box : answerer().shown(QStringLiteral("msgbox")))
        prompts << box.prompt;
    EXPECT_EQ(prompts, QStringList{QStringLiteral("The cart browser window is not available in this version yet.")});
    EXPECT_NE(freeCart, typed);
    EXPECT_FALSE(freeCart.isEmpty());
    EXPECT_EQ(edited->RecordHDReference(), freeCart);
}

} // namespace
