#pragma once
// The date and time picker: a month calendar, the date as text with its day
// name and, when asked, the hours and minutes, on a small modal window.
// SelectDate shows it and answers the chosen day and time of day.

#include "utility/DayAndTime.h"

#include <QDialog>
#include <cstdint>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace ql {

// The fields SelectDate shows (a bit set).
enum DateDisplayField : int32_t {
    ddfDate = 1,    // the calendar and the date box, always shown
    ddfHours = 2,   // the time area with the hours
    ddfMinutes = 4, // the minutes, together with the hours
};

class frmDatePicker : public QDialog {
    Q_OBJECT
public:
    explicit frmDatePicker(QWidget *owner = nullptr);

    // True when the person cancelled the last SelectDate.
    bool bCancelled = false;

    // Shows the window modally, starting on StartDate (a day of 0 or below:
    // now, from the clock), and writes the choice into Result: {0, 0} when
    // cancelled; otherwise the calendar's day and the seconds of the hours
    // and minutes asked (midnight when no time is asked).
    void SelectDate(const DayAndTime &StartDate, int32_t DisplayFields, DayAndTime &Result);

    QFrame *pnlOuter;
    QFrame *pnlInner;
    QCalendarWidget *dtMonth;
    QLineEdit *txtDate;
    QLabel *lblDay;
    QFrame *picTime;
    QLabel *lblBreakfast;
    QLabel *lblDriveTime;
    QScrollBar *scrollHours;
    QLineEdit *txtHours;
    QLabel *lblColon;
    QLineEdit *txtMinutes;
    QToolButton *cmdHourUp;
    QToolButton *cmdHourDown;
    QToolButton *cmdMinuteUp;
    QToolButton *cmdMinuteDown;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dtMonth_DateClick(const QDate &date);
    void dtMonth_DblClick(const QDate &date);
    void txtDate_Change(const QString &text);
    void txtDate_LostFocus();
    void txtHours_Change(const QString &text);
    void txtHours_LostFocus();
    void txtMinutes_LostFocus();
    void scrollHours_Change(int value);
    void stepHours(int by);
    void stepMinutes(int by);
    void showDate(const QDate &date);
    void applyDisplayFields();
    void Form_Resize();

    int32_t m_displayFields = ddfDate;
    // Set while the window itself writes one field from another, so the
    // change does not echo back.
    bool m_dateTag = false;
    bool m_hoursTag = false;
    bool m_scrollTag = false;
};

} // namespace ql
