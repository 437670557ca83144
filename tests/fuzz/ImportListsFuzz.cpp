// The import wizard's list files, read as the file page reads them, in a
// folder holding a few files (one with a space, one with a backslash in its
// name). Chosen by the first byte:
// - a text, separated-value (comma or tab) or music scheduler list: every
//   row added names a file that exists, and the reading ends;
// - names made from the input written as a text list: it reads back as the
//   same files, or the writer refuses it (a name holding a line break).

#include "FuzzSupport.h"

#include "import/ImportListCsv.h"
#include "import/ImportListScheduler.h"
#include "import/ImportListText.h"

#include <QDir>
#include <QFileInfo>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace desk::importwizard;

QStringList g_paths;

void readList(uint8_t kind, const QByteArray &bytes)
{
    static const char *const names[] = {"list.txt", "list.csv", "list.tsv", "list.xml"};
    ImportListLoad load;
    load.listPath = fuzzing::writeScratchFile(QString::fromLatin1(names[kind % 4]), bytes);
    load.rememberedFolder = fuzzing::scratchFolder();
    QStringList added;
    load.add = [&added](const ImportRowRequest &row) { added << row.FileName; };
    switch (kind % 4) {
    case 0: ReadTextList(load); break;
    case 1:
    case 2: ReadSeparatedValueList(load); break;
    default: ReadSchedulerList(load); break;
    }
    for (const QString &path : added)
        FUZZ_CHECK(QFileInfo(path).isFile(), QStringLiteral("a row for a file that is not there: ") + path);
}

void writeAndRead(FuzzedDataProvider &input)
{
    QDir folder(fuzzing::scratchFolder() + QStringLiteral("/named"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    QStringList paths;
    bool lineBreak = false;
    while (input.remaining_bytes() > 0 && paths.size() < 8) {
        const std::string raw = input.ConsumeRandomLengthString(40);
        QString name = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        name.remove(u'/').remove(QChar(0));
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || folder.exists(name))
            continue;
        const QString path = fuzzing::writeScratchFile(QStringLiteral("named/") + name, "x");
        if (QFileInfo(path).fileName() != name)
            continue; // a name the file system does not keep as given
        lineBreak = lineBreak || name.contains(u'\n') || name.contains(u'\r');
        paths << path;
    }
    const QString list = fuzzing::scratchFolder() + QStringLiteral("/written.txt");
    QFile::remove(list);
    QString error;
    const bool written = WriteTextList(list, paths, error);
    FUZZ_CHECK(written != lineBreak, QStringLiteral("written: %1, a line break: %2 (%3)")
                                         .arg(written).arg(lineBreak).arg(error));
    if (!written) {
        FUZZ_CHECK(!error.isEmpty() && !QFileInfo::exists(list), QStringLiteral("a refusal without a reason"));
        return;
    }
    ImportListLoad load;
    load.listPath = list;
    QStringList read;
    load.add = [&read](const ImportRowRequest &row) { read << row.FileName; };
    ReadTextList(load);
    FUZZ_CHECK(read == paths, QStringLiteral("wrote [%1] read [%2]").arg(paths.join(u'|'), read.join(u'|')));
}

} // namespace

void fuzzing::prepareTarget()
{
    for (const char *name : {"a.wav", "b b.wav", "c\\d.wav", "sub/e.mp3"})
        g_paths << writeScratchFile(QString::fromLatin1(name), "RIFF");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] >= 0x80) {
        FuzzedDataProvider input(data + 1, size - 1);
        writeAndRead(input);
        return 0;
    }
    readList(data[0], QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)));
    return 0;
}
