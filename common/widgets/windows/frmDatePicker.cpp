/*
 * Builds the window in code and keeps the calendar, the date text, the hour bar and the hour and
 * minute boxes in step with one another. SelectDate lays out the fields, fills them, blocks in
 * exec() and reads the widgets afterwards; hiding the window is what ends exec(). The day comes
 * from the calendar's selection and not from the date text, so a typed date counts only once it
 * has been passed on to the calendar. Cancelling is told apart only by bCancelled. The three tag
 * flags stop one field's change from being written back by the field it updates.
 */
#include "frmDatePicker.h"

#include "WindowPlacement.h"
#include "services/Clock.h"
#include "services/Interaction.h"
#include "utility/DateUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "vb/VbMath.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace ql {

namespace {

// Design placements in twips.
constexpr int kOuterLeft = 120;
constexpr int kInnerLeft = 180;
constexpr int kCalendarLeft = 120;
constexpr int kCalendarWidth = 5100;
constexpr int kCalendarHeight = 3600;
constexpr int kTimeLeft = 5400;
constexpr int kTimeWidth = 3000;
constexpr int kInnerHeight = 4620;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// The colours of the window's scheme: background, time area, caption text,
// hour bar.
const QColor kSchemeBack(0x2f, 0x4f, 0x6f);
const QColor kSchemeTimeArea(0xdd, 0xe6, 0xf0);
const QColor kSchemeCaption(0x1f, 0x35, 0x50);
const QColor kSchemeBar(0x9f, 0xb6, 0xcd);

// Uses the C locale, so month names are English on each machine and parseDate reads the text back:
// 5 March 2024 becomes "05 Mar 2024".
QString dateText(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"));
}

// A date typed in the box: the window's own form first, then the usual others.
QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The first format that fits wins, and the slashed forms put the day first: "03/04/2024" is 3
    // April. Text that fits none gives an invalid QDate, which callers must test for.
    for (const char *format : {"dd MMM yyyy", "d MMM yyyy", "d MMMM yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate date = QLocale::c().toDate(trimmed, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return {};
}

QString twoDigits(long long number)
{
    // Two is the least width, not a limit: 7 gives "07", while 100 would give all three digits.
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

int wholeNumber(const QLineEdit *box)
{
    // The bounds are applied while the value is still a double, because casting a double outside
    // the int range is undefined. Fractions are cut towards zero.
    return static_cast<int>(qBound<double>(INT32_MIN, std::trunc(vbVal(box->text())), INT32_MAX));
}

void colour(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    // Works on a copy of the widget's palette so the other roles stay as they are. A Window colour
    // shows on a plain widget only when it fills its own background.
    QPalette palette = w->palette();
    palette.setColor(role, c);
    w->setPalette(palette);
}

} // namespace

// Creates the widgets at their design places, connects them, then sets the range and colours. The
// time boxes stay empty until SelectDate fills them.
frmDatePicker::frmDatePicker(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Select Date"));
    const auto place = placeInTwips;
    QFont big(QStringLiteral("Arial"), 24);
    big.setBold(true);
    QFont calendarFont(QStringLiteral("Arial"), 12);
    calendarFont.setBold(true);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(8.25);
    captionFont.setBold(true);

    pnlOuter = new QFrame(this);
    pnlOuter->setObjectName("pnlOuter");
    pnlOuter->setFrameShape(QFrame::StyledPanel);
    pnlOuter->setFrameShadow(QFrame::Raised);
    pnlInner = new QFrame(pnlOuter);
    pnlInner->setObjectName("pnlInner");
    pnlInner->setFrameShape(QFrame::StyledPanel);
    pnlInner->setFrameShadow(QFrame::Sunken);
    pnlInner->setAutoFillBackground(true);
    dtMonth = new QCalendarWidget(pnlInner);
    dtMonth->setObjectName("dtMonth");
    dtMonth->setFont(calendarFont);
    dtMonth->setGridVisible(false);
    dtMonth->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // SelectDate and txtDate_Change test a date against these bounds before selecting it, so a
    // date outside them leaves the calendar where it was.
    dtMonth->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    place(dtMonth, kCalendarLeft, 120, kCalendarWidth, kCalendarHeight);
    txtDate = new QLineEdit(pnlInner);
    txtDate->setObjectName("txtDate");
    txtDate->setFont(big);
    place(txtDate, kCalendarLeft, 3840, 3720, 660);
    lblDay = new QLabel(pnlInner);
    lblDay->setObjectName("lblDay");
    lblDay->setFont(big);
    place(lblDay, 3960, 3840, 1260, 660);

    picTime = new QFrame(pnlInner);
    picTime->setObjectName("picTime");
    picTime->setFrameShape(QFrame::Box);
    picTime->setAutoFillBackground(true);
    place(picTime, kTimeLeft, 120, kTimeWidth, 4380);
    lblBreakfast = new QLabel(tr("Breakfast"), picTime);
    lblBreakfast->setObjectName("lblBreakfast");
    lblBreakfast->setFont(captionFont);
    place(lblBreakfast, 120, 240, 1380, 240);
    lblDriveTime = new QLabel(tr("DriveTime"), picTime);
    lblDriveTime->setObjectName("lblDriveTime");
    lblDriveTime->setFont(captionFont);
    lblDriveTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblDriveTime, 1500, 240, 1380, 240);
    scrollHours = new QScrollBar(Qt::Horizontal, picTime);
    scrollHours->setObjectName("scrollHours");
    scrollHours->setSingleStep(1);
    scrollHours->setPageStep(1);
    place(scrollHours, 120, 540, 2760, 300);
    const auto stepButton = [this, place](const char *name, Qt::ArrowType arrow, int left, int top) {
        auto *button = new QToolButton(picTime);
        button->setObjectName(QLatin1String(name));
        button->setArrowType(arrow);
        // Holding the button down repeats its clicked signal, so the value keeps stepping.
        button->setAutoRepeat(true);
        place(button, left, top, 900, 420);
        return button;
    };
    const auto timeField = [this, place, &big](const char *name, int left) {
        auto *field = new QLineEdit(picTime);
        field->setObjectName(QLatin1String(name));
        field->setFont(big);
        // The two-character limit also cuts text set by code, and keeps the numbers read from
        // these boxes small enough to multiply into seconds without overflow.
        field->setMaxLength(2);
        field->setAlignment(Qt::AlignCenter);
        place(field, left, 2250, 900, 720);
        return field;
    };
    cmdHourUp = stepButton("cmdHourUp", Qt::UpArrow, 360, 1770);
    txtHours = timeField("txtHours", 360);
    cmdHourDown = stepButton("cmdHourDown", Qt::DownArrow, 360, 3030);
    lblColon = new QLabel(QStringLiteral(":"), picTime);
    lblColon->setObjectName("lblColon");
    lblColon->setFont(big);
    lblColon->setAlignment(Qt::AlignCenter);
    place(lblColon, 1260, 2250, 480, 720);
    cmdMinuteUp = stepButton("cmdMinuteUp", Qt::UpArrow, 1740, 1770);
    txtMinutes = timeField("txtMinutes", 1740);
    cmdMinuteDown = stepButton("cmdMinuteDown", Qt::DownArrow, 1740, 3030);
    // Arrows without words: their names say what they step.
    cmdHourUp->setAccessibleName(QStringLiteral("Next hour"));
    cmdHourDown->setAccessibleName(QStringLiteral("Previous hour"));
    cmdMinuteUp->setAccessibleName(QStringLiteral("Next minute"));
    cmdMinuteDown->setAccessibleName(QStringLiteral("Previous minute"));

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    // Without this, Cancel would become the default button while it has the focus; now Enter goes
    // to OK there too.
    cmdCancel->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmDatePicker::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDatePicker::cmdCancel_Click);
    connect(dtMonth, &QCalendarWidget::clicked, this, &frmDatePicker::dtMonth_DateClick);
    // The calendar sends activated for Enter as well as for a double click, so both can finish the
    // choice.
    connect(dtMonth, &QCalendarWidget::activated, this, &frmDatePicker::dtMonth_DblClick);
    connect(txtDate, &QLineEdit::textChanged, this, &frmDatePicker::txtDate_Change);
    connect(txtHours, &QLineEdit::textChanged, this, &frmDatePicker::txtHours_Change);
    connect(scrollHours, &QScrollBar::valueChanged, this, &frmDatePicker::scrollHours_Change);
    connect(cmdHourUp, &QToolButton::clicked, this, [this] { stepHours(1); });
    connect(cmdHourDown, &QToolButton::clicked, this, [this] { stepHours(-1); });
    connect(cmdMinuteUp, &QToolButton::clicked, this, [this] { stepMinutes(1); });
    connect(cmdMinuteDown, &QToolButton::clicked, this, [this] { stepMinutes(-1); });
    // The filter gives the boxes their select-on-entry and tidy-on-leaving behaviour, and keeps
    // non-digits out of the time boxes.
    for (QLineEdit *box : {txtDate, txtHours, txtMinutes})
        box->installEventFilter(this);

