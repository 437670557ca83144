/*
 * Builds a small tree of files and folders and compares the complete list that the folder search
 * returns for several patterns. The lists are compared in order, so the tests fix the sorting as
 * well as the choice of entries. The names mix upper and lower case, lack a point or carry one in
 * a folder name, because those are the cases in which pattern matching can go wrong.
 */
#include "files/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    // Opening a file for writing does not create its folder, so the parents are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class FolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"a.WAV", "b.txt", "noext", "z.wav", "Music/e.wav", "sub.d/c.wav",
                                 "sub.d/deeper/d.Wav", "sub.d/deeper/notes.doc"})
            touch(root(name));
        // A folder without files shows up only when folders are asked for.
        QDir().mkpath(root("empty"));
    }

    QString root(const char *relative = "") const { return m_dir.path() + '/' + QString::fromLatin1(relative); }
    QStringList paths(std::initializer_list<const char *> relatives) const
    {
        QStringList out;
        for (const char *r : relatives)
            out.append(root(r));
        return out;
    }

    QTemporaryDir m_dir;
};

TEST_F(FolderTreeTest, PatternChoosesFilesOnlyAndEveryFolderIsSearched)
{
    // "Music" and "sub.d" do not match "*.wav" and are searched all the same.
    EXPECT_EQ(qlGeneral::GetFolderTree(m_dir.path(), QStringLiteral("*.wav"), false),
              paths({"a.WAV", "Music/e.wav", "sub.d/c.wav", "sub.d/deeper/d.Wav", "z.wav"}));
    // With folders included, each one comes before its own contents and is listed whatever the
    // pattern, even "empty". Names sort without regard to case, so "empty" stands before "Music".
    // The slash at the end of the path must not be doubled in the results.
    EXPECT_EQ(qlGeneral::GetFolderTree(m_dir.path() + '/', QStringLiteral("*.wav"), true),
              paths({"a.WAV", "empty", "Music", "Music/e.wav", "sub.d", "sub.d/c.wav", "sub.d/deeper",
                     "sub.d/deeper/d.Wav", "z.wav"}));
}

TEST_F(FolderTreeTest, StarDotStarAlsoMatchesNamesWithoutAPoint)
{
    const QStringList all = paths({"a.WAV", "b.txt", "Music/e.wav", "noext", "sub.d/c.wav", "sub.d/deeper/d.Wav",
                                   "sub.d/deeper/notes.doc", "z.wav"});
    EXPECT_EQ(qlGeneral::GetFolderTree(m_dir.path(), QStringLiteral("*.*"), false), all);
    // An empty pattern means the same as "*.*".
    EXPECT_EQ(qlGeneral::GetFolderTree(m_dir.path(), QString(), false), all);
    // A question mark stands for one character, so only "b.txt" fits.
    EXPECT_EQ(qlGeneral::GetFolderTree(m_dir.path(), QStringLiteral("?.txt"), false), paths({"b.txt"}));
}

TEST_F(FolderTreeTest, NothingForNoPathAMissingFolderOrALinkBackUp)
{
    EXPECT_TRUE(qlGeneral::GetFolderTree(QString(), QStringLiteral("*.*"), true).isEmpty());
    EXPECT_TRUE(qlGeneral::GetFolderTree(root("missing"), QStringLiteral("*.*"), true).isEmpty());
    // A link back to the top does not make the search run forever.
    ASSERT_TRUE(QFile::link(m_dir.path(), root("sub.d/up")));
    // The result equals that of the tree without the link: nothing is listed a second time below
    // "sub.d/up".
    const QStringList found = qlGeneral::GetFolderTree(m_dir.path(), QStringLiteral("*.wav"), false);
    EXPECT_EQ(found, paths({"a.WAV", "Music/e.wav", "sub.d/c.wav", "sub.d/deeper/d.Wav", "z.wav"}));
}

} // namespace
