// Story attachments on both engines: copies made in the database's
// StoryFiles folder with their rows, the positions they take and trade, what
// is refused (changing nothing), and that no name, link or failure makes a
// copy land outside the folder or lose what is stored.

#include "NewsDBFixture.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsStory.h"

#include "database/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using newscore::cNewsStory;
using StoryPtr = std::shared_ptr<cNewsStory>;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
}

QStringList namesOf(const cNewsStory &story)
{
    QStringList names;
    for (int16_t i = 1; i <= story.NumberAttachments(); ++i)
        names << story.AttachmentFileName(i);
    return names;
}

} // namespace

class StoryAttachmentsTest : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_outside.isValid());
        m_storyFiles = QDir(address().location).filePath("StoryFiles");
        m_story = saved("Storm");
    }

    // A saved story, read whole.
    StoryPtr saved(const QString &title)
    {
        database::Query q = db().query(R"(INSERT INTO "Stories" ("GUID", "Title") VALUES (?, ?) RETURNING "Reference")",
                                       {QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"), title});
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        return newsDB().GetStory(q.value(0).toInt());
    }
    // A file of the test's own, outside the database folder.
    QString source(const QString &name, const QByteArray &data = "picture")
    {
        const QString path = QDir(m_outside.path()).filePath(name);
        write(path, data);
        return path;
    }
    QString copyOf(const cNewsStory &story, const QString &name) const
    {
        return QDir(m_storyFiles).filePath(QString::number(story.Reference()) + '-' + name);
    }
    // The story's rows as "position:name", in position order.
    QStringList rows(const cNewsStory &story)
    {
        return column(R"(SELECT CAST("Position" AS text) || ':' || "ImageFilename" FROM "StoryAttachments"
                         WHERE "StoryReference" = ? ORDER BY "Position", "Reference")",
                      {story.Reference()});
    }
    void row(const cNewsStory &story, int position, const QString &name)
    {
        ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryAttachments" ("StoryReference", "Position", "ImageFilename")
                                 VALUES (?, ?, ?))",
                              {story.Reference(), position, name}));
    }
    QStringList folderEntries() const
    {
        return QDir(m_storyFiles)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Makes every write of the kind into [StoryAttachments] that meets the
    // condition fail.
    void refuse(const QString &kind, const QString &condition)
    {
        refuseStatements(kind, "StoryAttachments", condition);
    }

    QTemporaryDir m_outside;
    QString m_storyFiles;
    StoryPtr m_story;
};

TEST_P(StoryAttachmentsTest, AddCopiesTheFileAndAppendsItsRow)
{
    cNewsStory &story = *m_story;
    QString chosen;
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("Map.jpg", "map data"), chosen));
    EXPECT_EQ(chosen, QStringLiteral("Map.jpg"));
    EXPECT_EQ(contents(copyOf(story, "Map.jpg")), QByteArray("map data"));
    EXPECT_EQ(namesOf(story), QStringList({"Map.jpg"}));
    EXPECT_FALSE(story.IsEdited());

    // A name of the caller's own; a quote in it is stored as it is.
    QString named = QStringLiteral("O'Brien notes.doc");
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("draft.doc", "notes"), named));
    EXPECT_EQ(named, QStringLiteral("O'Brien notes.doc"));
    EXPECT_EQ(contents(copyOf(story, named)), QByteArray("notes"));
    EXPECT_EQ(rows(story), QStringList({"1:Map.jpg", "2:O'Brien notes.doc"}));

    // After a gap the next position is one past the highest.
    row(story, 5, "old.gif");
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("new.gif")));
    EXPECT_EQ(rows(story), QStringList({"1:Map.jpg", "2:O'Brien notes.doc", "5:old.gif", "6:new.gif"}));

    // Read back as stored.
    story.ClearAttachments();
    ASSERT_TRUE(newsDB().ReadStoryAttachments(&story));
    EXPECT_EQ(namesOf(story), QStringList({"Map.jpg", "O'Brien notes.doc", "old.gif", "new.gif"}));
    // Nothing half-made is left behind.
    EXPECT_EQ(folderEntries().filter(".attachment"), QStringList());
}