    // Form_Load: the hour bar's range and the scheme's colours.
    scrollHours->setRange(0, 23);
    colour(this, QPalette::Window, kSchemeBack);
    setAutoFillBackground(true);
    colour(pnlOuter, QPalette::Window, kSchemeBack);
    colour(picTime, QPalette::Window, kSchemeTimeArea);
    for (QLabel *caption : {lblColon, lblBreakfast, lblDriveTime})
        colour(caption, QPalette::WindowText, kSchemeCaption);
    colour(scrollHours, QPalette::Button, kSchemeBar);
    colour(lblDay, QPalette::WindowText, Qt::black);
    // Runs last because it measures the calendar, the time area and the buttons, which must exist
    // and be placed by then.
    applyDisplayFields();
}

// Shows or hides the time area and sizes the panels, buttons and window around what is left.
// Minutes depend on hours: ddfMinutes without ddfHours shows no time area at all.
void frmDatePicker::applyDisplayFields()
{
    const int inner = twips(this, kInnerLeft);
    const int outerLeft = twips(this, kOuterLeft);
    int innerWidth;
    if (m_displayFields & ddfHours) {
        picTime->setVisible(true);
        // With the time area the inner panel is 5400 + 3000 + 180 = 8580 twips wide; with the
        // calendar alone it is 5100 + 2 * 120 = 5340.
        innerWidth = picTime->x() + picTime->width() + twips(this, 180);
        const bool minutes = (m_displayFields & ddfMinutes) != 0;
        cmdMinuteUp->setVisible(minutes);
        cmdMinuteDown->setVisible(minutes);
        // Without minutes the box stays in view but is read-only and gets another background, and
        // its step buttons disappear.
        txtMinutes->setReadOnly(!minutes);
        QPalette palette = txtMinutes->palette();
        palette.setColor(QPalette::Base, oleColourToQColor(minutes ? 0x80000005 : static_cast<int32_t>(0x8000000F)));
        txtMinutes->setPalette(palette);
    } else {
        picTime->setVisible(false);
        innerWidth = dtMonth->width() + 2 * dtMonth->x();
    }
    const int innerHeight = twips(this, kInnerHeight);
    pnlInner->setGeometry(inner, inner, innerWidth, innerHeight);
    // The extra 360 twips are the inner panel's 180 twip offset, once on each side.
    pnlOuter->setGeometry(outerLeft, outerLeft, innerWidth + twips(this, 360), innerHeight + twips(this, 360));
    const int buttonsTop = pnlOuter->y() + pnlOuter->height() + twips(this, 120);
    // The size hint wins when the font needs more than the design height, so the captions are not
    // clipped.
    const int buttonHeight = qMax(twips(this, kButtonHeight), cmdOK->sizeHint().height());
    cmdOK->setFixedSize(twips(this, kButtonWidth), buttonHeight);
    cmdCancel->setFixedSize(twips(this, kButtonWidth), buttonHeight);
    cmdOK->move(cmdOK->x(), buttonsTop);
    cmdCancel->move(cmdCancel->x(), buttonsTop);
    setFixedSize(pnlOuter->width() + 2 * outerLeft, buttonsTop + buttonHeight + twips(this, 120));
    // Called directly because setFixedSize brings no resize event when the size stays the same,
    // and the buttons must still be placed.
    Form_Resize();
}

