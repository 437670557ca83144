// One file reaching the list: the types taken and refused with their
// messages, duplicates, and hook points kept from the file when the caller
// gives none.
#include "FilePageRun.h"

#include "audiostore/HDItem.h"

#include <QDataStream>
#include <gtest/gtest.h>

namespace {

// A PCM WAV of 100 silent frames at `bits` bits per sample, mono 8000 Hz.
QByteArray pcmWav(int bits)
{
    // At 16 bits a sample takes two bytes, so the data is 200 bytes; at 24 bits it is 300. A
    // `bits` below 8 would divide to zero and leave the file without samples.
    const uint32_t data = 100 * uint32_t(bits / 8);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // writeRawData puts in the four letters alone; streaming them with << would add a length
    // prefix and break the header.
    out.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 36 header bytes and the samples, so 336 for 24
    // bits.
    out << uint32_t(36 + data);
    out.writeRawData("WAVEfmt ", 8);
    out << uint32_t(16) << uint16_t(1) << uint16_t(1) << uint32_t(8000) << uint32_t(8000 * bits / 8)
        << uint16_t(bits / 8) << uint16_t(bits);
    out.writeRawData("data", 4);
    out << data;
    // The samples go straight onto the array behind what the stream wrote, so nothing may be
    // streamed after this.
    bytes.append(QByteArray(int(data), '\0'));
    return bytes;
}

using importwizardtest::cell;
using importwizardtest::FilePageRun;

TEST(ImportAddFile, TakesOrRefusesEachKindOfFileWithItsMessage)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    // A tone that could not be written becomes an empty path, which the check at the head of the
    // loop reports instead of a puzzling refusal.
    const auto tone = [&](const char *name, audiotest::Kind kind) {
        const QString path = run.folder() + "/" + name;
        return audiotest::writeTone(path, kind) == QString() ? path : QString();
    };
    const auto wavOf = [&](const char *name, int bits) { return run.text(name, pcmWav(bits)); };
    struct Case {
        QString path;
        bool taken;
        QString message; // the start of the message, "" for none
    };
    const QString deep = wavOf("Deep.wav", 24);
    const QString corrupt = run.text("Broken.mp3", QByteArray(4000, 'x'));
    const QString locked = run.text("Locked.wma", QByteArray(4000, 'x'));
    const QString again = run.wav("Again.wav");
    // The cases share one list and run in order: `again` must be taken before its second entry can
    // be refused. Names differing only in case, and the same name in another folder, count as
    // separate files.
    const Case cases[] = {
        {run.wav("SONG.WAV"), true, {}},
        {run.wav("song.wav"), true, {}},
        {deep, false, "The file '" + deep + "' cannot be imported because it uses an unsupported Bit Depth (24 bits"},
        {wavOf("Narrow.wav", 8), true, {}},
        {tone("Tune.mp3", audiotest::Kind::Mp3), true, {}},
        {tone("Tune.ogg", audiotest::Kind::Ogg), true, {}},
        {tone("Tune.m4a", audiotest::Kind::M4a), true, {}},
        {run.text("Notes.txt", "text"), false, "You cannot import 'Notes' because it is not a supported audio format!"},
        {corrupt, false, "The file '" + corrupt + "' cannot be imported because it cannot be opened - it may be corrupted"},
        {locked, false, "The file '" + locked + "' cannot be imported because it cannot be opened - this may be if the "
                                                "file is DRM Protected"},
        {again, true, {}},
        {again, false, "The file 'Again.wav' could not be added to the list as there is already a file"},
        {run.wav("other/Again.wav"), true, {}},
    };
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        for (const Case &c : cases) {
            ASSERT_FALSE(c.path.isEmpty());
            // Messages pile up in the run, so the count before the call marks where this case's
            // own begin.
            const int before = run.messages().size();
            const int rows = wizard.files.RowCount();
            EXPECT_EQ(wizard.AddFile(c.path), c.taken) << c.path.toStdString();
            EXPECT_EQ(wizard.files.RowCount(), rows + (c.taken ? 1 : 0)) << c.path.toStdString();
            const QStringList messages = run.messages().mid(before);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(messages.isEmpty()) << c.path.toStdString() << ": " << messages.join('\n').toStdString();
            } else {
                // The size is asserted because the next line reads the first message; a failure
                // leaves the lambda and skips the remaining cases.
                ASSERT_EQ(messages.size(), 1) << c.path.toStdString();
                EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
            }
        }
    });
}

TEST(ImportAddFile, APathOnlyAddKeepsTheFilesHooks)
{
    FilePageRun run;
    ASSERT_TRUE(run.ok);
    const QString song = run.wav("Hooked.wav", 10);
    audiostore::HDItem details;
    details.setHookStart(2);
    details.setHookEnd(6);
    // The hooks must be in the file before AddFile, which receives the path alone and has to find
    // 2 and 6 there.
    ASSERT_TRUE(details.WriteDetailsToFile(song));
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        ASSERT_TRUE(wizard.AddFile(song));
        EXPECT_EQ(cell(wizard, "Hooked.wav", "HOOKSTART"), "2");
        EXPECT_EQ(cell(wizard, "Hooked.wav", "HOOKEND"), "6");
    });
}

} // namespace
