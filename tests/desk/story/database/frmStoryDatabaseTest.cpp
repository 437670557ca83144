// The story window on both engines: a stored story read back from the news
// database opens with its lock, title, body and hyperlink, and its edit
// history shows one line a save, newest first, in local time; carts come
// from audio items picked or dropped and from stories dropped on the pad;
// attachments keep their order through the picture strip's moves and removes,
// and a name another workstation attached meanwhile is refused in a box.
#include "database/KelvaneDatabaseFixture.h"

#include "StoryWindows.h"
#include "frmSelectNewsItem.h"
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/storylist/StoryListModel.h"
#include "newscore/controls/storylist/StoryListRow.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "database/Connection.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTreeWidget>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

class StoryWindowOnBothEngines : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One hour east of UTC, so the history's UTC moments show moved.
        clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 1), QTimeZone::utc()),
                                                      QTimeZone(3600));
        previousClock = services::installClock(clock);
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        desk::RegisterStoryWindows();
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run->window.get())
                form->Unload(desk::vbFormCode);
        run.reset();
        desk::windowCatalogue().Clear();
        services::installClock(previousClock);
        KelvaneDatabaseFixture::TearDown();
    }

    std::shared_ptr<services::FakeClock> clock;
    std::shared_ptr<services::Clock> previousClock;
};

TEST_P(StoryWindowOnBothEngines, AStoredStoryOpensWithItsLockAndItsHistoryNewestFirstInLocalTime)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Harbour fire"));
    story->setBody(QStringLiteral("<p>Crews were called to the old grain store.</p>"));
    story->setHyperlink(QStringLiteral("https://news.example/harbour-fire"));
    story->setflags(newscore::sfLocked);
    for (int save = 0; save < 3; ++save) {
        story->setCut(QString::number(save + 1));
        ASSERT_TRUE(db.SaveStory(story));
        clock->advanceMs(60'000);
    }
    const auto stored = db.GetStory(story->Reference());
    ASSERT_TRUE(stored);

    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::OpenStory(stored));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harbour fire"));
    EXPECT_EQ(window->wbBody->DocumentText(), QStringLiteral("Crews were called to the old grain store."));
    EXPECT_EQ(window->lblHyperlink->text(), QStringLiteral("https://news.example/harbour-fire"));
    EXPECT_TRUE(window->Button(QStringLiteral("locked"))->isChecked());
    EXPECT_FALSE(stored->IsEdited());
    const QStringList lines = window->txtEditHistory->toPlainText().split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                          Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QString by = QStringLiteral(" : Edited by ") + kelvanetest::kAdmin + QStringLiteral(" on ") +
                       db.ComputerName();
    // Saved at 09:00:01, 09:01:01 and 09:02:01 UTC: 10:0x:01 here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].endsWith(by)) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(QStringLiteral("10:0%1:01").arg(2 - i))) << lines[i].toStdString();
    }
}