void frmDatePicker::Form_Resize()
{
    // Placed from the right edge inwards: Cancel goes first, since OK takes its position from it.
    cmdCancel->move(width() - twips(this, 240) - cmdCancel->width(), cmdCancel->y());
    cmdOK->move(cmdCancel->x() - twips(this, 120) - cmdOK->width(), cmdOK->y());
}

void frmDatePicker::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmDatePicker::SelectDate(const DayAndTime &StartDate, int32_t DisplayFields, DayAndTime &Result)
{
    // Cleared on each call, as the same window can be shown again after a cancel.
    bCancelled = false;
    m_displayFields = DisplayFields;
    applyDisplayFields();
    if (StartDate.Day <= 0) {
        const QDateTime now = services::nowLocal();
        dtMonth->setSelectedDate(now.date());
        // Selecting a date from code does not send the calendar's clicked signal, so the handler
        // is called by hand to fill the date text and day name.
        dtMonth_DateClick(now.date());
        txtHours->setText(twoDigits(now.time().hour()));
        txtMinutes->setText(twoDigits(now.time().minute()));
    } else {
        const QDate start = dateOfDayNumber(StartDate.Day);
        if (start.isValid() && start >= dtMonth->minimumDate() && start <= dtMonth->maximumDate())
            dtMonth->setSelectedDate(start);
        // Shows the calendar's own selection and not StartDate, so text and calendar agree even
        // when the start day was invalid or out of range.
        showDate(dtMonth->selectedDate());
        txtDate_LostFocus();
        // Whole seconds are split into hours and minutes and the rest is dropped: 45296 gives
        // 45296 / 3600 = 12 and 2096 / 60 = 34, shown as 12:34.
        const long long seconds = static_cast<long long>(vbRound(StartDate.Seconds));
        txtHours->setText(twoDigits(seconds / 3600));
        txtMinutes->setText(twoDigits((seconds % 3600) / 60));
    }
    // Comes after the layout and right before showing, because the chosen fields decide the
    // window's size.
    centreWindow(this, false);
    exec();
    if (bCancelled) {
        Result = {0, 0.0f};
    } else if (!(m_displayFields & ddfHours)) {
        // Start of day is taken in UTC, where each day begins at midnight; in local time a
        // daylight saving change could move it.
        Result = dateUtility().DateToDayAndTime(dateTimeToOle(dtMonth->selectedDate().startOfDay(Qt::UTC)));
    } else {
        Result.Day = dayNumberOf(dtMonth->selectedDate());
        // The boxes are read as they stand, so cmdOK_Click must have checked them. 12:34 gives
        // 43200 + 2040 = 45240; the largest value, 23:59, is 86340, which a float holds exactly.
        int32_t seconds = wholeNumber(txtHours) * 3600;
        if (m_displayFields & ddfMinutes)
            seconds += wholeNumber(txtMinutes) * 60;
        Result.Seconds = static_cast<float>(seconds);
    }
    hide();
}

