#include "ImportMetadata.h"

#include "audio/MultimediaAPI.h"
#include "audio/MultimediaNCTAdditions.h"
#include "audiofile/AudioFileInfo.h"
#include "audiofile/AudioSoundness.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/HDItem.h"
#include "config/IniFile.h"
#include "csv/cCSVFile.h"
#include "utility/TimeText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <pugixml.hpp>

namespace desk::importwizard {

namespace {

constexpr int32_t kMusicCategories = 7;

void takeText(QString &target, const QString &value)
{
    const QString trimmed = value.trimmed();
    if (!trimmed.isEmpty())
        target = trimmed;
}

// The leading decimal number of a text; 0 when it has none.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

} // namespace

void ReadEmbeddedDetails(const QString &audioPath, const audiostore::DarirarerSettings *settings,
                         ImportMetadata &values)
{
    // What the file holds, decoded to its end: a file cut short still
    // states the length of the whole in its header.
    const audiofile::AudioSoundness soundness = audiofile::MeasureAudioFile(audioPath);
    const double length =
        soundness.audio ? soundness.decodedSeconds() : MultimediaNCTAdditions::GetAudioFileDuration(audioPath);
    values.PlayingLength = length > 0 ? float(length) : 0.0f;
    // A type only the converter reads is judged when it is converted.
    if (soundness.audio || !MultimediaAPI::IsConvertibleAudioFile(audioPath))
        values.Damage = audiofile::DamageText(QFileInfo(audioPath).fileName(), soundness);
    audiostore::HDItem item;
    if (!item.ReadDetailsFromFile(audioPath)) {
        // A file without the store's details still names itself in its tags.
        audiofile::AudioFileInfo info;
        info.setProbeOption(true);
        if (info.Open(audioPath) != 0)
            return;
        const auto tags = info.Tags();
        takeText(values.Title, tags.value(QStringLiteral("title")));
        takeText(values.Artist, tags.value(QStringLiteral("artist")));
        takeText(values.Description, tags.value(QStringLiteral("comment")));
        return;
    }
    values.Title = item.Title();
    values.Artist = item.Artist(1);
    values.Description = item.Description(1);
    values.CutID = item.CutID();
    values.ContentType = item.ContentTypeName();
    if (values.ContentType.isEmpty() && item.ContentTypeNumber() >= 0 && settings)
        values.ContentType = settings->GetContentTypeName(item.ContentTypeNumber());
    values.Category.clear();
    if (settings && settings->UseCategories()) {
        values.Category = item.CategoryName();
        if (values.Category.isEmpty() && item.Category() >= 0)
            values.Category = settings->GetCategoryName(kMusicCategories, item.Category());
    }
    if (item.AudioStart(1) > 0)
        values.AudioStart = item.AudioStart(1);
    if (item.AudioEnd(1) < values.PlayingLength)
        values.AudioEnd = item.AudioEnd(1);
    values.HookStart = item.HookStart(1);
    values.HookEnd = item.HookEnd(1);
}

QString SidecarFile(const QString &audioPath, const QString &extension)
{
    const QFileInfo audio(audioPath);
    const QString path = audio.dir().filePath(audio.completeBaseName() + extension);
    const QFileInfo sidecar(path);
    return sidecar.isFile() && sidecar.size() > 0 ? path : QString();
}

void ReadBcxSidecar(const QString &sidecar, ImportMetadata &values)
{
    if (!QFileInfo(sidecar).isFile())
        return;
    // Our own reader: Qt's settings reader would change backslashes and commas.
    const config::IniFile ini(sidecar);
    const auto read = [&](const char *section, const char *key) {
        return ini.read(QString::fromLatin1(section), QString::fromLatin1(key)).trimmed();
    };
    takeText(values.Title, read("INFO", "Title"));
    takeText(values.Artist, read("INFO", "Artist"));
    const QString genre = read("INFO", "Genre");
    if (!genre.isEmpty()) {
        values.Category = genre;
        values.ContentType = QStringLiteral("Music");
    }
    const auto marker = [&](const char *key, float &target) {
        const double milliseconds = leadingNumber(read("MARKERS", key));
        if (milliseconds > 0)
            target = float(milliseconds / 1000.0);
    };
    marker("Auto Start Point", values.AudioStart);
    marker("Auto Out Point", values.Extro);
    marker("Intro", values.IntroEnd);
}

void ReadXmlSidecar(const QString &sidecar, ImportMetadata &values)
{
    pugi::xml_document document;
    if (!document.load_file(sidecar.toLocal8Bit().constData()))
        return;
    const pugi::xml_node generic = document.child("TAKE").child("GENERIC");
    if (!generic)
        return;
    const auto text = [&](const char *name) { return QString::fromUtf8(generic.child(name).text().get()); };
    const auto present = [&](const char *name, QString &target) {
        if (generic.child(name))
            target = text(name);
    };
    if (!text("GENE_TITLE").isEmpty())
        values.Title = text("GENE_TITLE");
    if (!text("GENE_PERFORMERS").isEmpty())
        values.Artist = text("GENE_PERFORMERS");
    present("GENE_COMPOSERS", values.Composer);
    present("GENE_PERFORMERS", values.Performer);
    present("GENE_LABEL", values.RecordLabel);
    present("GENE_PUBLISHER", values.Publisher);
    present("GENE_WORK_TITLE", values.WorkTitle);
    present("GENE_ISRC", values.ISRC);
}

float InterpretLayoutTime(const QString &text)
{
    QString time = text.trimmed().replace(QLatin1Char('\''), QLatin1Char(':'));
    const int point = time.lastIndexOf(QLatin1Char('.'));
    if (point >= 0 && time.size() - point - 1 == 1)
        time += QLatin1Char('0');
    if (time.size() < 3 || time.at(time.size() - 3) != QLatin1Char('.'))
        time += QStringLiteral(".00");
    if (time.size() == 8)
        time.prepend(QStringLiteral("00:"));
    return float(ql::timeTextToSeconds(time, ql::ttfHMSHundredths));
}

void ReadTableSidecar(const QString &sidecar, ImportMetadata &values, bool bounded)
{
    ql::cCSVFile table;
    if (table.OpenFile(sidecar) != ql::csvNoError)
        return;
    // The column names go with the file: it closes when the fields are read.
    const auto close = qScopeGuard([&table] { table.CloseFile(); });
    QStringList record;
    if (table.ReadRecord(record) != ql::csvNoError)
        return;
    bool suffix = false;
    const auto field = [&](const char *name) {
        return table.GetFieldFromRecordData(QString::fromLatin1(name), record, suffix).trimmed();
    };
    const auto firstOf = [&](std::initializer_list<const char *> names, QString &target) {
        for (const char *name : names)
            if (const QString value = field(name); !value.isEmpty()) {
                target = value;
                return;
            }
    };
    const auto lastOf = [&](std::initializer_list<const char *> names, QString &target) {
        for (const char *name : names)
            takeText(target, field(name));
    };

    if (table.GetFieldIndex(QStringLiteral("Interpret"), suffix) >= 0) {
        takeText(values.Title, field("Title"));
        takeText(values.Artist, field("Interpret"));
        const QString author = field("Author");
        const QString composer = field("Composer");
        if (!author.isEmpty() || !composer.isEmpty())
            values.Album = author + (author.isEmpty() ? QString() : QStringLiteral(" / ")) + composer;
        if (const QString intro = field("Intro"); !intro.isEmpty())
            values.IntroEnd = InterpretLayoutTime(intro);
        return;
    }

    lastOf({"ItemTitle", "Title", "Song Title"}, values.Title);
    firstOf({"Artist", "Artist Name", "Artists", "Artist1", "Artist 1"}, values.Artist);
    lastOf({"Description", "Desc"}, values.Description);
    takeText(values.ContentType, field("ContentType"));
    takeText(values.Category, field("Genre"));
    takeText(values.CutID, field("CutID"));
    firstOf({"Composer", "Composers", "Composer(s)"}, values.Composer);
    firstOf({"Publisher", "Publishers", "Publisher(s)"}, values.Publisher);
    takeText(values.RecordLabel, field("Label"));
    takeText(values.ISRC, field("ISRC"));

    const auto time = [&](const char *name) {
        return table.GetFieldAsTimeFromRecordData(QString::fromLatin1(name), record, suffix);
    };
    const auto belowLength = [&](float seconds) { return !bounded || seconds < values.PlayingLength; };
    const auto point = [&](const char *name, float &target) {
        const float seconds = time(name);
        if (seconds > 0 && belowLength(seconds))
            target = seconds;
    };
    point("AudioStart", values.AudioStart);
    if (const float end = time("AudioEnd"); end > 0 && end > values.AudioStart && belowLength(end))
        values.AudioEnd = end;
    point("IntroStart", values.IntroStart);
    point("IntroEnd", values.IntroEnd);
    point("Intro", values.IntroEnd);
    point("Extro", values.Extro);
    firstOf({"Ending", "EndType", "AudioEnding"}, values.EndType);
}

void ReadSidecars(const QString &audioPath, ImportMetadata &values, bool bounded)
{
    if (const QString bcx = SidecarFile(audioPath, QStringLiteral(".bcx")); !bcx.isEmpty())
        ReadBcxSidecar(bcx, values);
    if (const QString xml = SidecarFile(audioPath, QStringLiteral(".xml")); !xml.isEmpty())
        ReadXmlSidecar(xml, values);
    QString table = SidecarFile(audioPath, QStringLiteral(".csv"));
    if (table.isEmpty())
        table = SidecarFile(audioPath, QStringLiteral(".tsv"));
    if (!table.isEmpty())
        ReadTableSidecar(table, values, bounded);
}

} // namespace desk::importwizard
