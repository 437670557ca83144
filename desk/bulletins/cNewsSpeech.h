#pragma once
// Speaks texts and whole bulletins. One object owns one speech renderer, set
// to 44100 Hz stereo on creation, and the station's pronunciations read from
// "CustomSpeech.txt" in the news data folder: one entry a line, the text to
// find, a tab and what to say instead (a line without a tab removes its text
// from the speech; letter case is ignored, spaces around the find text are
// part of it).
//
// RenderBulletinToFile joins, in running order: the opening words and a gap,
// each story spoken ("," + text + ".", the amendment in place of the body)
// with its carts after it, the between-stories cart and a gap before every
// later story, the final-story prefix before the last story's text, a gap
// and the closing words after it; audio items where they stand. Each spoken
// piece takes the next of the voices given. The joined file is imported into
// the destination cart as "Auto-Bulletin" by the current user. Its working
// files lie in a private folder of the user's temporary folder that goes
// when the render ends, whatever the outcome.

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace audiofile {
class AudioFormat;
}
namespace newscore {
class cNewsBulletin;
}
namespace audiostore {
class HDItem;
}
namespace speech {
class SpeechRenderer;
}
class cCopyAudioFileNCT;

namespace desk {

class cNewsSpeech {
public:
    cNewsSpeech();
    ~cNewsSpeech();
    cNewsSpeech(const cNewsSpeech &) = delete;
    cNewsSpeech &operator=(const cNewsSpeech &) = delete;

    // The pronunciation file last read.
    QString CustomSpeechFile() const { return m_customSpeechFile; }
    // So that a dialog can set the rate and the voice before rendering.
    speech::SpeechRenderer *SpeechRenderer() const { return mSpeechRenderer.get(); }

    // Makes the pronunciation file when there is none, opens it in the
    // desktop's text editor without waiting, and reads it again at once:
    // what the person saves there counts from the next reading.
    void EditCustomSpeechFile();

    // Speaks one text, through the pronunciations, into a WAV file; an old
    // file of that name is deleted first (a failure to delete is reported).
    bool RenderSpeech(const QString &Text, const QString &DestFile);

    // Speaks the bulletin into the destination cart. Empty opening words,
    // between-stories cart, prefix or closing words leave that element out.
    // A null format becomes the audio settings' default, handed back. False
    // without a message for no bulletin, no voice, an invalid cart or a
    // failed import.
    bool RenderBulletinToFile(const std::shared_ptr<newscore::cNewsBulletin> &Bulletin, const QList<int32_t> &Voices,
                              const QString &DestHDReference, const QString &PreRoll, const QString &IntHDReference,
                              const QString &AndFinally, const QString &PostRoll,
                              std::shared_ptr<audiofile::AudioFormat> &DestFormat);

    // How the pronunciation file is opened for editing; tests put their own.
    using TextEditorOpener = std::function<void(const QString &path)>;
    static void setTextEditorOpener(TextEditorOpener opener);

private:
    void LoadCustomSpeech(const QString &path);
    QString ApplyCustomSpeech(const QString &text) const;
    void NextVoice(const QList<int32_t> &voices, int &index);
    bool appendSpeech(cCopyAudioFileNCT &copy, const QString &text, const QString &speechFile,
                      const QList<int32_t> &voices, int &voice);
    static void appendCart(cCopyAudioFileNCT &copy, const audiostore::HDItem *item);
    static void appendWhole(cCopyAudioFileNCT &copy, const QString &file);

    std::unique_ptr<speech::SpeechRenderer> mSpeechRenderer;
    // Column 0 the text to find, column 1 what to say; applied only once the
    // file has given any text.
    QList<QPair<QString, QString>> PronunciationList;
    bool m_pronunciationsRead = false;
    QString m_customSpeechFile;
};

} // namespace desk
