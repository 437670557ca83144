// The copyright code of the open cart and its two alternate durations, each
// switched on by its check box and written into the item as it changes.
#include "frmVelourEdit.h"

#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audiostore/HDItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace desk {

namespace {

// A masked time field still shows its prompt where a digit is missing.
bool complete(const QLineEdit *field)
{
    return !field->displayText().contains(QLatin1Char('_'));
}

} // namespace

void frmVelourEdit::listCopyrightCode_Click()
{
    listCopyrightCode_Change();
}

void frmVelourEdit::listCopyrightCode_Change()
{
    if (!mclsAudioInformation || bLoadingInfo)
        return;
    // Clearing the box stores no code, whatever the list then shows.
    const bool chosen = chkCopyrightCode->isChecked() && listCopyrightCode->currentIndex() >= 1;
    mclsAudioInformation->setCopyrightCode(chosen ? listCopyrightCode->currentText().left(1) : QString());
    SetTextEdited();
}

namespace {

void applyDuration(frmVelourEdit &window, const QCheckBox *box, const QLineEdit *field,
                   void (audiostore::HDItem::*store)(float))
{
    if (window.bLoadingInfo || !window.mclsAudioInformation)
        return;
    // An incomplete entry marks the details edited and keeps the stored time.
    window.SetTextEdited();
    if (!box->isChecked()) {
        ((*window.mclsAudioInformation).*store)(0);
        return;
    }
    if (!complete(field))
        return;
    const double seconds = ql::globalUtility().TimeTextToSeconds(field->text(), ql::ttfMaskedHMS);
    ((*window.mclsAudioInformation).*store)(float(std::max(0.0, seconds)));
}

} // namespace

void frmVelourEdit::mtxtCopyrightMusicDuration_Change()
{
    applyDuration(*this, chkCopyrightMusicDuration, mtxtCopyrightMusicDuration,
                  &audiostore::HDItem::setAltMusicDuration);
}

void frmVelourEdit::mtxtCopyrightTotalDuration_Change()
{
    applyDuration(*this, chkCopyrightTotalDuration, mtxtCopyrightTotalDuration,
                  &audiostore::HDItem::setAltTotalDuration);
}

void frmVelourEdit::mtxtCopyrightMusicDuration_GotFocus()
{
    ql::userInterfaceUtility().SelectAllText(mtxtCopyrightMusicDuration);
}

void frmVelourEdit::mtxtCopyrightTotalDuration_GotFocus()
{
    ql::userInterfaceUtility().SelectAllText(mtxtCopyrightTotalDuration);
}

} // namespace desk
