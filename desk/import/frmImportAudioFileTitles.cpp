// The titles of the file list's rows and the file page's controls that
// steer them: the title-processing choice, the two separators, and the
// content-type and category overrides with the category list they refill.
#include "frmImportAudio.h"

#include "ImportFileRow.h"
#include "ImportTitles.h"

#include "dispatch/DispatcherState.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/CategoryTreeList.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiostore/DarirarerSettings.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace desk {

namespace {

constexpr int32_t kMusicCategories = 7;

} // namespace

void frmImportAudio::connectFilePage()
{
    connect(comboFilesTitleProcessing, &QComboBox::activated, this,
            [this] { comboFilesTitleProcessing_Click(); });
    for (QComboBox *box : comboFileNameSeparator)
        connect(box, &QComboBox::editTextChanged, this, [this] { comboFileNameSeparator_Change(); });
    connect(chkFilesContentType, &QCheckBox::clicked, this, [this] { chkFilesContentType_Click(); });
    connect(chkFilesGenre, &QCheckBox::clicked, this, [this] { chkFilesGenre_Click(); });
    connect(comboFilesContentType, &QComboBox::activated, this, [this] { comboFilesContentType_Click(); });
    connect(comboFilesCategory, &QComboBox::activated, this, [this] { comboFilesCategory_Click(); });
    lvwFiles->header()->setSectionsClickable(true);
    connect(lvwFiles->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvwFiles_ColumnClick(column); });
}

void frmImportAudio::InterpretFileTitles(QTreeWidgetItem *Item)
{
    ++TitleInterpretations;
    const auto settings = storeSettings();
    const int choice = comboFilesTitleProcessing->currentIndex();
    const QString separator1 = comboFileNameSeparator[0]->currentText();
    const QString separator2 = comboFileNameSeparator[1]->currentText();
    const int cutIdColumn = files.ColumnIndex(QStringLiteral("CUTID"));
    const auto interpret = [&](QTreeWidgetItem *row) {
        const QString record = row->text(0);
        const QString name = QFileInfo(importwizard::RecordValue(record, QStringLiteral("FileName"))).completeBaseName();
        if (name.isEmpty())
            return;
        const importwizard::TitleLines lines = importwizard::InterpretTitle(choice, separator1, separator2, name, record);
        if (!lines.Title.isEmpty()) {
            files.setSubItem(row, QStringLiteral("TITLE"), lines.Title);
            files.setSubItem(row, QStringLiteral("ARTIST"), lines.Artist);
            files.setSubItem(row, QStringLiteral("DESC"), lines.Description);
        }
        const QString cutId = importwizard::RecordValue(record, QStringLiteral("ItemCutID"));
        files.setSubItem(row, QStringLiteral("CUTID"), cutId);
        files.setSubItem(row, QStringLiteral("CUTIDSORT"), importwizard::CutIdSortKey(cutId));
        if (!cutId.isEmpty() && cutIdColumn >= 0 && lvwFiles->header()->sectionSize(cutIdColumn) == 0)
            lvwFiles->header()->resizeSection(cutIdColumn, ql::twips(lvwFiles, 700));

        QString content;
        if (chkFilesContentType->isChecked()) {
            content = comboFilesContentType->currentText();
        } else if (const QString named = importwizard::RecordValue(record, QStringLiteral("ItemContentType"));
                   !named.isEmpty() && settings) {
            if (const int32_t number = settings->GetContentTypeNumber(named, -1); number >= 0)
                content = settings->GetContentTypeName(number);
        }
        files.setSubItem(row, QStringLiteral("CONTENTTYPE"), content);

        QString category;
        if (settings && settings->UseCategories()) {
            if (chkFilesGenre->isChecked() && chkFilesGenre->isEnabled()) {
                category = comboFilesCategory->currentText();
            } else if (const QString genre = importwizard::RecordValue(record, QStringLiteral("ItemGenre"));
                       content.contains(QLatin1String("Music"), Qt::CaseInsensitive) && !genre.isEmpty()) {
                if (const int32_t number = settings->GetCategoryNumber(kMusicCategories, genre, -1); number >= 0)
                    category = settings->GetCategoryName(kMusicCategories, number);
            }
        }
        files.setSubItem(row, QStringLiteral("CATEGORY"), category);
    };
    {
        // One recount at the end, not one for every cell written.
        const QSignalBlocker quiet(lvwFiles);
        if (Item) {
            interpret(Item);
        } else {
            for (int i = 0; i < files.RowCount(); ++i)
                interpret(files.Row(i));
        }
    }
    lvwFiles->viewport()->update();
    lvwFiles_ItemClick(lvwFiles->currentItem());
}

void frmImportAudio::comboFilesTitleProcessing_Click()
{
    const int choice = comboFilesTitleProcessing->currentIndex();
    const bool split = choice == importwizard::tpTitleArtist || choice == importwizard::tpArtistTitle;
    for (QWidget *control : std::initializer_list<QWidget *>{comboFileNameSeparator[0], comboFileNameSeparator[1],
                                                             lblFileNameSeparatorsDesc, lblFileNameSeparatorOrDesc})
        control->setEnabled(split);
    InterpretFileTitles();
}

void frmImportAudio::comboFileNameSeparator_Change() { InterpretFileTitles(); }

void frmImportAudio::chkFilesContentType_Click()
{
    comboFilesContentType->setEnabled(chkFilesContentType->isChecked());
    comboFilesContentType_Click();
}

void frmImportAudio::chkFilesGenre_Click() { chkFilesContentType_Click(); }

void frmImportAudio::comboFilesContentType_Click()
{
    refillFilesCategories();
    InterpretFileTitles();
}

void frmImportAudio::comboFilesCategory_Click() { InterpretFileTitles(); }

void frmImportAudio::refillFilesCategories()
{
    QString content = comboFilesContentType->currentText();
    if (const qsizetype bar = content.indexOf(QLatin1Char('|')); bar >= 0)
        content = content.left(bar).trimmed();
    auto *list = static_cast<ql::uComboImageBox *>(comboFilesCategory);
    const QSignalBlocker quiet(list);
    bool enabled = false;
    if (chkFilesContentType->isChecked() && content.contains(QLatin1String("Music"), Qt::CaseInsensitive)) {
        list->Clear();
        if (const auto settings = storeSettings()) {
            for (int32_t i = 0; i <= settings->GetCategoryCount(kMusicCategories); ++i)
                if (const QString name = settings->GetCategoryName(kMusicCategories, i); !name.isEmpty())
                    list->AddItem(name, i);
            if (list->count() > 0)
                list->SelectItemNumber(settings->GetDefaultCategory(kMusicCategories));
        }
        enabled = true;
    } else if (content.contains(QLatin1String("News"), Qt::CaseInsensitive)) {
        list->Clear();
        const auto &db = newsProgram().NewsDB;
        if (db && db->ADOConnection())
            ql::AddCategoryTreeToList(list, QStringLiteral("acat"), db->AudioCategories(), 0);
        if (loggedOnUser())
            list->SelectItemNumber(Desk4_FN::audioDefaultCategory());
        else if (list->count() > 0)
            list->setCurrentIndex(0);
        enabled = true;
    }
    chkFilesGenre->setEnabled(enabled);
    list->setEnabled(enabled && chkFilesGenre->isChecked());
}

} // namespace desk
