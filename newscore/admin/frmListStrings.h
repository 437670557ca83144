#pragma once
// A small dialog that edits a list of words or phrases held as one text with
// a separator between the entries (the story highlight words). Each row shows
// its entry between double quotes, so leading and trailing spaces show; an
// empty or duplicate addition is ignored without a message.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace newscore::admin {

class frmListStrings : public QDialog {
    Q_OBJECT
public:
    explicit frmListStrings(QWidget *owner = nullptr);

    // Empties the list and the results and keeps the separator; with both
    // texts given, adds every entry of the list text in order (empty ones
    // too).
    void LoadList(const QString &listText, const QString &separator);

    // After OK: the entries joined with the separator; empty after Cancel or
    // a close.
    QString ReturnStringList;
    // True when the dialog ended without OK.
    bool Cancelled = false;

    QLabel *lblAddWordsDesc;
    QLineEdit *txtString;
    QPushButton *cmdAdd;
    QLabel *lblStringListDesc;
    QListWidget *listStrings;
    QPushButton *cmdRemove;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void txtString_Change();
    void cmdAdd_Click();
    void listStrings_Click();
    void cmdRemove_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void unload();

    QString m_separator;
};

} // namespace newscore::admin