TEST_P(StoryWindowOnBothEngines, ANewStorySavesOnceWithItsHistoryAndARefusedSaveKeepsTheEdits)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::NewStory(-1));
    ASSERT_NE(window, nullptr);
    window->txtItemTitle->setText(QStringLiteral("Ferry delayed"));
    window->wbBody->setDocumentHTML(QStringLiteral("<p>Fog in the bay.</p>"));
    const auto story = window->NewsStory();
    run->answerer().clear();
    ASSERT_TRUE(window->SaveDetails()) << run->trace().toStdString();
    ASSERT_GT(story->Reference(), 0);
    EXPECT_FALSE(story->IsEdited());
    EXPECT_EQ(window->txtEditHistory->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 1);
    const auto stored = db.GetStory(story->Reference());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title(), QStringLiteral("Ferry delayed"));
    EXPECT_TRUE(stored->Body().contains(QStringLiteral("Fog in the bay.")));

    // The database refuses the next write of the row.
    database::Connection &connection = *db.ADOConnection();
    if (isServer()) {
        ASSERT_TRUE(connection.exec("CREATE FUNCTION refuse_story() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                    "RAISE EXCEPTION 'refused'; END $$"));
        ASSERT_TRUE(connection.exec(R"(CREATE TRIGGER "Refuse" BEFORE UPDATE ON "Stories" )"
                                    "FOR EACH ROW EXECUTE FUNCTION refuse_story()"));
    } else {
        ASSERT_TRUE(connection.exec(R"(CREATE TRIGGER "Refuse" BEFORE UPDATE ON "Stories" )"
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    window->txtItemTitle->setText(QStringLiteral("Ferry cancelled"));
    run->answerer().clear();
    // Go on past the warning that the web title was left as it was.
    run->answerer().answer(services::vbYes);
    EXPECT_FALSE(window->SaveDetails());
    QStringList shown;
    for (const auto &box : run->answerer().shown())
        shown << box.kind + QLatin1Char(':') + box.prompt;
    EXPECT_TRUE(shown.contains(QStringLiteral("msgbox:The story could not be saved - it may be saved if you try again.")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(story->IsEdited());
    EXPECT_EQ(story->Title(), QStringLiteral("Ferry cancelled"));
    EXPECT_FALSE(window->bSaving);
    EXPECT_EQ(db.GetStory(story->Reference())->Title(), QStringLiteral("Ferry delayed"));
    story->setEdited(false);
}

TEST_P(StoryWindowOnBothEngines, CartsComeFromPickedAndDroppedAudioItemsAndStories)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    audiostore::DuzoRazAudio &store = *desk::programObjects().DuzoRazAudio;
    // Carts of the store, not yet recorded.
    QStringList carts;
    for (const char *cart : {"9301", "9302", "9303"})
        carts << store.NormaliseCart(QString::fromLatin1(cart));
    const auto categories = db.AudioCategories();
    int16_t category = 100;
    if (!categories || !categories->FindItem(category))
        category = categories && categories->Count() > 0 ? categories->Item(1)->ItemNumber() : 0;
    desk::programObjects().Directory->CurrentUser()->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"),
                                                                          category);
    auto audio = db.GetNewAudio();
    audio->setTitle(QStringLiteral("Mayor interview"));
    audio->setHDReference(carts[0]);
    audio->setCategory(category);
    ASSERT_TRUE(db.SaveAudio(audio, false));
    auto dropped = db.GetNewStory();
    dropped->setTitle(QStringLiteral("Ferry"));
    dropped->HDItems()->Add(store.GetHDItem(carts[1]));
    dropped->HDItems()->Add(store.GetHDItem(carts[2]));
    ASSERT_TRUE(db.SaveStory(dropped));

    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::NewStory(-1));
    ASSERT_NE(window, nullptr);
    const auto story = window->NewsStory();
    // Browse: the picker lists the audio item, and its cart is taken.
    const desk::ModalShower previous = desk::setModalShower([&](QDialog &dialog) {
        auto &picker = dynamic_cast<desk::frmSelectNewsItem &>(dialog);
        const auto *model = picker.ctlItems->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, newscore::colReference).data(newscore::StoryListModel::ReferenceRole).toInt() ==
                audio->Reference())
                picker.ctlItems->grdItems->setCurrentIndex(model->index(row, newscore::colTitle));
        picker.cmdOK->click();
        return dialog.result();
    });
    window->cmdBrowseCart->click();
    desk::setModalShower(previous);
    EXPECT_EQ(window->txtHDRef->text(), carts[0]);

    // The stored story dropped on the pad brings its carts after it.
    newscore::NewsItemDragText text;
    text.Reference = dropped->Reference();
    text.ItemType = newscore::nitStory;
    QMimeData data;
    newscore::setDragText(data, text.text());
    int effect = 0;
    bool handled = false;
    window->ctlPad_PadOLEDragDrop(2, &data, effect, 1, 0, 0, 0, handled);
    EXPECT_EQ(effect, newscore::deCopy);
    EXPECT_TRUE(handled);
    QStringList held;
    for (int i = 1; i <= story->HDItems()->Count(); ++i)
        held << story->HDItems()->Item(i)->HDReference();
    EXPECT_EQ(held, carts);

    // The audio item dropped on the cart field makes its cart the first again.
    window->txtHDRef->setText(carts[2]);
    text.Reference = audio->Reference();
    text.ItemType = newscore::nitAudio;
    newscore::setDragText(data, text.text());
    window->txtHDRef_OLEDragDrop(&data, effect);
    EXPECT_EQ(effect, newscore::deCopy);
    EXPECT_EQ(window->txtHDRef->text(), carts[0]);
    EXPECT_EQ(story->HDItems()->Item(1)->HDReference(), carts[0]);
    story->setEdited(false);
}

TEST_P(StoryWindowOnBothEngines, AttachmentsAreStoredInTheirOrderAndFollowTheStripsMovesAndRemoves)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Lifeboat launch"));
    story->setBody(QStringLiteral("<p>The new boat went in at noon.</p>"));
    ASSERT_TRUE(db.SaveStory(story));
    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::OpenStory(story));
    ASSERT_NE(window, nullptr);

    const QString folder = run->root() + QStringLiteral("/dropped");
    ASSERT_TRUE(QDir().mkpath(folder));
    QList<QUrl> files;
    for (const char *name : {"crew.jpg", "notes.txt", "slipway.bmp"}) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        if (path.endsWith(QStringLiteral(".txt"))) {
            QFile text(path);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("Launched at noon");
            text.close();
            ASSERT_TRUE(db.AddAttachmentToStory(story.get(), path));
        } else {
            ASSERT_TRUE(picture.save(path));
            files << QUrl::fromLocalFile(path);
        }
    }
    QMimeData data;
    data.setUrls(files);
    int effect = 0;
    window->ctlStoryImages_OLEDragDrop(&data, effect, 1, 0, 0, 0);
    EXPECT_EQ(effect, int(Qt::CopyAction));

    // What the database holds, read by a story object of its own.
    const auto stored = [&] {
        auto again = db.GetStory(story->Reference());
        db.ReadStoryAttachments(again.get());
        QStringList names;
        for (int16_t i = 1; i <= again->NumberAttachments(); ++i)
            names << again->AttachmentFileName(i);
        return names;
    };
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("crew.jpg"),
                                     QStringLiteral("slipway.bmp")}));
    const QString slipway = story->AttachedImageFullFileName(2);
    window->ctlStoryImages_ImageUpClicked(2, slipway);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("slipway.bmp"),
                                     QStringLiteral("crew.jpg")}));
    window->ctlStoryImages_RemoveImageClicked(1, slipway);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("crew.jpg")}));
    EXPECT_FALSE(QFile::exists(slipway));
    EXPECT_EQ(window->lvwAttachments->topLevelItemCount(), 2);
    story->setEdited(false);
}

