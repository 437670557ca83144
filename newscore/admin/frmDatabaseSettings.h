#pragma once
// The database settings dialog: what is stored once per news database, on
// the tabs "Categories" (story and audio category trees, priorities),
// "Stories (Text)" (story options, fonts, highlight words), "Audio",
// "Web (WKX)" (the web publisher, RSS feed and social media), "Bulletins/Dests"
// (bulletin category and destination trees, send-to locations) and
// "Advanced" (reload prompt, image attachments, e-mail).
//
// DisplaySettings fills every tab, shows the dialog and, after an accepted
// OK, saves everything in one transaction (frmDatabaseSettingsSave.cpp). The
// fields are in frmDatabaseSettingsFields.cpp, their rules (enabling, key
// filters, choosers, help) in frmDatabaseSettingsRules.cpp, the OK checks in
// frmDatabaseSettingsChecks.cpp and the send-to list in
// frmDatabaseSettingsSendTo.cpp.
//
// The four trees edit working copies of the news database's trees, made when
// the dialog is filled; adding, editing and deleting change nothing in the
// database or in the engine's trees (only the in-use checks of a delete read
// the database, at the moment of the click). The priorities grid keeps its
// names and colours, each row with the number of the priority it shows, until
// WritePrioritiesTo puts them into a tree.

#include "CategoryUse.h"

#include "newscore/items/cSendTo.h"
#include "newscore/settings/FontSettings.h"

#include "audiofile/AudioFormat.h"

