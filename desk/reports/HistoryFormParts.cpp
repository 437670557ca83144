/*
 * Builds and lays out the controls the history windows have in common. The Make functions create a
 * control as a child of the form, give it its object name and, for the filter row, a place in
 * twips. Print, Save and the results list get no place when made; PlaceHistoryButtons positions
 * the two buttons from the form's current size and answers that size in twips, so the caller can
 * lay out the rest. HistoryLayoutSuspended tells whether such a layout should be skipped.
 */
#include "HistoryFormParts.h"

#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowPlacement.h"

#include <QComboBox>
#include <QDateEdit>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace desk {

namespace {

QToolButton *pictureButton(QWidget *form, const char *name, const char *tip, const char *theme,
                           QStyle::StandardPixmap picture)
{
    auto *b = new QToolButton(form);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    // The style's standard picture stands in where the icon theme has no icon of that name.
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(theme), form->style()->standardIcon(picture)));
    b->setAutoRaise(true);
    b->setEnabled(false);
    return b;
}

} // namespace

QLabel *MakeHistoryLabel(QWidget *form, const HistoryFilterColumns &columns, const char *name, const char *caption,
                         int left, int top)
{
    auto *l = new QLabel(QString::fromLatin1(caption), form);
    l->setObjectName(QString::fromLatin1(name));
    // The label's own left edge tells which column it belongs to. Its width ends 60 twips short of
    // the field: a label at 120 before a field at 1200 gets 1200 - 120 - 60 = 1020.
    const int fieldLeft = left < columns.rightLabelLeft ? columns.leftFieldLeft : columns.rightFieldLeft;
    ql::placeInTwips(l, left, top + 45, fieldLeft - left - 60, 255);
    return l;
}

QComboBox *MakeHistoryCombo(QWidget *form, const char *name, int left, int top, int width)
{
    auto *c = new QComboBox(form);
    c->setObjectName(QString::fromLatin1(name));
    ql::placeInTwips(c, left, top, width, 315);
    return c;
}

QDateEdit *MakeHistoryDateBox(QWidget *form, const HistoryFilterColumns &columns, const char *name, int top)
{
    auto *d = new QDateEdit(form);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    ql::placeInTwips(d, columns.leftFieldLeft, top, 2295, 315);
    return d;
}

QPushButton *MakeHistorySearchButton(QWidget *form, int left)
{
    auto *search = new QPushButton(QStringLiteral("Search"), form);
    search->setObjectName(QStringLiteral("cmdSearch"));
    ql::placeInTwips(search, left, 120, 975, 1035);
    return search;
}

QToolButton *MakeHistoryPrintButton(QWidget *form)
{
    return pictureButton(form, "cmdPrint", "Print the Results", "document-print", QStyle::SP_FileDialogDetailedView);
}

QToolButton *MakeHistorySaveButton(QWidget *form)
{
    return pictureButton(form, "cmdSave", "Save the Results", "document-save", QStyle::SP_DialogSaveButton);
}

QTreeWidget *MakeHistoryResultsList(QWidget *form)
{
    auto *list = new QTreeWidget(form);
    list->setObjectName(QStringLiteral("lvwResults"));
    list->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the others, which keeps long results
    // quick; it holds only while the rows are equally high.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

void KeepHistoryStartBeforeEnd(QDateEdit *start, QDateEdit *end)
{
    // Once the dates are equal, neither this test nor its counterpart below is true, so handlers
    // that call both cannot chase each other.
    if (start->date() > end->date())
        end->setDate(start->date());
}

void KeepHistoryEndAfterStart(QDateEdit *start, QDateEdit *end)
{
    if (end->date() < start->date())
        start->setDate(end->date());
}

bool HistoryLayoutSuspended(const QWidget *form)
{
    if (form->isMinimized())
        return true;
    // Without a main window only the form's own state counts.
    const QWidget *main = ql::mainForm();
    return main && main->isMinimized();
}

HistoryFormSize PlaceHistoryButtons(QWidget *form, int margin, int rightFieldLeft, QPushButton *search,
                                    QToolButton *print, QToolButton *save, std::initializer_list<QWidget *> fields)
{
    // The scale is taken from 14400 twips, ten inches, because the pixel rounding of a short
    // length would weigh far more.
    const double perTwip = double(ql::twips(form, 14400)) / 14400.0;
    const HistoryFormSize size{int(form->width() / perTwip), int(form->height() / perTwip)};
    // The right edges of Search and Save line up. In a form 13500 wide with a margin of 120,
    // Search starts at 13500 - 120 - 975 = 12405 and Save at 13500 - 120 - 315 = 13065.
    const int searchLeft = size.width - margin - 975;
    ql::placeInTwips(search, searchLeft, 120, 975, 1035);
    ql::placeInTwips(print, searchLeft, 1200, 315, 315);
    ql::placeInTwips(save, size.width - margin - 315, 1200, 315, 315);
    // The floor of 300 twips keeps the width from going to zero or below in a very narrow form.
    const int fieldWidth = std::max(300, searchLeft - margin - rightFieldLeft);
    // A field keeps its row: its y is turned back from pixels into twips, and the added 0.5 rounds
    // to the nearest twip so that truncation does not shift it upwards.
    for (QWidget *field : fields)
        ql::placeInTwips(field, rightFieldLeft, int(field->y() / perTwip + 0.5), fieldWidth, 315);
    return size;
}

} // namespace desk