void frmDatePicker::showDate(const QDate &date)
{
    // The flag keeps txtDate_Change from parsing this text and selecting in the calendar again.
    // Callers therefore have to see to the calendar's selection themselves.
    m_dateTag = true;
    txtDate->setText(dateText(date));
    m_dateTag = false;
    lblDay->setText(QLocale::c().toString(date, QStringLiteral("ddd")));
}

void frmDatePicker::dtMonth_DateClick(const QDate &date)
{
    showDate(date);
}

void frmDatePicker::dtMonth_DblClick(const QDate &date)
{
    // Closes at once only when the date alone is asked; with a time area the person may still have
    // to set the time. Since bCancelled stays false, SelectDate takes this as OK.
    if (m_displayFields != ddfDate)
        return;
    dtMonth->setSelectedDate(date);
    showDate(date);
    hide();
}

void frmDatePicker::txtDate_Change(const QString &text)
{
    if (m_dateTag)
        return;
    // Runs at each keystroke. Half-typed text clears the day name but leaves the calendar on its
    // last date.
    const QDate date = parseDate(text);
    if (!date.isValid()) {
        lblDay->clear();
        return;
    }
    // Only the day name is written here, not the text through showDate, which would reformat the
    // date under the person's typing.
    lblDay->setText(QLocale::c().toString(date, QStringLiteral("ddd")));
    if (date >= dtMonth->minimumDate() && date <= dtMonth->maximumDate())
        dtMonth->setSelectedDate(date);
}

