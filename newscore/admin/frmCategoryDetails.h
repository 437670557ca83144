#pragma once
// The details of one category or destination of the database settings
// dialog: its name, colour and icon, and either the auto-delete hours and the
// sort option (categories) or the default-destination option (destinations).
// The entry is written only when the person confirms with OK; the caller
// makes a new dialog for each entry.

#include "directory/DirectoryTree.h"
#include "icons/ImageList.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ql {
class uComboImageBox;
}

namespace newscore::admin {

class frmCategoryDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmCategoryDetails(QWidget *owner = nullptr);

    // Shows the entry modally over the owner. True when the person confirmed
    // and the entry was written; false (the entry untouched) when cancelled
    // or closed, and without showing anything when there is no entry.
    bool DisplayCategory(const directory::DirectoryTree::Ptr &entry, QWidget *owner, bool destinationMode);

    // The colour the swatch shows, as an OLE colour.
    int32_t SwatchColour() const { return m_colour; }
    // The icon key of the chosen entry of comboIcons ("" for "(None)").
    QString ChosenIconKey() const;

    QTabWidget *tbsDetails;
    QWidget *picName;
    QLabel *lblName;
    QLineEdit *txtName;
    QLabel *lblColour;
    QFrame *shpColour;
    QPushButton *cmdColour;
    QLabel *lblIcon;
    ql::uComboImageBox *comboIcons;
    QLabel *lblOptions;
    QWidget *picNormalOptions;
    QCheckBox *chkKill;
    QLineEdit *txtKillHours;
    QLabel *lblHours;
    QCheckBox *chkSortByTitle;
    QWidget *picDestinationOptions;
    QCheckBox *chkDestinationDefault;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    ql::ImageList imgListIcons;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdColour_Click();
    void chkKill_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void setSwatchColour(int32_t colour);
    void selectIcon(const QString &key);

    QStringList m_iconKeys; // the key of each entry of comboIcons, by index
    int32_t m_colour = 0;
    bool m_cancelled = false;
};

} // namespace newscore::admin
