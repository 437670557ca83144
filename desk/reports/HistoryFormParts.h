#pragma once
// The pieces the two history windows (directory events, item edits) share:
// the filter row controls in twips, the Search, Print and Save buttons, the
// results list, the date pickers that keep their order, and the right-hand
// column's resize rule.

#include <QStyle>

#include <initializer_list>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace desk {

// Where a history window's filter fields start, in twips.
struct HistoryFilterColumns {
    int leftFieldLeft;
    int rightLabelLeft;
    int rightFieldLeft;
};

QLabel *MakeHistoryLabel(QWidget *form, const HistoryFilterColumns &columns, const char *name, const char *caption,
                         int left, int top);
QComboBox *MakeHistoryCombo(QWidget *form, const char *name, int left, int top, int width);
QDateEdit *MakeHistoryDateBox(QWidget *form, const HistoryFilterColumns &columns, const char *name, int top);
QPushButton *MakeHistorySearchButton(QWidget *form, int left);
// Print and Save: picture buttons, disabled until a search lists a row.
QToolButton *MakeHistoryPrintButton(QWidget *form);
QToolButton *MakeHistorySaveButton(QWidget *form);
QTreeWidget *MakeHistoryResultsList(QWidget *form);

// The other picker follows when one passes it, so the range never runs backwards.
void KeepHistoryStartBeforeEnd(QDateEdit *start, QDateEdit *end);
void KeepHistoryEndAfterStart(QDateEdit *start, QDateEdit *end);

// Nothing is laid out while the window or the main window is minimised.
bool HistoryLayoutSuspended(const QWidget *form);

// Places Search, Print and Save at the right edge and stretches the
// right-hand fields up to them; answers the form's size in twips.
struct HistoryFormSize {
    int width;
    int height;
};
HistoryFormSize PlaceHistoryButtons(QWidget *form, int margin, int rightFieldLeft, QPushButton *search,
                                    QToolButton *print, QToolButton *save, std::initializer_list<QWidget *> fields);

} // namespace desk
