// The small commands beside the cart's detail fields: the check boxes that
// switch a field on or off, the web look-ups, removing a picture, the copy
// and swap buttons, and where every detail field's signals are connected.
#include "frmVelourEdit.h"

#include "VelourEditFieldEvents.h"
#include "VelourEditFields.h"

#include "carts/AudioManipulation_FN.h"
#include "run/ProgramObjects.h"

#include "errors/ErrorReporting.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>

namespace desk {

namespace {

// An OLE colour with the top bit set names a system colour by the index in its low byte, here 5,
// 15 and 8, instead of holding red, green and blue. The casts are needed because these values lie
// above the range of a positive int32_t. They must go through oleColourToQColor before Qt can
// paint with them.
constexpr int32_t kWindowBackground = int32_t(0x80000005);
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kWindowText = int32_t(0x80000008);

// Gives null when the audio store is not there, so callers test the result before reading a search
// address from it.
std::shared_ptr<audiostore::DarirarerSettings> wallSettings()
{
    const auto &store = programObjects().DuzoRazAudio;
    return store ? store->DarirarerSettings() : nullptr;
}

// A switched-on field takes the window background, a switched-off one the
// button face.
void switchField(QWidget *field, bool on)
{
    field->setEnabled(on);
    QPalette palette = field->palette();
    const QColor colour = ql::oleColourToQColor(on ? kWindowBackground : kButtonFace);
    palette.setColor(QPalette::Base, colour);
    // A combo box can be painted with the Button role instead of Base, so it gets the colour in
    // both.
    if (qobject_cast<QComboBox *>(field))
        palette.setColor(QPalette::Button, colour);
    field->setPalette(palette);
}

// The template with its placeholders, in any case, filled from the item,
// each value percent-encoded.
QString fillTemplate(QString url, const audiostore::HDItem &item)
{
    // Two placeholders may stand for the same value: <ARTIST> and <ARTISTNAME> both give artist 1.
    // The closing bracket is part of each name, so the shorter one cannot match inside the longer.
    const std::pair<const char *, QString> values[] = {
        {"<ITEMTITLE>", item.Title()},     {"<ARTIST>", item.Artist(1)},        {"<ARTISTNAME>", item.Artist(1)},
        {"<PERFORMER>", item.Performer()}, {"<MUSICTITLE>", item.MusicTitle()}, {"<PRODUCTTITLE>", item.ProductTitle()},
    };
    // The encoding turns a title such as "A & B" into A%20%26%20B, so it cannot break up the
    // address. It also turns < into %3C, so a value filled in early can never be taken for a
    // placeholder by a later pass. The encoded bytes are plain ASCII, which makes fromLatin1
    // lossless.
    for (const auto &[placeholder, value] : values)
        url.replace(QLatin1String(placeholder), QString::fromLatin1(QUrl::toPercentEncoding(value)),
                    Qt::CaseInsensitive);
    return url;
}

} // namespace

// The field's change handler is called by hand because switching the field leaves its text alone,
// so textChanged would not fire for the new state of the box.
void frmVelourEdit::chkCopyrightMusicDuration_Click()
{
    switchField(mtxtCopyrightMusicDuration, chkCopyrightMusicDuration->isChecked());
    mtxtCopyrightMusicDuration_Change();
}

// Works as the music duration box does: the field is switched first, then its change handler is
// run directly, since no text has changed.
void frmVelourEdit::chkCopyrightTotalDuration_Click()
{
    switchField(mtxtCopyrightTotalDuration, chkCopyrightTotalDuration->isChecked());
    mtxtCopyrightTotalDuration_Change();
}

void frmVelourEdit::chkCopyrightCode_Click()
{
    const bool ticked = chkCopyrightCode->isChecked();
    switchField(listCopyrightCode, ticked);
    // The disabled list shows the code the content type gives.
    if (!ticked)
        SetCopyrightCodeFromCategory();
    // Run last, so that the handler meets the list with its final selection, whether the user's
    // own or the one just set from the category.
    listCopyrightCode_Change();
}

// The label and the field are switched even while details are being filled in, but the handler
// then leaves before the date is handled or the cart is marked as edited. Filling the window
// therefore does not count as an edit.
void frmVelourEdit::chkKillDate_Click()
{
    const bool ticked = chkKillDate->isChecked();
    lblKillDay->setEnabled(ticked);
    switchField(txtKillDate, ticked);
    if (bLoadingInfo)
        return;
    txtKillDate_Change();
    SetTextEdited();
}

// Switches everything that belongs to the loop, then stores the loop points, the repeat limit and
// the preview loop anew. The filling of the details calls it as well, so the edit mark, the
// buttons and the editor markers are left alone while bLoadingInfo is set.
void frmVelourEdit::chkLoop_Click()
{
    const bool on = chkLoop->isChecked();
    // These labels are found by object name, not through members; a name that is not found is
    // passed over, so renaming a label in the form would quietly stop it from being switched.
    for (const char *name : {"lblLoopStartDesc", "lblLoopEndDesc", "lblMaxLoopTimes"})
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->setEnabled(on);
    for (QWidget *control :
         {static_cast<QWidget *>(cmdSetLoopStart), static_cast<QWidget *>(cmdSetLoopEnd),
          static_cast<QWidget *>(chkMaxLoop), static_cast<QWidget *>(chkLoopJump), static_cast<QWidget *>(cmdPlayLoop)})
        control->setEnabled(on);
    // Both loop points are stored again (0 when the box is clear), each on
    // its own, without the fields correcting one another.
    bInhibitTimingOrder = true;
    mtxtLoopStart_Change();
    mtxtLoopEnd_Change();
    bInhibitTimingOrder = false;
    // The repeat limit depends on both boxes, so it is worked out again here. Clearing the loop
    // box closes the limit field even when its own box stays ticked.
    chkMaxLoop_Click();
    switchField(mtxtLoopStart, on);
    switchField(mtxtLoopEnd, on);
    setUpPreviewLoop();
    if (!bLoadingInfo) {
        SetTextEdited();
        UpdateButtons();
        UpdateEditorMarkers();
    }
}

// A limit counts only when the loop box and this box are both ticked; in every other case the item
// gets a loop count of 0. The number typed in the field is not erased, so ticking the boxes again
// brings the same limit back. While details are being filled in, only the field is switched and
// the item keeps its count.
void frmVelourEdit::chkMaxLoop_Click()
{
    if (!bLoadingInfo)
        SetTextEdited();
    const bool limited = chkLoop->isChecked() && chkMaxLoop->isChecked();
    switchField(txtMaxLoop, limited);
    if (!bLoadingInfo && mclsAudioInformation)
        mclsAudioInformation->setLoopCount(limited ? wholeValue(txtMaxLoop->text()) : 0);
}

void frmVelourEdit::chkLoopJump_Click()
{
    if (bLoadingInfo || !mclsAudioInformation)
        return;
    SetTextEdited();
    // The box and the stored value are opposites: a ticked box stores false for waiting for the
    // end, a clear one stores true.
    mclsAudioInformation->setLoopWaitForEnd(!chkLoopJump->isChecked());
}

// Repaints the three description lines, either in the system's window colours or in the item's
// own. The item's colours are only read here, so clearing the box brings them back.
void frmVelourEdit::chkDefaultColours_Click()
{
    if (!bLoadingInfo)
        SetTextEdited();
    if (!mclsAudioInformation)
        return;
    const bool defaults = static_cast<QCheckBox *>(chkDefaultColours)->isChecked();
    const auto &item = *mclsAudioInformation;
    const QColor back = ql::oleColourToQColor(defaults ? kWindowBackground : item.BackColour());
    const QColor text = ql::oleColourToQColor(defaults ? kWindowText : item.ForeColour());
    for (size_t i = 1; i <= 3; ++i) {
        QPalette palette = txtDescription[i]->palette();
        palette.setColor(QPalette::Base, back);
        palette.setColor(QPalette::Text, text);
        txtDescription[i]->setPalette(palette);
    }
}

void frmVelourEdit::cmdGoogleDesc_Click(int Index)
{
    if (Index < 1 || Index > 3)
        return;
    const QString text = txtDescription[size_t(Index)]->text();
    if (Index == 1)
        AudioManipulation_FN::LookUpTitleOnWeb(text, false);
    else
        AudioManipulation_FN::LookUpArtistOnWeb(text, false);
}

void frmVelourEdit::cmdImageSearch_Click()
{
    const auto wall = wallSettings();
    if (!wall || !mclsAudioInformation)
        return;
    const QString url = wall->ImageSearchURL();
    if (url.isEmpty())
        return;
    // The second button, No, is the default, so pressing Enter does not agree by accident. Any
    // answer but Yes stops the search.
    if (wall->ImageSearchWarning() &&
        services::msgBox(QStringLiteral("Before using any Images downloaded from the Internet most countries legally "
                                        "require you to obtain the permission of the Copyright Holder.\n\n"
                                        "Are you sure you want to continue?\n\n"
                                        "(You can disable this Warning messsage via Global Vedovidav Settings>"
                                        "Title/Web tab)"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return;
    AudioManipulation_FN::ShowWebPage(QStringLiteral("Image Search"), fillTemplate(url, *mclsAudioInformation), false);
}

void frmVelourEdit::cmdISRCLookup_Click()
{
    const auto wall = wallSettings();
    if (!wall || !mclsAudioInformation)
        return;
    const QString url = wall->ISRCSearchURL();
    if (url.isEmpty())
        return;
    const auto &item = *mclsAudioInformation;
    // A detail is required only if the address asks for it: a template with <PERFORMER> alone can
    // be searched while the music title is empty. Case is ignored here because fillTemplate
    // ignores it too.
    if ((url.contains(QLatin1String("<PERFORMER>"), Qt::CaseInsensitive) && item.Performer().isEmpty()) ||
        (url.contains(QLatin1String("<MUSICTITLE>"), Qt::CaseInsensitive) && item.MusicTitle().isEmpty())) {
        services::msgBox(QStringLiteral("You must enter the Music Title and the Performer before you can search for "
                                        "this item's ISRC online!"),
                         services::vbExclamation);
        return;
    }
    AudioManipulation_FN::ShowWebPage(QStringLiteral("ISRC Search"), fillTemplate(url, item), false);
}

// Removes the shown picture's files from disk and closes the gap in the numbering, once for the
// plain files and once for the sized copies. With 4 pictures and number 2 shown, file 2 is
// deleted, then 3 becomes 2 and 4 becomes 3.
void frmVelourEdit::cmdClearPic_Click()
{
    const auto &store = programObjects().DuzoRazAudio;
    if (!store || !mclsAudioInformation || mclsAudioInformation->PictureCount() <= 0 || CurrentPicture <= 0)
        return;
    if (services::msgBox(QStringLiteral("This will remove the picture immediately and cannot be undone.\n"
                                        "Are you sure you want to continue?"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return;
    imgPicture->clear();
    // Taken before the first file goes, so both passes run up to the same last number.
    const int32_t count = mclsAudioInformation->PictureCount();
    for (const bool sized : {false, true}) {
        const auto file = [&](int32_t n) { return store->GetPictureFile(EditHDRef, n, sized); };
        const QString shown = file(CurrentPicture);
        // A file that does not exist is no failure; the later pictures are still moved up.
        if (QFileInfo::exists(shown) && !QFile::remove(shown)) {
            qlGeneral::ReportProblem(QStringLiteral("deleting the picture"),
                                     QStringLiteral("The file '") + shown + QStringLiteral("' could not be deleted"),
                                     false);
            return;
        }
        // Every later picture moves up one place; a sized copy missing on
        // the way leaves a gap in neither series.
        for (int32_t n = CurrentPicture + 1; n <= count; ++n) {
            if (!QFileInfo::exists(file(n)))
                continue;
            // The order must be upwards from the removed picture. QFile::rename does not overwrite
            // an existing file, so each target name has to have been freed by the step before.
            if (!QFile::rename(file(n), file(n - 1))) {
                qlGeneral::ReportProblem(
                    QStringLiteral("moving the other pictures up"),
                    QStringLiteral("The file '") + file(n) + QStringLiteral("' could not be renamed"), false);
                // File n still holds its name, so moving the next one onto it would fail as well.
                break;
            }
        }
    }
    SetTextEdited();
    DisplayPictures();
}

// Setting the text fires textChanged, so the copy reaches TextField_Change just as typing would.
// An empty title line empties the music title.
void frmVelourEdit::cmdCopyMusicTitle_Click()
{
    txtMusicTitle->setText(txtDescription[1]->text().trimmed());
}

void frmVelourEdit::cmdCopyPerformer_Click()
{
    const QString artists = txtDescription[2]->text().trimmed();
    const QString description = txtDescription[3]->text().trimmed();
    if (artists.isEmpty()) {
        if (!description.isEmpty())
            txtPerformer->setText(description);
        return;
    }
    txtPerformer->setText(description.isEmpty() ? artists : artists + QStringLiteral(" / ") + description);
}

void frmVelourEdit::cmdSwapDescriptions_Click(int Index)
{
    if (Index < 1 || Index > 2)
        return;
    QLineEdit *upper = txtDescription[size_t(Index)];
    QLineEdit *lower = txtDescription[size_t(Index) + 1];
    const QString text = upper->text();
    upper->setText(lower->text());
    lower->setText(text);
}

// To be run once for a window, after its widgets exist. The connections are made to lambdas, which
// Qt does not recognise as duplicates, so a second run would make every handler fire twice.
void frmVelourEdit::connectFieldHandlers()
{
    // Carries focus and key events, which line edits and text boxes do not offer as signals.
    auto *events = new FieldEvents(this);
    // A box runs its handling when clicked, and when the details being
    // filled set it, so that its field is switched with it. (The loop's box
    // is run by the filling itself.)
    const auto onClick = [this](QCheckBox *box, void (frmVelourEdit::*handler)()) {
        // Qt sends clicked for the user's clicks but not for setChecked, while toggled comes with
        // both. The bLoadingInfo test in the second connection keeps an ordinary click from
        // running the handler twice.
        connect(box, &QCheckBox::clicked, this, [this, handler] { (this->*handler)(); });
        connect(box, &QCheckBox::toggled, this, [this, handler] {
            if (bLoadingInfo)
                (this->*handler)();
        });
    };
    const auto selectAll = [](QWidget *field) { return [field] { ql::userInterfaceUtility().SelectAllText(field); }; };
    // The key is passed by reference, and setting it to 0 drops it.
    const auto dropAngles = [](int &KeyAscii) {
        if (KeyAscii == '<' || KeyAscii == '>')
            KeyAscii = 0;
    };

    // Copyright code and durations; a field starts switched as its box.
    for (const auto &[box, field] : {std::pair<QCheckBox *, QWidget *>{chkCopyrightCode, listCopyrightCode},
                                     {chkCopyrightMusicDuration, mtxtCopyrightMusicDuration},
                                     {chkCopyrightTotalDuration, mtxtCopyrightTotalDuration}})
        switchField(field, box->isChecked());
    // This signal also comes when code changes the selection, not only when the user does.
    connect(listCopyrightCode, &QComboBox::currentIndexChanged, this, [this] { listCopyrightCode_Click(); });
    onClick(chkCopyrightCode, &frmVelourEdit::chkCopyrightCode_Click);
    onClick(chkCopyrightMusicDuration, &frmVelourEdit::chkCopyrightMusicDuration_Click);
    onClick(chkCopyrightTotalDuration, &frmVelourEdit::chkCopyrightTotalDuration_Click);
    connect(mtxtCopyrightMusicDuration, &QLineEdit::textChanged, this, [this] { mtxtCopyrightMusicDuration_Change(); });
    connect(mtxtCopyrightTotalDuration, &QLineEdit::textChanged, this, [this] { mtxtCopyrightTotalDuration_Change(); });
    events->onGotFocus(mtxtCopyrightMusicDuration, [this] { mtxtCopyrightMusicDuration_GotFocus(); });
    events->onGotFocus(mtxtCopyrightTotalDuration, [this] { mtxtCopyrightTotalDuration_GotFocus(); });

    // Pictures and colours.
    connect(cmdImportPicture, &QToolButton::clicked, this, [this] { cmdImportPicture_Click(); });
    connect(cmdNextPicture, &QToolButton::clicked, this, [this] { cmdNextPicture_Click(); });
    connect(cmdPreviousPicture, &QToolButton::clicked, this, [this] { cmdPreviousPicture_Click(); });
    connect(cmdMovePicUp, &QToolButton::clicked, this, [this] { cmdMovePicUp_Click(); });
    connect(cmdMovePicDown, &QToolButton::clicked, this, [this] { cmdMovePicDown_Click(); });
    connect(cmdClearPic, &QToolButton::clicked, this, [this] { cmdClearPic_Click(); });
    connect(cmdChangeBackgroundColour, &QToolButton::clicked, this, [this] { cmdChangeBackgroundColour_Click(); });
    connect(cmdChangeForegroundColour, &QToolButton::clicked, this, [this] { cmdChangeForegroundColour_Click(); });
    onClick(static_cast<QCheckBox *>(chkDefaultColours), &frmVelourEdit::chkDefaultColours_Click);

    // Description lines, their look-ups and swaps.
    for (int i = 1; i <= 3; ++i) {
        QLineEdit *line = txtDescription[size_t(i)];
        // The limit holds for setText as well as for typing. All three lines share it, so a swap
        // never cuts text short.
        line->setMaxLength(50);
        connect(line, &QLineEdit::textChanged, this, [this, i] { txtDescription_Change(i); });
        events->onGotFocus(line, selectAll(line));
        events->onKeyPress(line, [this, i](int &KeyAscii) { txtDescription_KeyPress(i, KeyAscii); });
        connect(cmdGoogleDesc[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdGoogleDesc_Click(i); });
        // Each swap button exchanges its line with the one below, so the third line has none.
        if (i < 3)
            connect(cmdSwapDescriptions[size_t(i)], &QToolButton::clicked, this,
                    [this, i] { cmdSwapDescriptions_Click(i); });
    }
    connect(cmdImageSearch, &QToolButton::clicked, this, [this] { cmdImageSearch_Click(); });

    // The text fields with the common change handling.
    for (QLineEdit *field : {txtProductTitle, txtMusicTitle, txtComposer, txtPublisher, txtRecordNumber, txtPerformer,
                             txtRecordLabel, txtISRC, txtRightsManagementRef, txtDAB, txtOnlineStoreRef, txtURL,
                             txtCustomField[1], txtCustomField[2], txtCustomField[3]}) {
        // One handler serves all these fields; the captured pointer tells it which one changed.
        connect(field, &QLineEdit::textChanged, this, [this, field] { TextField_Change(field); });
        if (field != txtDAB)
            events->onGotFocus(field, selectAll(field));
    }
    for (QPlainTextEdit *field : {txtNotes, txtWebNotes})
        connect(field, &QPlainTextEdit::textChanged, this, [this, field] { TextField_Change(field); });
    events->onGotFocus(txtWebNotes, selectAll(txtWebNotes));
    for (QWidget *field :
         {static_cast<QWidget *>(txtNotes), static_cast<QWidget *>(txtDAB), static_cast<QWidget *>(txtWebNotes),
          static_cast<QWidget *>(txtOnlineStoreRef), static_cast<QWidget *>(txtURL)})
        events->onKeyPress(field, dropAngles);
    // An ISRC holds letters and digits; typed dashes stay, spaces go.
    events->onKeyPress(txtISRC, [](int &KeyAscii) {
        if (KeyAscii == ' ')
            KeyAscii = 0;
        else if (KeyAscii != '-')
            KeyAscii = ql::globalUtility().FilterKeyAscii(KeyAscii, ql::ccLetterOrDigit);
    });
    connect(cmdCopyProductTitle, &QToolButton::clicked, this, [this] { cmdCopyProductTitle_Click(); });
    connect(cmdCopyMusicTitle, &QToolButton::clicked, this, [this] { cmdCopyMusicTitle_Click(); });
    connect(cmdCopyPerformer, &QToolButton::clicked, this, [this] { cmdCopyPerformer_Click(); });
    connect(cmdISRCLookup, &QToolButton::clicked, this, [this] { cmdISRCLookup_Click(); });

    // Kill date and loop.
    onClick(chkKillDate, &frmVelourEdit::chkKillDate_Click);
    connect(txtKillDate, &QLineEdit::textChanged, this, [this] { txtKillDate_Change(); });
    events->onGotFocus(txtKillDate, selectAll(txtKillDate));
    events->onLostFocus(txtKillDate, [this] { txtKillDate_LostFocus(); });
    // Not connected through onClick: the filling calls the handler itself, and toggled would run
    // it a second time.
    connect(chkLoop, &QCheckBox::clicked, this, [this] { chkLoop_Click(); });
    onClick(chkMaxLoop, &frmVelourEdit::chkMaxLoop_Click);
    onClick(chkLoopJump, &frmVelourEdit::chkLoopJump_Click);
    connect(txtMaxLoop, &QLineEdit::textChanged, this, [this] { txtMaxLoop_Change(); });
    events->onGotFocus(txtMaxLoop, selectAll(txtMaxLoop));
    events->onKeyPress(txtMaxLoop,
                       [](int &KeyAscii) { KeyAscii = ql::globalUtility().FilterKeyAscii(KeyAscii, ql::ccDigit); });
}

} // namespace desk
