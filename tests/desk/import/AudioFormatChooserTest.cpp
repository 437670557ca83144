// The format chooser: every type and encoding, one type's encodings only,
// or a Windows Media format as the encoder's list of encodings.
#include "import/AudioFormatChooser.h"

#include "forms/ModalShow.h"

#include "audiofile/AudioFormat.h"
#include "audiofile/WMAEncodings.h"

#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

struct Shown {
    QStringList types;
    bool typeEnabled = false;
    QStringList encodings; // the Windows Media list, when shown
    bool rateShown = false;
};

// Shows the chooser, notes what it offers, picks `encoding` from the
// Windows Media list (when there is one) and accepts or cancels.
Shown choose(audiofile::AudioFormat &format, int32_t typeOptions, int32_t options, bool accept, int encoding = 0)
{
    Shown shown;
    const desk::ModalShower previous = desk::setModalShower([&](QDialog &dialog) {
        const QList<QComboBox *> combos = dialog.findChildren<QComboBox *>();
        QComboBox *type = combos.value(0);
        for (int i = 0; type && i < type->count(); ++i)
            shown.types << type->itemText(i);
        shown.typeEnabled = type && type->isEnabled();
        shown.rateShown = !combos.value(1)->isHidden();
        QComboBox *wma = combos.value(4);
        if (wma && !wma->isHidden()) {
            for (int i = 0; i < wma->count(); ++i)
                shown.encodings << wma->itemText(i);
            wma->setCurrentIndex(encoding);
        }
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    desk::ChooseFormat(nullptr, format, typeOptions, options);
    desk::setModalShower(previous);
    return shown;
}

} // namespace

TEST(AudioFormatChooser, TheOptionsDecideWhatIsOffered)
{
    // Every type, rates and bit rates as their own lists.
    audiofile::AudioFormat wav;
    Shown all = choose(wav, -2, desk::kEveryOption, false);
    EXPECT_EQ(all.types.size(), 5);
    EXPECT_TRUE(all.typeEnabled);
    EXPECT_TRUE(all.rateShown);
    EXPECT_TRUE(all.encodings.isEmpty());
    EXPECT_EQ(wav.Type(), audiofile::aftWAV);

    // The type given only, fixed; a cancel leaves the format as it was.
    Shown mp3 = choose(wav, audiofile::aftMP3, desk::kGivenTypeOnly, false);
    EXPECT_EQ(mp3.types.size(), 1);
    EXPECT_FALSE(mp3.typeEnabled);
    EXPECT_EQ(wav.Type(), audiofile::aftWAV);
    choose(wav, audiofile::aftMP3, desk::kGivenTypeOnly, true);
    EXPECT_EQ(wav.Type(), audiofile::aftMP3);
    EXPECT_GT(wav.BitRate(), 0);

    // Windows Media: the encoder's encodings, the one picked taken whole.
    audiofile::AudioFormat wma;
    const auto &offered = audiofile::WMAEncodings::all();
    ASSERT_GT(offered.size(), 1);
    Shown list = choose(wma, audiofile::aftWMA, desk::kWindowsMediaEncodings, true, 1);
    EXPECT_EQ(list.encodings.size(), offered.size());
    EXPECT_EQ(list.encodings.value(1), audiofile::WMAEncodings::profileText(offered[1]));
    EXPECT_FALSE(list.rateShown);
    EXPECT_EQ(wma.Type(), audiofile::aftWMA);
    EXPECT_EQ(wma.BitRate(), offered[1].bitRate);
    EXPECT_EQ(wma.SampleRate(), offered[1].sampleRate);
    EXPECT_EQ(wma.Channels(), offered[1].channels);
}
