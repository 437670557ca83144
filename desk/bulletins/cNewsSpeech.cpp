#include "cNewsSpeech.h"

#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "copy/cCopyAudioFileNCT.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "files/TemporaryAttribute.h"
#include "text/HtmlToText.h"
#include "trace/Trace.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/CartField.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItemList.h"
#include "audiostore/RunAudioSettings.h"
#include "config/ProfileLocations.h"
#include "config/TextDecoding.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "services/Interaction.h"
#include "config/FileModes.h"
#include "speech/SpeechRenderer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <vector>

namespace desk {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr double kGapSeconds = 0.4;
constexpr int32_t kPathAccessError = 75; // the run time's "Path/File access error"

cNewsSpeech::TextEditorOpener &textEditorOpener()
{
    static cNewsSpeech::TextEditorOpener opener = [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

// Deletes a file that is in the way; false, after the report, when it stays.
bool deleteOldFile(const QString &path)
{
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    qlGeneral::ErrorMessage(QStringLiteral("deleting the file '") + path + QLatin1Char('\''), kPathAccessError, false);
    return false;
}

// The private working folder of one bulletin render; it goes, with all it
// holds, when the render ends on any path.
class WorkFolder {
public:
    WorkFolder()
        : m_path(qlGeneral::GetTempFolder())
    {
    }
    ~WorkFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    bool ok() const { return !m_path.isEmpty(); }
    QString file(const QString &name) const { return QDir(m_path).filePath(name); }

private:
    QString m_path;
};

// 0.4 s of 16-bit silence in the format; errors leave what was written.
void writeGap(const QString &path, const audiofile::AudioFormat &format)
{
    audiofile::AudioFile gap;
    gap.SetPCMFormat(format.SampleRate(), format.Channels(), 16);
    if (gap.Create(path, audiofile::AudioFile::fnWAV) != 0)
        return;
    const auto frames = size_t(double(format.SampleRate()) * kGapSeconds);
    gap.WriteSamples(std::vector<int16_t>(frames * size_t(std::max<int16_t>(format.Channels(), 1)), 0));
    gap.Close();
}

QString currentUserName()
{
    const auto &directory = programObjects().Directory;
    const auto user = directory ? directory->CurrentUser() : nullptr;
    return user ? user->Name() : QString();
}

} // namespace

void cNewsSpeech::setTextEditorOpener(TextEditorOpener opener)
{
    textEditorOpener() = opener ? std::move(opener) : [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
}

cNewsSpeech::cNewsSpeech()
    : mSpeechRenderer(speech::CreateSpeechRenderer())
{
    mSpeechRenderer->SetOutputFormat(44100, 2);
    mSpeechRenderer->setNumericOption(0);
    LoadCustomSpeech(QString());
}

cNewsSpeech::~cNewsSpeech() = default;

void cNewsSpeech::LoadCustomSpeech(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        const auto &general = programObjects().DuzoRazGeneral;
        const QString folder = general ? general->GetLocation(config::plNewsDatabaseLocation) : QString();
        if (!folder.isEmpty())
            file = QDir(folder).filePath(QStringLiteral("CustomSpeech.txt"));
    }
    m_customSpeechFile = file;

    // A missing file reads as no text. A file that has become empty empties
    // the list, so pronunciations the person removed no longer apply.
    QString text;
    if (!file.isEmpty())
        config::readTextFile(file, text);
    text.replace(kCRLF, QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    PronunciationList.clear();
    m_pronunciationsRead = !text.isEmpty();
    if (!m_pronunciationsRead)
        return;
    for (const QString &line : text.split(QLatin1Char('\r'))) {
        QPair<QString, QString> row;
        if (!line.trimmed().isEmpty()) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            row.first = fields.value(0);
            row.second = fields.value(1);
        }
        PronunciationList << row;
    }
}

QString cNewsSpeech::ApplyCustomSpeech(const QString &text) const
{
    if (!m_pronunciationsRead)
        return text;
    QString spoken = QLatin1Char(' ') + text + QLatin1Char(' ');
    for (const auto &[find, say] : PronunciationList)
        if (!find.trimmed().isEmpty())
            spoken.replace(find, say, Qt::CaseInsensitive);
    spoken.replace(QLatin1Char('.') + kCRLF, QLatin1Char('.') + kCRLF + kCRLF);
    spoken.replace(kCRLF + kCRLF + kCRLF, kCRLF + kCRLF);
    return spoken;
}

void cNewsSpeech::NextVoice(const QList<int32_t> &voices, int &index)
{
    if (voices.isEmpty())
        return;
    ++index;
    if (index > voices.size() - 1)
        index = 0;
    mSpeechRenderer->SelectVoice(voices.at(index));
}

void cNewsSpeech::EditCustomSpeechFile()
{
    qlGeneral::TraceScope trace("cNewsSpeech", "EditCustomSpeechFile");
    const QString file = m_customSpeechFile;
    if (!file.isEmpty()) {
        if (!QFileInfo::exists(file)) {
            config::MakeFolder(QFileInfo(file).absolutePath());
            QFile empty(file);
            if (!empty.open(QIODevice::WriteOnly))
                qlGeneral::ErrorMessage(QStringLiteral("creating the file '") + file + QLatin1Char('\''),
                                        kPathAccessError, false);
        }
        if (QFileInfo::exists(file))
            textEditorOpener()(file);
    }
    LoadCustomSpeech(QString());
}

bool cNewsSpeech::RenderSpeech(const QString &Text, const QString &DestFile)
{
    if (DestFile.isEmpty())
        return false;
    if (!deleteOldFile(DestFile))
        return false;
    const QString text = ApplyCustomSpeech(Text).trimmed();
    const bool rendered = mSpeechRenderer->RenderToFile(text, DestFile, 16);
    if (!rendered)
        qlGeneral::WriteTrace(QStringLiteral("cNewsSpeech: speech not rendered: ") + mSpeechRenderer->LastError(),
                              qlGeneral::kTraceStepLevel);
    return rendered && QFileInfo::exists(DestFile);
}

void cNewsSpeech::appendWhole(cCopyAudioFileNCT &copy, const QString &file)
{
    float start = -1;
    float end = -1;
    copy.AddFile(file, start, end, 0);
}

void cNewsSpeech::appendCart(cCopyAudioFileNCT &copy, const audiostore::HDItem *item)
{
    if (!item)
        return;
    QString file = item->FileName();
    if (file.isEmpty())
        if (const auto &store = programObjects().DuzoRazAudio)
            file = store->AudioFileOf(item->Reference());
    if (file.isEmpty() || MultimediaNCTAdditions::GetAudioFileDuration(file) <= 0)
        return;
    float start = item->AudioStart() > 0 ? item->AudioStart() : -1;
    float end = item->AudioEnd() > 0 ? item->AudioEnd() : -1;
    // The extro runs on under what follows; a cart without an extro point
    // inside its audio holds nothing back.
    const float extro = item->Extro();
    const float held = (end > 0 && extro > 0 && extro < end) ? end - extro : 0;
    copy.AddFile(file, start, end, held);
}

bool cNewsSpeech::appendSpeech(cCopyAudioFileNCT &copy, const QString &text, const QString &speechFile,
                               const QList<int32_t> &voices, int &voice)
{
    if (!RenderSpeech(text, speechFile))
        return false;
    NextVoice(voices, voice);
    appendWhole(copy, speechFile);
    return true;
}

bool cNewsSpeech::RenderBulletinToFile(const std::shared_ptr<newscore::cNewsBulletin> &Bulletin,
                                       const QList<int32_t> &Voices, const QString &DestHDReference,
                                       const QString &PreRoll, const QString &IntHDReference,
                                       const QString &AndFinally, const QString &PostRoll,
                                       std::shared_ptr<audiofile::AudioFormat> &DestFormat)
{
    qlGeneral::TraceScope trace("cNewsSpeech", "RenderBulletinToFile");
    if (!mSpeechRenderer || !Bulletin || Voices.isEmpty())
        return false;
    if (!DestFormat) {
        const auto &settings = programObjects().AudioSettings;
        DestFormat = settings ? settings->DefaultAudioFormat() : nullptr;
        if (!DestFormat)
            DestFormat = std::make_shared<audiofile::AudioFormat>();
    }
    const auto store = programObjects().DuzoRazAudio;
    if (!store || !store->IsValidCartNumber(DestHDReference))
        return false;

    services::BusyPointer busy;
    cCopyAudioFileNCT copy;
    const WorkFolder work;
    if (!work.ok())
        return false; // GetTempFolder has told the person
    const QString bulletinFile = work.file(QStringLiteral("bulletin.wav"));
    if (copy.CreateDestinationFile(bulletinFile, DestFormat.get(), 128, false) != 0) {
        services::msgBox(QStringLiteral("The file '") + bulletinFile + QStringLiteral("' could not be created because ") +
                             copy.GetLastErrorDescription(),
                         services::vbExclamation);
        return false;
    }
    const QString gapFile = work.file(QStringLiteral("gap.wav"));
    writeGap(gapFile, *DestFormat);

    std::shared_ptr<audiostore::HDItem> between;
    if (!IntHDReference.isEmpty())
        between = store->GetHDItem(IntHDReference, audiostore::kLoadForReading);

    mSpeechRenderer->setNumericOption(0);
    mSpeechRenderer->SetOutputFormat(DestFormat->SampleRate(), DestFormat->Channels());
    const QString speechFile = work.file(QStringLiteral("speech.wav"));

    int16_t lastStory = 0;
    for (int16_t i = Bulletin->NumberItems(); i >= 1 && lastStory == 0; --i) {
        const auto item = Bulletin->NewsItem(i);
        if (item && item->ItemType() == newscore::nitStory)
            lastStory = i;
    }

    int voice = -1;
    NextVoice(Voices, voice);
    bool spoken = false;
    for (int16_t i = 1; i <= Bulletin->NumberItems(); ++i) {
        const auto item = Bulletin->NewsItem(i);
        if (!item || item->Reference() <= 0)
            continue;
        if (const auto story = std::dynamic_pointer_cast<newscore::cNewsStory>(item);
            story && item->ItemType() == newscore::nitStory) {
            if (spoken && between)
                appendCart(copy, between.get());
            else if (!spoken && !PreRoll.isEmpty())
                appendSpeech(copy, PreRoll, speechFile, Voices, voice);

            const QString html = story->BulletinAmends().isEmpty() ? story->Body() : story->BulletinAmends();
            // Paragraphs and line breaks as CR LF, the form the pronunciation
            // file's line rules are written for.
            QString text = qlGeneral::HtmlToText(html).trimmed();
            text.replace(QLatin1Char('\n'), kCRLF);
            if (!PreRoll.isEmpty() || spoken) {
                appendWhole(copy, gapFile);
                if (i == lastStory)
                    text = AndFinally + text;
            }
            if (!text.isEmpty())
                text = QLatin1Char(',') + text + QLatin1Char('.');
            if (appendSpeech(copy, text, speechFile, Voices, voice)) {
                if (const audiostore::HDItemList *carts = story->HDItems())
                    for (int c = 1; c <= carts->Count(); ++c)
                        appendCart(copy, carts->Item(c).get());
            }
            if (i == lastStory && !PostRoll.isEmpty()) {
                appendWhole(copy, gapFile);
                appendSpeech(copy, PostRoll, speechFile, Voices, voice);
            }
            spoken = true;
        } else if (const auto audio = std::dynamic_pointer_cast<newscore::cNewsAudio>(item);
                   audio && item->ItemType() == newscore::nitAudio) {
            if (const auto cart = store->GetHDItem(audio->HDReference(), audiostore::kLoadForReading))
                appendCart(copy, cart.get());
        }
    }
    copy.FinishDestAudioFile();

    if (!store->ImportAudioFile(DestHDReference, bulletinFile, audiostore::kImportBulletin)) {
        trace.exit(QStringLiteral("import failed: ") + store->LastError());
        return false;
    }
    const auto cart = store->GetHDItem(DestHDReference, audiostore::kLoadForReading);
    if (cart) {
        cart->setTitle(QStringLiteral("Auto-Bulletin"));
        cart->setArtist(currentUserName(), 1);
        cart->setDescription(QStringLiteral("Created by Orvella News"), 1);
        // The import named the working file, which goes with its folder when
        // this render ends: the spoken cart has no source file to go back to.
        cart->setValue(audiostore::CartField::SourceFile, QString());
        const int32_t fields = audiostore::kSaveAudioItem | audiostore::cfgAudioFile;
        store->SaveHDItem(DestHDReference, *cart, fields, fields);
    }
    qlGeneral::ClearTemporaryFileAttribute(store->AudioFileOf(DestHDReference));
    return true;
}

} // namespace desk
