// One workstation of a shared audio store, for the tests that need several:
// the test starts this program two or three times on one store folder and
// catalogue, and reads what each did from its output, one line per step:
//   OK <cart> <title> <seconds>     the store reported success
//   FAIL <cart> <number> <reason>   the store refused or failed
//   CLAIMED <cart>                  a cart the summary was given
//
//   store_workstation <mode> <folder> <server settings or -> <database or ->
//                     <work folder> <tag> <arguments of the mode>
// Modes:
//   import <count>                 "the next empty cart", then the import
//   record <count> <first> <last>  a recording into the next free cart of a
//                                  range: emptied, prepared, written as it
//                                  goes (marked), finished
//   wizard <count> <go file>       the import wizard: the summary takes its
//                                  carts, waits for <go file>, then the run
//                                  imports into them (replacing, as it does)
//   fill <cart>                    one import into the cart, replacing what
//                                  it holds, titled <tag>
//   crash <carts>                  imports of large WAV files with replace
//                                  into the carts (comma-separated), each
//                                  followed by the details' save, until killed
#include "AudioFixtures.h"

#include "audiostore/CartFileDetails.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

using namespace audiostore;

constexpr int kRate = 8000;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// A short mono tone whose length tells it from every other of the run:
// `step` hundredths of a second and one frame per step more.
QString shortTone(const QString &folder, const QString &title, int step)
{
    const QString path = folder + QLatin1Char('/') + title + QStringLiteral(".wav");
    audiotest::Tone tone;
    tone.sampleRate = kRate;
    tone.channels = 1;
    tone.frames = int64_t(kRate / 100) * step + step;
    audiotest::writeWav(path, tone);
    return path;
}

double seconds(const QString &path)
{
    return double(QFileInfo(path).size() - 44) / 2.0 / kRate;
}

void report(DuzoRazAudio &store, bool ok, const QString &cart, const QString &title, double length)
{
    if (ok)
        say(QStringLiteral("OK %1 %2 %3").arg(cart, title).arg(length, 0, 'f', 6));
    else
        say(QStringLiteral("FAIL %1 %2 %3").arg(cart.isEmpty() ? QStringLiteral("-") : cart).arg(store.LastErrorNumber())
                .arg(store.LastError()));
}

// The mark a recorder puts on the file it writes, as the program's marker
// does it: a file beside it, which every process sees.
CartFileMarker markerFiles()
{
    const auto markOf = [](const QString &path) { return path + QStringLiteral(".being-written"); };
    return {[markOf](const QString &path) {
                QFile mark(markOf(path));
                return mark.open(QIODevice::WriteOnly);
            },
            [markOf](const QString &path) { return !QFileInfo::exists(markOf(path)) || QFile::remove(markOf(path)); },
            [markOf](const QString &path) { return QFileInfo::exists(markOf(path)); }};
}

int importMode(DuzoRazAudio &store, const QString &work, const QString &tag, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("%1-%2").arg(tag).arg(i);
        const QString file = shortTone(work, title, 3 * i + tag.toInt() + 1);
        const QString cart = store.GetNextEmptyCart(QString(), 0);
        const bool ok = !cart.isEmpty() &&
                        store.ImportAudioFile(cart, file, kImportWizard | cifApplyMetadata, QString(),
                                              QStringLiteral("Title=") + title);
        report(store, ok, cart, title, seconds(file));
    }
    return 0;
}

int recordMode(DuzoRazAudio &store, const QString &work, const QString &tag, int count, const QString &first,
               const QString &last)
{
    store.setFileMarker(markerFiles());
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("%1-%2").arg(tag).arg(i);
        const QString cart = store.GetNextEmptyCart(first, last);
        if (cart.isEmpty()) {
            report(store, false, cart, title, 0);
            continue;
        }
        bool emptied = false;
        bool ok = store.DeleteHDItem(cart, kDeleteForRecording, &emptied) && emptied;
        auto item = ok ? store.GetHDItem(cart, kLoadForReading) : nullptr;
        ok = item != nullptr;
        const QString file = store.GetCartFileName(cart, 2);
        if (ok) {
            item->setFileType(2);
            item->setFileName(file);
            item->setLength(0);
            item->setTitle(title);
            bool create = true;
            ok = store.SaveHDItem(cart, *item, kSaveEverything, 0, false, &create) == srOK;
        }
        double length = 0;
        if (ok) {
            // The recorder writes the cart's own file as it goes.
            markerFiles().mark(file);
            const QString recorded = shortTone(work, title, 3 * i + tag.toInt() + 1);
            length = seconds(recorded);
            ok = QFile::remove(file) || !QFileInfo::exists(file);
            ok = ok && QFile::copy(recorded, file);
            item->setLength(float(length));
            item->setAudioFileLength(float(length));
            item->setAudioEnd(float(length), 1);
            item->setExtro(float(length), 1);
            ok = ok && store.SaveHDItem(cart, *item, kSaveRecording, 0, true, nullptr) == srOK;
            store.MarkCartFileBeingEdited(cart, false);
        }
        report(store, ok, cart, title, length);
    }
    return 0;
}

