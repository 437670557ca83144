// The cart's free-text fields: description lines, copyright details, notes,
// web and custom fields, the kill date and the loop count. Each writes the
// open item as it changes; the item reaches the cart when it is saved.
#include "frmVelourEdit.h"

#include "VelourEditFields.h"

#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include "audiostore/HDItem.h"
#include "services/Clock.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

namespace desk {

namespace {

constexpr int32_t kWindowBackground = int32_t(0x80000005);
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kRed = 255;
const QString kKillDateFormat = QStringLiteral("dd MMMM yyyy");

QString fieldText(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    return QString();
}

void setBackground(QWidget *field, int32_t oleColour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, ql::oleColourToQColor(oleColour));
    field->setPalette(palette);
}

// Day numbers count from 30 December 1899, as the store keeps them.
const QDate kDayZero(1899, 12, 30);

// A date read with a format, a two-digit year taken as people mean it: in
// 2000 to 2099 (Qt reads "yy" as 19yy, and "yyyy" takes "26" as year 26).
QDate readDate(const QLocale &locale, const QString &text, const QString &format)
{
    const QDate date = locale.toDate(text, format);
    if (!date.isValid())
        return date;
    if (format.contains(QLatin1String("yyyy")))
        return date.year() >= 0 && date.year() < 100 ? date.addYears(2000) : date;
    if (format.contains(QLatin1String("yy")) && date.year() >= 1900 && date.year() < 2000)
        return date.addYears(100);
    return date;
}

// A date typed in the locale's short or long form, or as the field shows
// it once left (in this locale or in English, as a new cart fills it in).
QDate typedDate(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const QLocale locale;
    QStringList formats{locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
                        kKillDateFormat};
    // The short form also without leading zeros ("1/2/2030"), and with the
    // four-digit year people type where it has two.
    QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    shortForm.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    formats << shortForm;
    if (!shortForm.contains(QLatin1String("yyyy")))
        formats << QString(shortForm).replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // Every form also with the two-digit year people type where it has four.
    for (const QString &format : QStringList(formats))
        if (format.contains(QLatin1String("yyyy")))
            formats << QString(format).replace(QLatin1String("yyyy"), QLatin1String("yy"));
    for (const QString &format : formats) {
        const QDate date = readDate(locale, text, format);
        if (date.isValid())
            return date;
    }
    for (const QString &format : {kKillDateFormat, QString(kKillDateFormat).replace(QLatin1String("yyyy"),
                                                                                   QLatin1String("yy"))})
        if (const QDate date = readDate(QLocale(QLocale::English), text, format); date.isValid())
            return date;
    return {};
}

} // namespace

void frmVelourEdit::TextField_Change(QWidget *Field)
{
    if (bLoadingInfo || !mclsAudioInformation)
        return;
    auto &item = *mclsAudioInformation;
    const QString text = fieldText(Field).trimmed();
    struct Member {
        QWidget *field;
        void (audiostore::HDItem::*store)(const QString &);
    };
    const Member members[] = {
        {txtProductTitle, &audiostore::HDItem::setProductTitle},
        {txtMusicTitle, &audiostore::HDItem::setMusicTitle},
        {txtComposer, &audiostore::HDItem::setComposer},
        {txtPublisher, &audiostore::HDItem::setPublisher},
        {txtRecordNumber, &audiostore::HDItem::setRecordNumber},
        {txtPerformer, &audiostore::HDItem::setPerformer},
        {txtRecordLabel, &audiostore::HDItem::setRecordLabel},
        {txtISRC, &audiostore::HDItem::setISRC},
        {txtRightsManagementRef, &audiostore::HDItem::setRightsManagementRef},
        {txtNotes, &audiostore::HDItem::setStudioNotes},
        {txtDAB, &audiostore::HDItem::setDABNotes},
        {txtWebNotes, &audiostore::HDItem::setWebNotes},
        {txtOnlineStoreRef, &audiostore::HDItem::setOnlineStoreRef},
        {txtURL, &audiostore::HDItem::setURL},
    };
    bool stored = false;
    for (const Member &member : members)
        if (member.field == Field) {
            (item.*member.store)(text);
            stored = true;
        }
    for (size_t n = 1; n <= 3; ++n)
        if (txtCustomField[n] == Field) {
            item.setCustomField(int(n), text);
            stored = true;
        }
    if (stored)
        SetTextEdited();
}

void frmVelourEdit::txtDescription_Change(int Index)
{
    if (Index < 1 || Index > 3)
        return;
    const QString line = txtDescription[size_t(Index)]->text().trimmed();
    cmdGoogleDesc[size_t(Index)]->setEnabled(!line.isEmpty());
    cmdImageSearch->setEnabled(!txtDescription[1]->text().trimmed().isEmpty() ||
                               !txtDescription[2]->text().trimmed().isEmpty());
    // The caption is made from the stored title, so the title goes first.
    if (!bLoadingInfo && mclsAudioInformation) {
        SetTextEdited();
        auto &item = *mclsAudioInformation;
        if (Index == 1)
            item.setTitle(line);
        else if (Index == 2)
            item.setArtist(line, 1);
        else
            item.setDescription(line, 1);
    }
    if (Index == 1 && !mbStandaloneMode)
        UpdateCaption();
}

void frmVelourEdit::txtDescription_KeyPress(int Index, int &KeyAscii)
{
    (void)Index;
    if (KeyAscii != 27 || IsCartInUse())
        return;
    KeyAscii = 0;
    if (!CancelHide(1))
        HideMe(0, false);
}

void frmVelourEdit::cmdCopyProductTitle_Click()
{
    txtProductTitle->setText(txtDescription[1]->text().trimmed());
}

void frmVelourEdit::txtKillDate_Change()
{
    const bool ticked = chkKillDate->isChecked();
    const QDate date = ticked ? typedDate(txtKillDate->text()) : QDate();
    int32_t day = 0;
    if (date.isValid()) {
        day = int32_t(kDayZero.daysTo(date));
        const int32_t today = int32_t(kDayZero.daysTo(services::nowLocal().date()));
        setBackground(txtKillDate, day < today ? kRed : kWindowBackground);
    } else {
        setBackground(txtKillDate, ticked ? kWindowBackground : kButtonFace);
    }
    if (bLoadingInfo || !mclsAudioInformation)
        return;
    mclsAudioInformation->setKillDate(day);
    SetTextEdited();
}

void frmVelourEdit::txtKillDate_LostFocus()
{
    const QDate date = typedDate(txtKillDate->text());
    if (!date.isValid()) {
        lblKillDay->setText(QString());
        return;
    }
    const QLocale locale;
    txtKillDate->setText(locale.toString(date, kKillDateFormat));
    lblKillDay->setText(locale.toString(date, QStringLiteral("dddd")));
}

void frmVelourEdit::txtMaxLoop_Change()
{
    if (!bLoadingInfo)
        SetTextEdited();
    // The count is kept while the details load, too: the box shows the cart's.
    if (mclsAudioInformation)
        mclsAudioInformation->setMaxLoops(chkMaxLoop->isChecked() ? wholeValue(txtMaxLoop->text()) : 0);
}

} // namespace desk
