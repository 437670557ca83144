#pragma once
// The system's one dialog for a single question: a line of text, or one or
// more choices out of a list. The mode is chosen by the public mode flags
// before the window is shown; OK leaves the answer in Tag and "0" in CancelL,
// Cancel and the close box leave CancelL at "1". The window ends by hiding
// itself; whoever showed it reads the answer and then unloads it. GoodInputBox
// and GoodListInputBox (GoodInputBox.h) drive it.

#include "widgets/controls/ChangeLabel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ql {

class frmGoodInputBox : public QDialog {
    Q_OBJECT
public:
    explicit frmGoodInputBox(QWidget *owner = nullptr);
    ~frmGoodInputBox() override;

    // The mode flags, in their order; loading sets ReturnText. The mode is the
    // first of ReturnCombo, ReturnList, ReturnSortedList, ReturnMultiList,
    // ReturnSortedMultiList, ReturnMultiListNonSel that is set, else text.
    bool ReturnCombo = false;
    bool ReturnList = false;
    bool ReturnText = true;
    bool ReturnMultiList = false;
    bool ReturnSortedMultiList = false;
    bool ReturnMultiListNonSel = false;
    bool ReturnSortedList = false;

    // The answer OK leaves.
    QString Tag;

    // Shows the window, modal or not, and returns once it is hidden again.
    void ShowAndWait(bool modal);
    // Unloading returns the window to text mode.
    void Unload();
    // The password character of the text box (a null character: none).
    QChar PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(QChar c);

    ChangeLabel *lblCaption;
    QLineEdit *Text1;
    QComboBox *comboCombo;
    QComboBox *comboList;
    QComboBox *comboSortedList;
    QListWidget *listMulti;
    QListWidget *listMultiSorted;
    QListWidget *listMultiNonSel;
    // Hidden: "1" cancelled (the design value), "0" confirmed.
    ChangeLabel *CancelL;
    // Hidden: the text box's maximum length as decimal text, 0 none.
    ChangeLabel *TLength;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

signals:
    // The window was hidden: the answer can be read.
    void Hidden();

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Activate();
    void TLength_Change();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Mode { Text, Combo, List, SortedList, MultiList, SortedMultiList, MultiListNonSel };
    Mode mode() const;
    QWidget *modeControl() const;
    void layoutControls();
    void Text1_Changed(const QString &text);

    int m_maxLength = 0;
    QChar m_passwordChar;
    class PasswordStyle;
    PasswordStyle *m_passwordStyle = nullptr;
};

} // namespace ql
