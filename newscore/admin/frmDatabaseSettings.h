#pragma once
// The database settings dialog: what is stored once per news database. So
// far its tabs "Categories" (story and audio category trees, priorities),
// "Stories (Text)" (the highlight words) and "Bulletins/Dests" (bulletin
// category and destination trees); the other tabs and the save after OK are
// still to come.
//
// The four trees edit working copies of the news database's trees, made when
// the dialog is filled; adding, editing and deleting change nothing in the
// database or in the engine's trees (only the in-use checks of a delete read
// the database, at the moment of the click). The priorities grid keeps its
// names and colours, each row with the number of the priority it shows, until
// WritePrioritiesTo puts them into a tree.

#include "CategoryUse.h"

#include "newscore/settings/FontSettings.h"

#include "directory/DirectoryTree.h"
#include "icons/ImageList.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class uWebBrowser;
}

namespace newscore {
class cNewsDB;
class cNewsDBSettings;
} // namespace newscore

namespace newscore::admin {

class frmDatabaseSettings : public QDialog {
    Q_OBJECT
public:
    // The four trees, in the order of their working copies.
    enum TreeKind : int { StoryCategories = 0, AudioCategories = 1, BulletinCategories = 2, Destinations = 3 };
    // Where the node key of a tree node is held ("c" + item number).
    static constexpr int kNodeKeyRole = Qt::UserRole;
    // Where a row of the priorities grid keeps the number of its priority.
    static constexpr int kPriorityNumberRole = Qt::UserRole;
    static constexpr int kPriorityRows = 10; // the header row and nine priorities

    explicit frmDatabaseSettings(QWidget *owner = nullptr);
    ~frmDatabaseSettings() override;

    // Fills the dialog from the settings object and its news database, shows
    // it modally and answers False in every case (also with no settings
    // object or no news database behind it, when nothing is shown).
    bool DisplaySettings(cNewsDBSettings *clsSettings);
    // The filling alone: the working copies and their trees, the priorities
    // grid, the caption and the highlight words. False with no settings
    // object or no news database behind it.
    bool LoadSettings(cNewsDBSettings *clsSettings);
    // True once Cancel or the close box ended the dialog.
    bool Cancelled() const { return m_cancelled; }

    // Rebuild one tree and its swatches from its working copy.
    void UpdateStoryCategories();
    void UpdateAudioCategories();
    void UpdateBulletinCategories();
    void UpdateDestinations();
    // The highlight words in the highlight font in ctlHighlight.
    void DisplayHighlightWords();

    // The working copy a tree edits.
    directory::DirectoryTree::Ptr WorkingCopy(TreeKind kind) const { return m_trees[kind].copy; }
    QTreeWidget *Tree(TreeKind kind) const { return m_trees[kind].tree; }
    QToolButton *AddButton(TreeKind kind) const { return m_trees[kind].add; }
    QToolButton *DetailsButton(TreeKind kind) const { return m_trees[kind].details; }
    QToolButton *DeleteButton(TreeKind kind) const { return m_trees[kind].remove; }
    // The tree's node of that item number, or null.
    QTreeWidgetItem *NodeOf(TreeKind kind, int16_t itemNumber) const;

    // The grid's priorities written into a priority tree: each row that
    // shows a priority gives it the row's name and colour (an empty name
    // removes it), a name typed below the last priority adds a new one under
    // the root. Names are cut to the column size.
    void WritePrioritiesTo(const directory::DirectoryTree::Ptr &priorities) const;

    // The highlight words ("|" between them) and font the dialog holds.
    const QString &HighlightWords() const { return m_highlightWords; }
    void setHighlightWords(const QString &words) { m_highlightWords = words; }
    const FontSettings &HighlightFont() const { return m_highlightFont; }
    void setHighlightFont(const FontSettings &font) { m_highlightFont = font; }

    QTabWidget *tbsOptions;
    ql::ImageList imgSmall;
    QGroupBox *fraStoryCategories;
    QTreeWidget *treeStoryCategories;
    QToolButton *cmdAddStoryCategory;
    QToolButton *cmdStoryCategoryDetails;
    QToolButton *cmdStoryDeleteCategory;
    QGroupBox *fraPriorities;
    QTableWidget *gridPriorities;
    QLineEdit *txtPriorityEntry;
    QString txtPriorityEntryTag = QStringLiteral("0");
    QGroupBox *fraAudioCategories;
    QTreeWidget *treeAudioCategories;
    QToolButton *cmdAddAudioCategory;
    QToolButton *cmdAudioCategoryDetails;
    QToolButton *cmdAudioDeleteCategory;
    QGroupBox *fraStoryFont;
    controls::uWebBrowser *ctlHighlight;
    QPushButton *cmdEditHighlightList;
    QGroupBox *fraBulletinCategories;
    QTreeWidget *treeBulletinCategories;
    QToolButton *cmdAddBulletinCategory;
    QToolButton *cmdBulletinCategoryDetails;
    QToolButton *cmdBulletinDeleteCategory;
    QGroupBox *fraDestinations;
    QTreeWidget *treeDestinations;
    QToolButton *cmdAddDestination;
    QToolButton *cmdEditDestination;
    QToolButton *cmdDeleteDestination;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdEditHighlightList_Click();
    // The buttons and events of the four trees.
    void AddClick(TreeKind kind);
    void DetailsClick(TreeKind kind);
    void DeleteClick(TreeKind kind);
    void NodeClick(TreeKind kind);
    // The priorities grid and its name box.
    void gridPriorities_Click(int row, int column);
    void txtPriorityEntry_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct CategoryTree {
        QTreeWidget *tree = nullptr;
        QToolButton *add = nullptr;
        QToolButton *details = nullptr;
        QToolButton *remove = nullptr;
        directory::DirectoryTree::Ptr copy;
    };

    void Form_Load();
    QWidget *buildCategoriesTab();
    QWidget *buildStoriesTextTab();
    QWidget *buildBulletinsTab();
    QGroupBox *buildTreeFrame(TreeKind kind, const QString &caption, const char *frameName, const char *treeName,
                              const std::array<const char *, 3> &buttonNames);
    void updateTree(TreeKind kind);
    QTreeWidgetItem *AddDirectoryNodes(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &prefix,
                                       const directory::DirectoryTree::Ptr &entry);
    void selectNode(TreeKind kind, int16_t itemNumber);
    bool refusedInUse(TreeKind kind, int16_t number);
    std::optional<int32_t> countUse(CategoryUse use, int16_t number);
    void FillPriorities(const directory::DirectoryTree::Ptr &priorities);
    void layOutPriorityColumns();
    void setPriorityColour(int row, int32_t colour);
    void hidePriorityEntry();

    std::array<CategoryTree, 4> m_trees;
    cNewsDBSettings *m_settings = nullptr;
    cNewsDB *m_newsDB = nullptr;
    bool m_cancelled = false;
    QString m_highlightWords;
    FontSettings m_highlightFont;
    // The colour each grid row shows (OLE colours); none for a row without.
    std::array<std::optional<int32_t>, kPriorityRows> m_priorityColours;
};

} // namespace newscore::admin
