/*
 * Fills combo boxes from the caller's format, runs them in a modal dialog and builds a new format
 * from the entries left selected. The two option flags decide the type on offer and which of two
 * layouts is shown: separate rate, channel and bit rate boxes, or one list of Windows Media
 * encodings. The caller's format is only read until the dialog is accepted, so cancelling leaves
 * it as it was.
 */
#include "AudioFormatChooser.h"

#include "forms/ModalShow.h"

#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiofile/WMAEncodings.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace desk {

namespace {

// findData gives -1 for a value that is not in the list, and the first entry is then taken: a
// format at 96000 Hz opens with 8000 Hz selected.
void selectData(QComboBox *combo, int value)
{
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

bool ChooseFormat(QWidget *owner, audiofile::AudioFormat &format, int32_t typeOptions, int32_t options)
{
    // 32767 is every option, not these two.
    const bool givenTypeOnly = options != kEveryOption && (options & kGivenTypeOnly) != 0;
    // Without a positive `typeOptions` there is no type to fix, so the format's own is offered. 48
    // contains the bit of 32, so asking for the encoder's list fixes the type as well, while 32
    // alone fails the test for both bits below.
    const int32_t offeredType = givenTypeOnly && typeOptions > 0 ? typeOptions : format.Type();
    // Windows Media encodings are offered as the encoder's own list.
    const bool wmaEncodings = options != kEveryOption && (options & kWindowsMediaEncodings) == kWindowsMediaEncodings &&
                              offeredType == audiofile::aftWMA;
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("frmChooseFormat"));
    dialog.setWindowTitle(QStringLiteral("Audio Format"));
    auto *form = new QFormLayout(&dialog);
    auto *type = new QComboBox(&dialog);
    auto *rate = new QComboBox(&dialog);
    auto *channels = new QComboBox(&dialog);
    auto *bitRate = new QComboBox(&dialog);
    auto *encoding = new QComboBox(&dialog);
    const int32_t types[] = {audiofile::aftWAV, audiofile::aftMP3, audiofile::aftOGG, audiofile::aftWMA,
                             audiofile::aftMP2};
    for (int32_t code : types)
        if ((typeOptions == -2 && !givenTypeOnly) || code == offeredType)
            type->addItem(audiofile::typeDescription(code), code);
    for (int value : {8000, 11025, 16000, 22050, 32000, 44100, 48000})
        rate->addItem(QString::number(value) + QStringLiteral(" Hz"), value);
    channels->addItem(audiofile::channelsText(1), 1);
    channels->addItem(audiofile::channelsText(2), 2);
    for (int value : {32, 48, 64, 96, 128, 160, 192, 256, 320})
        bitRate->addItem(QString::number(value) + QStringLiteral(" kbps"), value);
    selectData(type, offeredType);
    selectData(rate, format.SampleRate());
    selectData(channels, format.Channels());
    // An unset bit rate starts at 128 kbps; one that is set but not listed falls to the first
    // entry, 32.
    selectData(bitRate, format.BitRate() > 0 ? format.BitRate() : 128);
    // PCM WAV has no bit rate to choose.
    const auto showBitRate = [type, bitRate] { bitRate->setEnabled(type->currentData().toInt() != audiofile::aftWAV); };
    // Connected after the boxes are filled and selected, so those changes do not reach the lambda;
    // the direct call that follows sets the state the dialog opens with.
    QObject::connect(type, &QComboBox::currentIndexChanged, &dialog, showBitRate);
    showBitRate();
    type->setEnabled(!givenTypeOnly);
    form->addRow(QStringLiteral("File type:"), type);
    if (wmaEncodings) {
        const QList<audiofile::WMAEncoding> &offered = audiofile::WMAEncodings::all();
        for (const audiofile::WMAEncoding &e : offered)
            encoding->addItem(audiofile::WMAEncodings::profileText(e));
        const audiofile::WMAEncoding nearest = audiofile::WMAEncodings::nearest(
            format.BitRate() > 0 ? format.BitRate() : 128, format.SampleRate(), format.Channels());
        // Selects by text, which works because the entries were made with the same profileText.
        encoding->setCurrentText(audiofile::WMAEncodings::profileText(nearest));
        form->addRow(QStringLiteral("Encoding:"), encoding);
        // These boxes are already children of the dialog but get no row in this layout; left
        // unhidden they would appear on top of the form when it is shown.
        for (QComboBox *unused : {rate, channels, bitRate})
            unused->hide();
    } else {
        encoding->hide();
        form->addRow(QStringLiteral("Sample rate:"), rate);
        form->addRow(QStringLiteral("Channels:"), channels);
        form->addRow(QStringLiteral("Bit rate:"), bitRate);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    // Starts from a default format, so settings of the caller's format that the dialog does not
    // offer are not carried over.
    audiofile::AudioFormat chosen;
    if (wmaEncodings) {
        // The encodings were added without data, so the position in the box is the link back to
        // the list, and both must keep the same order.
        const audiofile::WMAEncoding e = audiofile::WMAEncodings::all().value(encoding->currentIndex());
        chosen.SelectWMAFormat(e.bitRate, e.sampleRate, e.channels);
        format = chosen;
        return true;
    }
    // Type, rate and channels go in first because the lines below read them back. A disabled bit
    // rate box still has a current entry, so WAV has to be left out by its type.
    chosen.setType(type->currentData().toInt());
    chosen.setSampleRate(rate->currentData().toInt());
    chosen.setChannels(int16_t(channels->currentData().toInt()));
    if (chosen.Type() == audiofile::aftWMA)
        chosen.SelectWMAFormat(bitRate->currentData().toInt(), chosen.SampleRate(), chosen.Channels());
    else if (chosen.Type() != audiofile::aftWAV)
        chosen.setBitRate(bitRate->currentData().toInt());
    format = chosen;
    return true;
}

} // namespace desk