TEST_P(StoryAttachmentsTest, RefusedAddsChangeNothing)
{
    cNewsStory &story = *m_story;
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("Map.jpg", "first")));
    // Stored by another workstation after this story was read.
    row(story, 2, "Later.doc");
    const StoryPtr unsaved = newsDB().GetNewStory();
    const QString longName = QString(260, 'a') + ".jpg";
    source("empty.jpg", "");

    struct Case {
        const char *what;
        cNewsStory *story;
        QString source, name;
    };
    const Case cases[] = {
        {"no story", nullptr, source("a.jpg"), {}},
        {"story not saved", unsaved.get(), source("a.jpg"), {}},
        {"missing source", &story, QDir(m_outside.path()).filePath("none.jpg"), {}},
        {"empty source", &story, QDir(m_outside.path()).filePath("empty.jpg"), {}},
        {"a folder as source", &story, m_outside.path(), {}},
        {"name listed, other letter case", &story, source("MAP.JPG", "second"), {}},
        {"name stored, not listed", &story, source("later.DOC"), {}},
        {"parent folder", &story, source("a.jpg"), "../escaped.jpg"},
        {"parent folder itself", &story, source("a.jpg"), ".."},
        {"absolute path", &story, source("a.jpg"), m_outside.path() + "/escaped.jpg"},
        {"backslash", &story, source("a.jpg"), "..\\escaped.jpg"},
        {"longer than the column", &story, source("a.jpg"), longName},
    };
    const QStringList storedRows = rows(story);
    const QStringList entries = folderEntries();
    const QStringList outside = QDir(m_outside.path()).entryList(QDir::Files);
    for (const Case &c : cases) {
        QString name = c.name;
        EXPECT_FALSE(newsDB().AddAttachmentToStory(c.story, c.source, name)) << c.what;
        EXPECT_EQ(rows(story), storedRows) << c.what;
        EXPECT_EQ(folderEntries(), entries) << c.what;
        EXPECT_EQ(QDir(m_outside.path()).entryList(QDir::Files), outside) << c.what;
    }
    EXPECT_EQ(QDir(address().location).entryList(QDir::Files).filter("escaped"), QStringList());
    EXPECT_EQ(contents(copyOf(story, "Map.jpg")), QByteArray("first"));
    EXPECT_EQ(namesOf(story), QStringList({"Map.jpg"}));
    EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "StoryAttachments" WHERE "StoryReference" = 0)"), QStringList({"0"}));
}

TEST_P(StoryAttachmentsTest, LinksInTheFolderAreReplacedNotFollowed)
{
    cNewsStory &story = *m_story;
    // A link under the copy's name, left without a row, pointing outside.
    const QString target = source("precious.txt", "keep me");
    ASSERT_TRUE(QFile::link(target, copyOf(story, "map.jpg")));
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("map.jpg", "new map")));
    EXPECT_EQ(contents(target), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(copyOf(story, "map.jpg")).isSymLink());
    EXPECT_EQ(contents(copyOf(story, "map.jpg")), QByteArray("new map"));
}

TEST_P(StoryAttachmentsTest, FailedCopyOrRowLeavesEverythingAsItWas)
{
    cNewsStory &story = *m_story;
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("kept.jpg", "kept")));

    // The copy cannot take its name: a folder is in the way.
    ASSERT_TRUE(QDir(m_storyFiles).mkdir(QString::number(story.Reference()) + "-blocked.doc"));
    write(QDir(copyOf(story, "blocked.doc")).filePath("inside"), "inside");
    EXPECT_FALSE(newsDB().AddAttachmentToStory(&story, source("blocked.doc")));
    EXPECT_EQ(contents(QDir(copyOf(story, "blocked.doc")).filePath("inside")), QByteArray("inside"));

    // The row cannot be written: an orphan file of the name keeps its bytes.
    write(copyOf(story, "orphan.doc"), "orphan");
    refuse("INSERT", "NEW.\"ImageFilename\" = 'orphan.doc'");
    EXPECT_THROW(newsDB().AddAttachmentToStory(&story, source("orphan.doc", "replacement")), newscore::EngineError);
    EXPECT_EQ(contents(copyOf(story, "orphan.doc")), QByteArray("orphan"));

    EXPECT_EQ(rows(story), QStringList({"1:kept.jpg"}));
    EXPECT_EQ(namesOf(story), QStringList({"kept.jpg"}));
    EXPECT_EQ(contents(copyOf(story, "kept.jpg")), QByteArray("kept"));
    EXPECT_EQ(folderEntries().filter(".attachment"), QStringList());

    // No folder to copy into: a file where it should be.
    ASSERT_TRUE(QDir(m_storyFiles).removeRecursively());
    write(m_storyFiles, "not a folder");
    EXPECT_FALSE(newsDB().AddAttachmentToStory(&story, source("late.jpg")));
    EXPECT_EQ(rows(story), QStringList({"1:kept.jpg"}));
}

