#include "files/ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An installed program finds both folders beside its bin folder, by the
// paths the install rules use; a program of the build tree, with neither
// there, finds both in its own folder.
TEST(ShippedFilesTest, InstalledTreeAndBuildTreeFindTheirOwnFolders)
{
    const QString shipped = QStringLiteral(NEWSROOM_PROGRAM_TO_SHIPPED);
    const QString libraries = QStringLiteral(NEWSROOM_PROGRAM_TO_LIBRARIES);
    struct Case {
        const char *layout;
        QStringList folders; // below the tree, made before the look-up
        QStringList files;
        bool installedShipped;
        bool installedLibraries;
    };
    const QList<Case> cases = {
        {"installed", {"bin", "bin/" + shipped, "bin/" + libraries}, {}, true, true},
        {"build tree", {"bin"}, {}, false, false},
        {"shipped files only", {"bin", "bin/" + shipped}, {}, true, false},
        {"a file in place of the folders", {"bin", "bin/" + shipped + "/..", "bin/" + libraries + "/.."},
         {"bin/" + shipped, "bin/" + libraries}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        QTemporaryDir tree;
        ASSERT_TRUE(tree.isValid());
        for (const QString &folder : c.folders)
            ASSERT_TRUE(QDir().mkpath(QDir::cleanPath(tree.filePath(folder))));
        for (const QString &file : c.files) {
            QFile made(QDir::cleanPath(tree.filePath(file)));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        const QString program = tree.filePath(QStringLiteral("bin"));
        EXPECT_EQ(ql::ShippedFilesFolder(program),
                  c.installedShipped ? QDir::cleanPath(program + "/" + shipped) : program);
        EXPECT_EQ(ql::ShippedLibrariesFolder(program),
                  c.installedLibraries ? QDir::cleanPath(program + "/" + libraries) : program);
    }
}

} // namespace
