#pragma once
// What is known of a file about to be imported, gathered from the file's
// embedded details and from the sidecar files other systems leave beside
// it: "<name>.bcx" (INI), "<name>.xml" (a TAKE/GENERIC document) and
// "<name>.csv" or, without one, "<name>.tsv" (a one-record table). Each
// source replaces a value only when it supplies one; a source that is
// missing, empty, locked or malformed changes nothing.
#include <QString>

namespace audiostore {
class DarirarerSettings;
}

namespace desk::importwizard {

struct ImportMetadata {
    QString Title, Artist, Description, Album, ContentType, Category, CutID, Composer, Performer, Publisher,
        RecordLabel, WorkTitle, ISRC, EndType;
    // Seconds; -1 means not set.
    float AudioStart = -1, AudioEnd = -1, IntroStart = -1, IntroEnd = -1, Extro = -1, HookStart = -1, HookEnd = -1;
    // Seconds; 0 when not known (a transport file). What decoding the file
    // gives, not what its header claims.
    float PlayingLength = 0;
    // Why the file is damaged (it decodes to nothing or to much less than
    // its header promises); "" for a sound file.
    QString Damage;
};

// The details the audio store writes into a file (WAV cart and bext chunks,
// tags elsewhere), or else its title, artist and comment tags; the playing
// length the file really holds, decoded by the audio file layer, and
// whether it is damaged. Content type and category numbers are
// named by the store's settings (categories only when the store uses them).
void ReadEmbeddedDetails(const QString &audioPath, const audiostore::DarirarerSettings *settings,
                         ImportMetadata &values);

// The sidecar of an audio file with another extension, when it exists with
// more than 0 bytes; "" otherwise.
QString SidecarFile(const QString &audioPath, const QString &extension);

void ReadBcxSidecar(const QString &sidecar, ImportMetadata &values);
void ReadXmlSidecar(const QString &sidecar, ImportMetadata &values);
// `bounded`: times are checked against the playing length (not for a
// transport file, whose length is read only at import).
void ReadTableSidecar(const QString &sidecar, ImportMetadata &values, bool bounded);
// The three sidecars in their order.
void ReadSidecars(const QString &audioPath, ImportMetadata &values, bool bounded);

// A time of the table sidecar's "Interpret" layout ("0'12.5", "3:05",
// "1:02:03.04") in seconds.
float InterpretLayoutTime(const QString &text);

} // namespace desk::importwizard