TEST_P(StoryAttachmentsTest, RemoveTakesTheRowThenTheCopy)
{
    cNewsStory &story = *m_story;
    const StoryPtr other = saved("Other");
    const QString awkward = QString::number(story.Reference()) + "-final.doc";
    for (QString name : {QStringLiteral("a.jpg"), awkward, QStringLiteral("b.jpg")})
        ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("file", name.toUtf8()), name));
    ASSERT_TRUE(newsDB().AddAttachmentToStory(other.get(), source("a.jpg", "other's")));

    // The prefix comes off once: "12-12-final.doc" is the row "12-final.doc".
    ASSERT_TRUE(newsDB().RemoveAttachmentFromStory(&story, story.AttachmentFullFileName(2)));
    EXPECT_EQ(rows(story), QStringList({"1:a.jpg", "3:b.jpg"}));
    EXPECT_FALSE(QFile::exists(copyOf(story, awkward)));
    // The list is the caller's to refresh.
    EXPECT_EQ(story.NumberAttachments(), 3);

    // Paths that are no copy of this story's in the folder change nothing.
    const QString outsideCopy = QDir(m_outside.path()).filePath(QString::number(story.Reference()) + "-a.jpg");
    write(outsideCopy, "outside");
    for (const QString &path : {outsideCopy, copyOf(*other, "a.jpg"),
                                m_storyFiles + "/../StoryFiles/x/../" + QString::number(story.Reference()) + "-"})
        EXPECT_FALSE(newsDB().RemoveAttachmentFromStory(&story, path)) << path.toStdString();
    EXPECT_EQ(contents(outsideCopy), QByteArray("outside"));
    EXPECT_EQ(contents(copyOf(*other, "a.jpg")), QByteArray("other's"));
    EXPECT_EQ(rows(*other), QStringList({"1:a.jpg"}));

    // A path spelt another way still names the folder.
    ASSERT_TRUE(newsDB().RemoveAttachmentFromStory(&story, m_storyFiles + "/../StoryFiles/" +
                                                               QString::number(story.Reference()) + "-a.jpg"));
    EXPECT_EQ(rows(story), QStringList({"3:b.jpg"}));

    // A damaged copy, empty or missing, does not keep its row: the empty
    // one goes with it.
    write(copyOf(story, "b.jpg"), "");
    EXPECT_TRUE(newsDB().RemoveAttachmentFromStory(&story, copyOf(story, "b.jpg")));
    EXPECT_EQ(rows(story), QStringList());
    EXPECT_FALSE(QFile::exists(copyOf(story, "b.jpg")));
    row(story, 4, "d.jpg");
    EXPECT_TRUE(newsDB().RemoveAttachmentFromStory(&story, copyOf(story, "d.jpg")));
    EXPECT_EQ(rows(story), QStringList());

    // A failing statement leaves row and copy.
    ASSERT_TRUE(newsDB().AddAttachmentToStory(&story, source("c.jpg", "c")));
    refuse("DELETE", "TRUE");
    EXPECT_THROW(newsDB().RemoveAttachmentFromStory(&story, copyOf(story, "c.jpg")), newscore::EngineError);
    EXPECT_EQ(rows(story), QStringList({"1:c.jpg"}));
    EXPECT_EQ(contents(copyOf(story, "c.jpg")), QByteArray("c"));
}

TEST_P(StoryAttachmentsTest, MoveTradesPlacesWithTheNeighbouringPosition)
{
    cNewsStory &story = *m_story;
    row(story, 1, "a.jpg");
    row(story, 2, "b.jpg");
    row(story, 4, "d.jpg");
    const auto path = [&](const QString &name) { return copyOf(story, name); };

    struct Step {
        const char *what;
        QString name;
        bool up, moved;
        QStringList after;
    };
    const Step steps[] = {
        {"first cannot go up", "a.jpg", true, false, {"1:a.jpg", "2:b.jpg", "4:d.jpg"}},
        {"last cannot go down", "d.jpg", false, false, {"1:a.jpg", "2:b.jpg", "4:d.jpg"}},
        {"into a gap: nobody else moves", "d.jpg", true, true, {"1:a.jpg", "2:b.jpg", "3:d.jpg"}},
        {"swap with the neighbour", "a.jpg", false, true, {"1:b.jpg", "2:a.jpg", "3:d.jpg"}},
        {"letter case does not count", "D.JPG", true, true, {"1:b.jpg", "2:d.jpg", "3:a.jpg"}},
        {"not stored", "z.jpg", true, false, {"1:b.jpg", "2:d.jpg", "3:a.jpg"}},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(newsDB().MoveStoryAttachment(&story, path(s.name), s.up), s.moved) << s.what;
        EXPECT_EQ(rows(story), s.after) << s.what;
    }
    EXPECT_FALSE(newsDB().MoveStoryAttachment(&story, QString(), true));
    EXPECT_FALSE(newsDB().MoveStoryAttachment(newsDB().GetNewStory().get(), path("a.jpg"), true));

    // A swap that fails half-way is rolled back whole.
    refuse("UPDATE", "OLD.\"Position\" = -1");
    EXPECT_FALSE(newsDB().MoveStoryAttachment(&story, path("a.jpg"), true));
    EXPECT_EQ(rows(story), QStringList({"1:b.jpg", "2:d.jpg", "3:a.jpg"}));
}

NEWSROOM_ON_BOTH_ENGINES(StoryAttachmentsTest);