#include "directory/DirectoryTree.h"
#include "icons/ImageList.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class uListSettings;
class uWebBrowser;
} // namespace controls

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
    // The save of an accepted dialog: every tree, the priorities, the
    // send-to locations and every setting in one transaction, then the
    // SoundEx rewrite when asked for and the restart note. False when the
    // save failed (everything rolled back, the live trees and settings read
    // again, the failure reported).
    bool SaveSettings();
    // The OK checks in their order; false (with the message shown, the tab
    // selected and the field focused) at the first that fails.
    bool CheckFields();

    // Rebuilds lvwSendTo from the working list.
    void UpdateSendToLocations();
    using SendToList = QList<std::shared_ptr<cSendTo>>;
    SendToList &SendToLocations() { return m_sendTo; }
    // The tweet length of a text: each hour tag counts as two characters.
    static int TweetLength(const QString &text);
    // The SoundEx of a story text field of the rewrite.
    static QString SoundExOfField(const QString &value, bool option);
    static QString SoundExOfHTML(const QString &html);
    // The publish-audio format the dialog holds.
    audiofile::AudioFormat &PublishAudioFormat() { return m_publishFormat; }
    int32_t ImageBackColour() const { return m_imageBackColour; }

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

    // "Stories (Text)"
    controls::uListSettings *listTextSettings;
    controls::uWebBrowser *ctlNormalFont;
    QPushButton *cmdTextNormalFont;
    QPushButton *cmdTextHighlightFont;
    // "Audio"
    controls::uListSettings *listAudioSettings;
    QLineEdit *txtUpdateCartRangeStart;
    QLineEdit *txtUpdateCartRangeEnd;
    QLineEdit *txtArchiveAudioStart;
    QLineEdit *txtArchiveAudioEnd;
    QLabel *lblCaptureAudioRange;
    // "Web (WKX)"
    QTabWidget *tbsWKX;
    QComboBox *comboWKXUploadType;
    QLineEdit *txtWKXDestination;
    QPushButton *cmdWKXBrowseDestination;
    QLabel *lblWKXPortNumberDesc;
    QLineEdit *txtWKXPortNumber;
    QLabel *lblWKXUserNameDesc;
    QLineEdit *txtWKXUsername;
    QLabel *lblWKXPasswordDesc;
    QLineEdit *txtWKXPassword;
    QLineEdit *txtWKXPublishedBaseLocation;
    controls::uListSettings *ctlWKXSettings;
    QLineEdit *txtWKXPublishNotifyEmailAddress;
    QCheckBox *chkPublishImages;
    QCheckBox *chkPublishAudio;
    QLabel *lblPublishAudioFormat;
    QPushButton *cmdSelectAudioFormat;
    std::array<QLabel *, 2> lblWKXPath;
    QComboBox *comboWKXBulletinStoryTemplate;
    QLineEdit *txtWKXBulletinStoryDestinationFilename;
    QComboBox *comboWKXBulletinListTemplate;
    QLineEdit *txtWKXBulletinListDestinationFilename;
    QComboBox *comboWKXIndividualStoryTemplate;
    QLineEdit *txtWKXIndividualDestinationFilename;
    QWidget *fraWKXIndividualList; // the hidden "List Template:" row
    QComboBox *comboWKXIndividualListTemplate;
    QLineEdit *txtWKXIndividualListDestinationFilename;
    std::array<QToolButton *, 5> cmdWKXFilenameHelp;
    QLineEdit *txtWKXRSSDestinationFilename;
    QLineEdit *txtWKXRSSTitle;
    QLineEdit *txtWKXRSSDescription;
    QLineEdit *txtWKXRSSCopyright;
    QLineEdit *txtWKXRSSSiteURL;
    QLineEdit *txtWKXRSSImageURL;
    QLineEdit *txtWKXRSSAuthorName;
    QLineEdit *txtWKXRSSAuthorEmail;
    QCheckBox *chkTwitter;
    QGroupBox *fraTwitter;
    QLineEdit *txtTwitterUsername;
    QComboBox *comboTwitterField;
    QLineEdit *txtTwitterPrefix;
    QLineEdit *txtTwitterSuffix;
    QLabel *lblTwitterPrefixLen;
    QLabel *lblTwitterSuffixLen;
    QLabel *lblTwitterCharsAvailableValue;
    std::array<QToolButton *, 2> cmdTwitterInfo;
    controls::uListSettings *ctlSocialMediaOptions;
    // "Bulletins/Dests"
    QGroupBox *fraSendTo;
    QTreeWidget *lvwSendTo;
    QToolButton *cmdAddSendTo;
    QToolButton *cmdEditSendTo;
    QToolButton *cmdDeleteSendTo;
    // "Advanced"
    controls::uListSettings *ctlAdvanced;
    QCheckBox *chkDisplayImages;
    QCheckBox *chkMaxNumberImages;
    QLineEdit *txtImagesMax;
    QCheckBox *chkRestrictImageSize;
    QLineEdit *txtImageWidth;
    QLabel *lblImageWidthDesc;
    QLineEdit *txtImageHeight;
    QLabel *lblImageHeightDesc;
    QLabel *lblImageBackcolour;
    QLabel *picImageBackcolour;
    QPushButton *cmdImageBackcolour;
    QCheckBox *chkEnableEmail;
    QGroupBox *fraEmail;
    QLabel *lblemailserverDesc;
    QLineEdit *txtEmailServer;
    QCheckBox *chkEmailLogin;
    QLabel *lblEmailUserNameDesc;
    QLineEdit *txtEmailUsername;
    QLabel *lblEmailPasswordDesc;
    QLineEdit *txtEmailPassword;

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
    // The field rules.
    void chkEnableEmail_Click();
    void chkEmailLogin_Click();
    void chkDisplayImages_Click();
    void chkMaxNumberImages_Click();
    void chkRestrictImageSize_Click();
    void cmdImageBackcolour_Click();
    void comboWKXUploadType_Change();
    void cmdWKXBrowseDestination_Click();
    void chkPublishAudio_Click();
    void cmdSelectAudioFormat_Click();
    void chkTwitter_Click();
    void txtTwitterPrefix_Change();
    void txtTwitterSuffix_Change();
    void UpdateTweetCharsAvailable();
    void cmdTextNormalFont_Click();
    void cmdTextHighlightFont_Click();
    void cmdWKXFilenameHelp_Click(int index);
    void cmdTwitterInfo_Click();
    // The send-to buttons.
    void cmdAddSendTo_Click();
    void cmdEditSendTo_Click();
    void cmdDeleteSendTo_Click();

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
    QWidget *buildAudioTab();
    QWidget *buildWebTab();
    QWidget *buildAdvancedTab();
    QGroupBox *buildOtherSettingsFrame();
    QGroupBox *buildSendToFrame();
    void prepareFieldRules();
    // Filling and saving the fields of the tabs other than the trees.
    void LoadEmailFields();
    void LoadFields();
    void FillTemplateLists();
    void StoreFields(bool &soundExSwitchedOn);
    void failCheck(int tab, int innerTab, const QString &message, QWidget *focus);
    void RewriteSoundEx();
    void readLiveTreesAgain();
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
    SendToList m_sendTo;
    audiofile::AudioFormat m_publishFormat;
    int32_t m_imageBackColour = 0xFFFFFF;
};

} // namespace newscore::admin
