#pragma once
// "Customise Orvella News": the modal dialog in which the logged-on user
// edits their own preferences. News page: the default categories of new
// stories, audio items and bulletins, the item list's options, sort order,
// three date filters and refresh interval. Story Ticker page: the story
// categories the ticker shows and how long new items count as unread.
// Audio page: the cart browser's options of the person.
//
// Nothing is written before OK. OK checks the categories, writes every
// preference with the user's update in progress, applies the Audio page,
// saves the user through the directory and then announces the change once
// (programs' mask 18, no name); a save the directory refuses is reported
// with its reason, announced to nobody, and the dialog stays open. Reset All
// asks twice, then resets the user's preferences of these programs.

#include "forms/Form.h"

#include "icons/ImageList.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace controls {
class uListSettings;
}
namespace directory {
class DirectoryUser;
}
namespace ql {
class uComboImageBox;
}

namespace setup {

class uAudioPreferences;

class frmCustomise : public QDialog, public desk::Form {
    Q_OBJECT
public:
    // The programs whose preferences the dialog announces as changed: the
    // news program's and the audio wall's (directory/Applications.h).
    static constexpr int32_t kAnnounceMask = 18;
    // The programs whose preferences Reset All removes: those two and the
    // directory's own.
    static constexpr int32_t kResetMask = 19;
    // The key role of the ticker tree's nodes ("s" and the category number).
    static constexpr int kNodeKeyRole = Qt::UserRole;

    explicit frmCustomise(QWidget *owner = nullptr);
    ~frmCustomise() override;

    QTabWidget *tbsSettings;
    QGroupBox *fraItemListOptions;
    ql::uComboImageBox *comboDefStoryCategory;
    ql::uComboImageBox *comboDefAudioCat;
    ql::uComboImageBox *comboDefBulletinCat;
    controls::uListSettings *ctlNewsOptions;
    QComboBox *comboItemListSortOrder;
    // Index 1 to 3 (0 unused): the top, middle and bottom date filters.
    QLabel *lblStoryIndexTabNo[4] = {};
    QLineEdit *txtStoryIndexNumber[4] = {};
    QComboBox *comboItemIndexPeriod[4] = {};
    QLineEdit *txtStoryIndexCaption[4] = {};
    QLineEdit *txtUpdateInterval;
    QGroupBox *fraStoryTicker;
    QTreeWidget *treeStoryCats;
    QLineEdit *txtRecentUnreadItemsDuration;
    QWidget *picAudioPreferences;
    uAudioPreferences *ctlDorededad3Preferences;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdResetPreferences;
    ql::ImageList imgCats;

    // Writes every control of the News and Story Ticker pages into the
    // current user's preferences; false (LastError says why) when the
    // directory refused a write. It neither saves the user nor touches the
    // Audio page.
    bool UpdatePreferencesObject();
    // Why the last save failed; "" after a success.
    QString LastError() const { return m_lastError; }

    // The node of the ticker tree keyed "s" and the number, or null.
    QTreeWidgetItem *TickerNode(int number) const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdResetPreferences_Click();
    void txtRecentUnreadItemsDuration_LostFocus();

public slots:
    void reject() override;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNewsPage(QWidget *page);
    void buildTickerPage(QWidget *page);
    void buildAudioPage(QWidget *page);
    void Form_Load();
    void fillNewsOptions(const directory::DirectoryUser &user);
    void fillDateFilters(const directory::DirectoryUser &user);
    void fillTicker(const directory::DirectoryUser &user);
    bool ValidateAndSave();
    bool warnNoSelection(ql::uComboImageBox *combo, const QString &message);
    void treeStoryCats_NodeCheck(QTreeWidgetItem *node);
    static void CheckChildNodes(QTreeWidgetItem *node);
    static void CollectTickedCategories(const QTreeWidgetItem *node, QString &list);
    bool isNumberBox(QObject *watched) const;

    bool m_loading = false;
    bool m_checking = false;
    QString m_lastError;
};

} // namespace setup