int wizardMode(DuzoRazAudio &store, const QString &work, const QString &tag, int count, const QString &go)
{
    QStringList carts;
    QString cart = QStringLiteral("1");
    for (int i = 0; i < count && !cart.isEmpty(); ++i) {
        cart = store.GetNextEmptyCart(cart, 0);
        if (cart.isEmpty())
            break;
        carts << cart;
        say(QStringLiteral("CLAIMED ") + cart);
        cart = store.GetNextCart(cart);
    }
    say(QStringLiteral("SUMMARY"));
    for (int waited = 0; !QFileInfo::exists(go); waited += 20) {
        if (waited > 120000)
            return 2;
        QThread::msleep(20);
    }
    for (int i = 0; i < carts.size(); ++i) {
        const QString title = QStringLiteral("%1-%2").arg(tag).arg(i);
        const QString file = shortTone(work, title, 3 * i + tag.toInt() + 1);
        report(store, store.ImportAudioFile(carts[i], file, kImportWizard, QString()), carts[i], title, seconds(file));
    }
    return 0;
}

int fillMode(DuzoRazAudio &store, const QString &work, const QString &tag, const QString &cart)
{
    const QString file = shortTone(work, tag, tag.size() + 1);
    report(store,
           store.ImportAudioFile(cart, file, kImportWizard | cifReplaceAudio | cifApplyMetadata, QString(),
                                 QStringLiteral("Title=") + tag),
           cart, tag, seconds(file));
    return 0;
}

int crashMode(DuzoRazAudio &store, const QString &work, const QStringList &carts)
{
    // Two large files per cart, of lengths that tell them apart, each
    // carrying its own title as a file from another system would.
    QList<QString> files;
    for (int variant = 0; variant < 2; ++variant) {
        const QString path = work + QStringLiteral("/big-%1.wav").arg(variant);
        if (!QFileInfo::exists(path)) {
            audiotest::Tone tone;
            tone.frames = 44100 * (60 + 7 * variant);
            const QString made = path + QStringLiteral(".part");
            audiotest::writeWav(made, tone);
            HDItem details;
            details.setTitle(QStringLiteral("big-%1").arg(variant));
            WriteCartFileDetails(made, details);
            QFile::rename(made, path);
        }
        files << path;
    }
    say(QStringLiteral("READY"));
    for (int round = 0;; ++round) {
        const int variant = round % 2;
        const QString &cart = carts[round / 2 % carts.size()];
        const QString title = QStringLiteral("big-%1").arg(variant);
        if (!store.ImportAudioFile(cart, files[variant], kImportWizard, QString())) {
            report(store, false, cart, title, 0);
            continue;
        }
        // The wizard's completion of the new cart: its fields, then the save.
        if (auto item = store.GetHDItem(cart, kLoadAllGroups)) {
            item->setTitle(title);
            item->setArtist(QStringLiteral("round %1").arg(round), 1);
            store.SaveHDItem(cart, *item, kSaveAllGroups, 0, true, nullptr);
        }
        say(QStringLiteral("ROUND %1").arg(round));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 8) {
        std::fprintf(stderr, "usage: store_workstation <mode> <folder> <server|-> <database|-> <work> <tag> ...\n");
        return 2;
    }
    const QString mode = args[1];
    const QString work = args[5];
    const QString tag = args[6];
    QDir().mkpath(work);
    database::DatabaseAddress catalogue;
    if (args[3] != QLatin1String("-"))
        catalogue = {QString(), args[3], args[4]};
    DuzoRazAudio store;
    if (!store.Open(args[2], catalogue)) {
        std::fprintf(stderr, "the store did not open: %s\n", qPrintable(store.LastError()));
        return 3;
    }
    if (mode == QLatin1String("import"))
        return importMode(store, work, tag, args[7].toInt());
    if (mode == QLatin1String("record") && args.size() >= 10)
        return recordMode(store, work, tag, args[7].toInt(), args[8], args[9]);
    if (mode == QLatin1String("wizard") && args.size() >= 9)
        return wizardMode(store, work, tag, args[7].toInt(), args[8]);
    if (mode == QLatin1String("fill"))
        return fillMode(store, work, tag, args[7]);
    if (mode == QLatin1String("crash"))
        return crashMode(store, work, args[7].split(QLatin1Char(',')));
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