void frmDatePicker::txtDate_LostFocus()
{
    // Rewrites a readable date in the window's form, "2024-03-05" as "05 Mar 2024"; unreadable
    // text is left for the person to correct.
    const QDate date = parseDate(txtDate->text());
    if (date.isValid())
        showDate(date);
}

void frmDatePicker::txtHours_Change(const QString &text)
{
    if (m_hoursTag)
        return;
    // Without this flag the bar would write its value back as two digits: typing the 1 of 12 would
    // turn into "01", and the full box would take no 2. The bar is clamped but the text is not, so
    // 30 puts the bar at 23 and stays 30 until the box is left.
    m_scrollTag = true;
    scrollHours->setValue(globalUtility().ClampLong(wholeNumber(txtHours), 0, 23));
    m_scrollTag = false;
}

void frmDatePicker::scrollHours_Change(int value)
{
    if (m_scrollTag)
        return;
    // The bar is the source here, so txtHours_Change must not set it again from the text.
    m_hoursTag = true;
    txtHours->setText(twoDigits(value));
    m_hoursTag = false;
}

void frmDatePicker::txtHours_LostFocus()
{
    // Brings the text into range and to two digits when the box is left: "45" becomes "23" and "7"
    // becomes "07".
    txtHours->setText(twoDigits(globalUtility().ClampLong(wholeNumber(txtHours), 0, 23)));
}

void frmDatePicker::txtMinutes_LostFocus()
{
    txtMinutes->setText(twoDigits(globalUtility().ClampLong(wholeNumber(txtMinutes), 0, 59)));
}

void frmDatePicker::stepHours(int by)
{
    // Stops at the ends without wrapping: one step up from 23 stays 23. The bar follows through
    // the text's change signal.
    txtHours->setText(twoDigits(globalUtility().ClampLong(wholeNumber(txtHours) + by, 0, 23)));
}

void frmDatePicker::stepMinutes(int by)
{
    // Does not carry into the hours: a step up from 59 stays 59.
    txtMinutes->setText(twoDigits(globalUtility().ClampLong(wholeNumber(txtMinutes) + by, 0, 59)));
}

void frmDatePicker::cmdOK_Click()
{
    // Enter can press OK while the focus is still in the hour box, before leaving it has clamped
    // the text, so the range is checked here. A refused hour keeps the window open.
    const int hours = wholeNumber(txtHours);
    if ((m_displayFields & ddfHours) && (hours < 0 || hours > 23)) {
        services::msgBox(tr("You must enter a time from 0 to 23"), services::vbExclamation);
        return;
    }
    // The minutes are held within 0 to 59 here too, as leaving their box does:
    // 75 minutes would otherwise carry into the next hour.
    if (m_displayFields & ddfMinutes)
        txtMinutes_LostFocus();
    hide();
}

void frmDatePicker::cmdCancel_Click()
{
    // Cancel, Escape and the close box all end here, so each of them makes SelectDate answer {0,
    // 0}.
    bCancelled = true;
    hide();
}

bool frmDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Queued so that it runs after the event that gave the focus; a mouse click would
        // otherwise place the cursor and undo the selection.
        QMetaObject::invokeMethod(
            this, [box] { userInterfaceUtility().SelectAllText(box); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        if (box == txtDate)
            txtDate_LostFocus();
        else if (box == txtHours)
            txtHours_LostFocus();
        else if (box == txtMinutes && !txtMinutes->isReadOnly())
            txtMinutes_LostFocus();
    } else if (event->type() == QEvent::KeyPress && (box == txtHours || box == txtMinutes)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Swallows printable characters that the digit filter turns to 0. Codes below 32, such as
        // Backspace, pass. Only key presses are filtered, so pasted text can still hold other
        // characters and is dealt with when the number is read and clamped.
        if (text.size() == 1 && text.at(0).unicode() >= 32 &&
            globalUtility().FilterKeyAscii(text.at(0).unicode(), ccDigit) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatePicker::keyPressEvent(QKeyEvent *event)
{
    // Must come before QDialog's own handling, which would reject the dialog without setting
    // bCancelled, and SelectDate would then take the shown date as chosen.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmDatePicker::closeEvent(QCloseEvent *event)
{
    // The close itself is refused and the window only hidden, by the same path as Cancel.
    event->ignore();
    cmdCancel_Click();
}

} // namespace ql
