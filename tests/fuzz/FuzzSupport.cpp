#include "FuzzSupport.h"

#include "services/ConfigRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzing {

namespace {

// Removed when the run ends (not when it stops at a broken property).
std::unique_ptr<QTemporaryDir> g_root;

void initialise(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Deliberately kept for the whole run: libFuzzer never returns to main.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
    g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/newsroom-fuzz-XXXXXX"));
    if (!g_root->isValid()) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::abort();
    }
    const QString root = g_root->path();
    for (const char *sub : {"machine", "user", "state", "scratch"})
        QDir().mkpath(root + '/' + QLatin1String(sub));
    services::setConfigFolders(root + QStringLiteral("/machine"), root + QStringLiteral("/user"));
    qputenv("XDG_STATE_HOME", (root + QStringLiteral("/state")).toUtf8());
}

} // namespace

__attribute__((weak)) void prepareTarget() {}

QString scratchFolder()
{
    return g_root->path() + QStringLiteral("/scratch");
}

QString writeScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + '/' + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool fileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

void propertyBroken(const char *condition, const char *file, int line, const QString &detail)
{
    std::fprintf(stderr, "\n== property broken at %s:%d: %s\n== %s\n", file, line, condition,
                 detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace fuzzing

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::initialise(argc, argv);
    fuzzing::prepareTarget();
    return 0;
}
