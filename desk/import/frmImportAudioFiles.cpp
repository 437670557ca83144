// The import wizard's file list: one row per file, made by AddFile from the
// file's embedded details, its sidecars and the caller's values.
#include "frmImportAudio.h"

#include "ImportFileRow.h"
#include "ImportMetadata.h"
#include "ImportableFiles.h"

#include "carts/AudioManipulation_FN.h"
#include "audio/MultimediaAPI.h"
#include "audio/MultimediaNCTAdditions.h"
#include "audiofile/AudioFileInfo.h"
#include "audiostore/DarirarerSettings.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>

namespace desk {

namespace {

using importwizard::ImportMetadata;
using importwizard::TimeCellText;

const QStringList kFileColumns = {
    QStringLiteral("FILENAME"),   QStringLiteral("TITLE"),      QStringLiteral("ARTIST"),
    QStringLiteral("DESC"),       QStringLiteral("CUTID"),      QStringLiteral("CUTIDSORT"),
    QStringLiteral("CONTENTTYPE"), QStringLiteral("CATEGORY"),  QStringLiteral("LENGTH"),
    QStringLiteral("INTROSTART"), QStringLiteral("INTROEND"),   QStringLiteral("EXTRO"),
    QStringLiteral("ENDTYPE"),    QStringLiteral("AUDIOSTART"), QStringLiteral("AUDIOEND"),
    QStringLiteral("HOOKSTART"),  QStringLiteral("HOOKEND"),    QStringLiteral("LASTMODIFIED")};

void warn(const QString &text) { services::msgBox(text, services::vbOKOnly | services::vbExclamation); }

// Refuses a file that cannot be opened or whose depth cannot be imported.
bool canOpen(const QString &path)
{
    const auto type = MultimediaAPI::GetAudioFileType(path);
    if (MultimediaAPI::IsConvertibleAudioFile(path)) {
        // The store's format reader leaves these to the converter, so the
        // converter's own reader must be able to open them.
        audiofile::AudioFileInfo probe;
        probe.setProbeOption(true);
        if (probe.Open(path) == 0)
            return true;
        warn(QStringLiteral("The file '") + path +
             QStringLiteral("' cannot be imported because it cannot be opened - it may be corrupted"));
        return false;
    }
    int64_t length = 0;
    const auto format = MultimediaNCTAdditions::GetAudioFileFormatNCT(path, length, false);
    if (!format) {
        warn(QStringLiteral("The file '") + path +
             (type == audiofile::AudioFileType::aftWMA
                  ? QStringLiteral("' cannot be imported because it cannot be opened - this may be if the file is DRM "
                                   "Protected")
                  : QStringLiteral("' cannot be imported because it cannot be opened - it may be corrupted")));
        return false;
    }
    if (type == audiofile::AudioFileType::aftWAV && format->BitsPerSample() > 16) {
        warn(QStringLiteral("The file '") + path +
             QStringLiteral("' cannot be imported because it uses an unsupported Bit Depth (") +
             QString::number(format->BitsPerSample()) + QStringLiteral(" bits per sample)"));
        return false;
    }
    return true;
}

// The caller's values replace what the file and its sidecars gave.
void takeArguments(ImportMetadata &values, const QString &CutID, const QString &Title, const QString &Artist,
                   const QString &Description, double AudioStart, double AudioEnd, double IntroStart,
                   double IntroEnd, double Extro, const QString &EndType, double HookStart, double HookEnd,
                   const QString &Category)
{
    const auto text = [](QString &target, const QString &value) {
        if (!value.isEmpty())
            target = value;
    };
    const auto time = [](float &target, double value) {
        if (value >= 0)
            target = float(value);
    };
    text(values.CutID, CutID);
    text(values.Title, Title);
    text(values.Artist, Artist);
    text(values.Description, Description);
    text(values.EndType, EndType);
    text(values.Category, Category);
    time(values.AudioStart, AudioStart);
    time(values.AudioEnd, AudioEnd);
    time(values.IntroStart, IntroStart);
    time(values.IntroEnd, IntroEnd);
    time(values.Extro, Extro);
    time(values.HookStart, HookStart);
    time(values.HookEnd, HookEnd);
}

QString recordOf(const QString &path, const ImportMetadata &values)
{
    QString record = importwizard::AppendRecordPair(QString(), QStringLiteral("FileName"), path);
    const std::pair<const char *, const QString *> pairs[] = {
        {"ItemTitle", &values.Title},         {"ItemArtist", &values.Artist},   {"ItemDescription", &values.Description},
        {"ItemAlbum", &values.Album},         {"ItemContentType", &values.ContentType},
        {"ItemGenre", &values.Category},      {"ItemCutID", &values.CutID},     {"Composer", &values.Composer},
        {"MusicTitle", &values.WorkTitle},    {"Performer", &values.Performer}, {"Publisher", &values.Publisher},
        {"RecordLabel", &values.RecordLabel}, {"ISRC", &values.ISRC}};
    for (const auto &[name, value] : pairs)
        if (const QString trimmed = value->trimmed(); !trimmed.isEmpty())
            record = importwizard::AppendRecordPair(record, QString::fromLatin1(name), trimmed);
    return record;
}

} // namespace

bool frmImportAudio::AddFile(const QString &FileName, const QString &CutID, const QString &Title,
                             const QString &Artist, const QString &Description, double AudioStart, double AudioEnd,
                             double IntroStart, double IntroEnd, double Extro, const QString &EndType,
                             double HookStart, double HookEnd, const QString &Category)
{
    if (FileName.isEmpty())
        return false;
    const QFileInfo info(FileName);
    const QString path = info.absoluteFilePath();
    const QString extension = info.suffix().toLower();
    const bool transport = extension == QLatin1String("zip");
    if (!transport && !importwizard::IsOpenedAudioExtension(extension) && !MultimediaAPI::IsConvertibleAudioFile(path)) {
        warn(QStringLiteral("You cannot import '") + info.completeBaseName() +
             QStringLiteral("' because it is not a supported audio format!"));
        return false;
    }
    if (!transport && !canOpen(path))
        return false;
    const QString key = QStringLiteral("f") + path;
    if (files.Row(key)) {
        services::msgBox(QStringLiteral("The file '") + info.fileName() +
                             QStringLiteral("' could not be added to the list as there is already a file that has the "
                                            "same name even though it may be in another directory.\n\nIf you need to "
                                            "import it, finish this import, then re-run the Import Audio Wizard."),
                         services::vbOKOnly | services::vbInformation);
        return false;
    }

    QSignalBlocker quiet(lvwFiles);
    QTreeWidgetItem *row = files.AddRow(key, importwizard::AppendRecordPair(QString(), QStringLiteral("FileName"), path));
    for (const QString &column : kFileColumns)
        files.setSubItem(row, column, QString());
    files.setSubItem(row, QStringLiteral("FILENAME"), info.fileName());

    const auto settings = storeSettings();
    ImportMetadata values;
    if (transport) {
        files.setSubItem(row, QStringLiteral("LENGTH"), QStringLiteral("..."));
        row->setToolTip(files.ColumnIndex(QStringLiteral("LENGTH")),
                        QStringLiteral("This will be read when the file is imported"));
        bool isTransport = false;
        int32_t category = -1;
        const int32_t type = AudioManipulation_FN::GetItemTypeFromAudioFile(path, true, isTransport, category);
        if (settings && (type == 7 || type == 3))
            values.ContentType = settings->GetContentTypeName(type == 7 ? 1 : 3);
    } else {
        importwizard::ReadEmbeddedDetails(path, settings.get(), values);
    }
    importwizard::ReadSidecars(path, values, !transport);
    takeArguments(values, CutID, Title, Artist, Description, AudioStart, AudioEnd, IntroStart, IntroEnd, Extro,
                  EndType, HookStart, HookEnd, Category);
    if (values.ContentType.isEmpty() && !values.Category.isEmpty())
        values.ContentType = QStringLiteral("Music");

    const float bound = values.AudioEnd > 0 ? values.AudioEnd : values.PlayingLength;
    const auto within = [bound](float seconds) { return seconds > 0 && seconds < bound; };
    const auto cell = [&](const char *column, bool written, float seconds) {
        if (written)
            files.setSubItem(row, QString::fromLatin1(column), TimeCellText(seconds));
    };
    cell("INTROSTART", within(values.IntroStart), values.IntroStart);
    cell("INTROEND", within(values.IntroEnd), values.IntroEnd);
    cell("EXTRO", within(values.Extro), values.Extro);
    if (!values.EndType.isEmpty())
        files.setSubItem(row, QStringLiteral("ENDTYPE"), values.EndType);
    cell("AUDIOSTART", values.AudioStart > 0, values.AudioStart);
    cell("AUDIOEND", values.AudioEnd > 0, values.AudioEnd);
    const bool hook = values.HookStart > 0 || values.HookEnd > 0;
    cell("HOOKSTART", hook && values.HookStart >= 0 && values.HookStart < bound, values.HookStart);
    cell("HOOKEND", hook && values.HookEnd >= 0, values.HookEnd);

    files.setSubItem(row, QStringLiteral("LASTMODIFIED"), importwizard::LastModifiedText(path));
    if (!transport)
        files.setSubItem(row, QStringLiteral("LENGTH"), importwizard::LengthText(values.PlayingLength));
    row->setText(0, recordOf(path, values));
    // A damaged file is listed with the length it really holds, marked and
    // left unticked: it would become no cart.
    const bool damaged = !values.Damage.isEmpty();
    if (damaged) {
        files.setSubItem(row, QStringLiteral("LENGTH"),
                         importwizard::LengthText(values.PlayingLength) + QStringLiteral(" damaged"));
        importwizard::KeyedList::setDamage(row, values.Damage);
        row->setIcon(files.ColumnIndex(QStringLiteral("FILENAME")), style()->standardIcon(QStyle::SP_MessageBoxWarning));
        // The mark is read whole, however narrow the column was.
        lvwFiles->resizeColumnToContents(files.ColumnIndex(QStringLiteral("LENGTH")));
    }
    importwizard::KeyedList::setTicked(row, !damaged);
    if (!damaged)
        ++lCheckedCount;
    InterpretFileTitles(row);
    quiet.unblock();
    // Long runs of adds keep the window painted and a stop request heard.
    QCoreApplication::processEvents();
    return true;
}

} // namespace desk