TEST_P(StoryWindowOnBothEngines, ANameAnotherWorkstationAttachedMeanwhileIsRefusedInABoxAndKeepsItsFile)
{
    newscore::cNewsDB &db = *desk::newsProgram().NewsDB;
    auto story = db.GetNewStory();
    story->setTitle(QStringLiteral("Harbour closed"));
    story->setBody(QStringLiteral("<p>The harbour closed at six.</p>"));
    ASSERT_TRUE(db.SaveStory(story));
    auto *window = dynamic_cast<desk::frmStory *>(desk::Desk4_FN::OpenStory(story));
    ASSERT_NE(window, nullptr);
    const auto listed = [&] {
        QStringList names;
        for (int i = 0; i < window->lvwAttachments->topLevelItemCount(); ++i)
            names << window->lvwAttachments->topLevelItem(i)->text(0);
        return names;
    };
    const auto fileOf = [&](const QString &folder, const QByteArray &content) {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/tides.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };

    // Another workstation, with a connection of its own, attaches the name
    // first; this window has not read the story's attachments since.
    QString error;
    auto colleague = std::make_unique<newscore::cNewsDB>();
    const auto connection = db.ADOConnection()->openAnother(&error);
    ASSERT_TRUE(connection) << error.toStdString();
    colleague->BindOpenDatabase(connection, db.DatabaseInfo(), newscore::natEdit);
    // Someone with the same rights logged on there.
    colleague->setCaller(db.Caller());
    auto theirs = colleague->GetStory(story->Reference());
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(colleague->AddAttachmentToStory(theirs.get(), fileOf(run->root() + "/theirs", "High water 06:10")));
    EXPECT_TRUE(listed().isEmpty());

    run->answerer().clear();
    run->answerer().answer(QStringList{fileOf(run->root() + "/ours", "High water 18:40")});
    window->cmdAddAttachment_Click();
    QStringList prompts;
    for (const auto &shown : run->answerer().shown(QStringLiteral("msgbox")))
        prompts << shown.prompt;
    EXPECT_EQ(prompts, QStringList{QStringLiteral("This story already has an attachment with the filename "
                                                  "'tides.txt' so this file cannot be imported.")});
    // Listed once, as stored, and the copy is the colleague's.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("tides.txt")});
    ASSERT_EQ(story->NumberAttachments(), 1);
    QFile copy(story->AttachmentFullFileName(1));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << copy.fileName().toStdString();
    EXPECT_EQ(copy.readAll(), QByteArray("High water 06:10"));
    story->setEdited(false);
    colleague.reset();
}

NEWSROOM_ON_BOTH_ENGINES(StoryWindowOnBothEngines);

} // namespace
