// The import wizard's set-up when it loads: the columns of its three lists,
// its choice lists and the defaults the audio store's settings give.
#include "frmImportAudio.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace desk {

namespace {

using importwizard::KeyedList;
using importwizard::ListColumn;

constexpr int32_t kMusicCategories = 7;

// The columns after the heading columns of every list.
void addItemColumns(KeyedList &list, int flex, bool useCategories)
{
    const QString cutTag = QStringLiteral("~");
    const ListColumn columns[] = {
        {QStringLiteral("TITLE"), QStringLiteral("Title"), flex, Qt::AlignLeft, {}},
        {QStringLiteral("ARTIST"), QStringLiteral("Artist"), flex, Qt::AlignLeft, {}},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 0, Qt::AlignLeft, {}},
        {QStringLiteral("CUTID"), QStringLiteral("Cut ID"), 0, Qt::AlignLeft, cutTag},
        {QStringLiteral("CUTIDSORT"), QString(), 0, Qt::AlignLeft, {}},
        {QStringLiteral("CONTENTTYPE"), QStringLiteral("Content"), flex, Qt::AlignLeft, {}},
        {QStringLiteral("CATEGORY"), QStringLiteral("Category"), useCategories ? flex : 0, Qt::AlignLeft, {}},
        {QStringLiteral("LENGTH"), QStringLiteral("Length"), 900, Qt::AlignRight, {}},
    };
    for (const ListColumn &column : columns)
        list.AddColumn(column);
}

void setUpColumns(KeyedList &list, const std::vector<ListColumn> &heading, bool useCategories)
{
    std::vector<int> fixed;
    for (const ListColumn &column : heading)
        fixed.push_back(column.widthTwips);
    fixed.push_back(900);
    const int flex = importwizard::FlexibleColumnWidth(frmImportAudio::kListWidthTwips, fixed, useCategories);
    list.ClearColumns();
    for (const ListColumn &column : heading)
        list.AddColumn(column);
    addItemColumns(list, std::max(0, flex), useCategories);
}

void selectByData(QComboBox *combo, int value)
{
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

void frmImportAudio::setUpListsAndDefaults()
{
    const auto settings = storeSettings();
    const bool categories = settings->UseCategories();
    const ListColumn raw{QStringLiteral("RAW"), QString(), 285, Qt::AlignLeft, {}};
    setUpColumns(tracks, {raw, {QStringLiteral("TRACK"), QStringLiteral("#"), 450, Qt::AlignHCenter, {}}}, categories);
    setUpColumns(files, {raw, {QStringLiteral("FILENAME"), QStringLiteral("FileName"), 1700, Qt::AlignLeft, {}}},
                 categories);
    setUpColumns(summary,
                 {{QStringLiteral("SOURCE"), QStringLiteral("Source"), 1000, Qt::AlignLeft, {}},
                  {QStringLiteral("DEST"), QStringLiteral("Dest."), 800, Qt::AlignLeft, {}}},
                 categories);

    comboFilesTitleProcessing->clear();
    comboFilesTitleProcessing->addItems({QStringLiteral("Don't interpret the file's name"),
                                         QStringLiteral("Use embedded information"),
                                         QStringLiteral("\"Line 1\"-\"Line 2\"-\"Line 3\""),
                                         QStringLiteral("\"Line 2\"-\"Line 1\"-\"Line 3\"")});
    comboFilesTitleProcessing->setCurrentIndex(1);
    comboNormalisationMode->clear();
    comboNormalisationMode->addItem(QStringLiteral("Using default normalisation"), -1);
    comboNormalisationMode->addItem(QStringLiteral("Using Peak Normalisation"), 0);
    comboNormalisationMode->addItem(QStringLiteral("Using RMS Normalisation"), 1);
    comboNormalisationMode->setCurrentIndex(0);

    comboCDContentType->clear();
    comboFilesContentType->clear();
    for (int32_t i = 0; i < settings->ContentTypeCount(); ++i) {
        comboCDContentType->addItem(settings->GetContentTypeName(i), i);
        comboFilesContentType->addItem(settings->GetContentTypeName(i), i);
    }
    const int32_t music = settings->GetContentTypeNumber(QStringLiteral("Music"), 0);
    selectByData(comboCDContentType, music);
    selectByData(comboFilesContentType, music);

    comboCDCategory->clear();
    comboFilesCategory->clear();
    if (categories) {
        // An index without a category answers an empty name and is left out;
        // the entries keep their own category numbers.
        for (int32_t i = 0; i <= settings->GetCategoryCount(kMusicCategories); ++i) {
            const QString name = settings->GetCategoryName(kMusicCategories, i);
            if (name.isEmpty())
                continue;
            comboCDCategory->addItem(name, i);
            comboFilesCategory->addItem(name, i);
        }
        selectByData(comboCDCategory, settings->GetDefaultCategory(kMusicCategories));
        selectByData(comboFilesCategory, settings->GetDefaultCategory(kMusicCategories));
    }
    for (QWidget *control : std::initializer_list<QWidget *>{lblCDGenreDesc, comboCDCategory, chkFilesGenre,
                                                             comboFilesCategory})
        control->setVisible(categories);

    optAssignHDRefs->setChecked(true);
    // A proposal only: the summary takes the carts it gives out.
    txtInitialHDRef->setText(m_store->FindNextEmptyCart(QString()));
    optAudioFormatDefault->setChecked(true);
    optAudioFormatDefault_Click();
    comboCDTitleOrder->setCurrentIndex(0);

    const bool rms = settings->NormaliseRMS() != 0;
    lblNormaliseDesc->setText(QStringLiteral("Percentage to ") + (rms ? QStringLiteral("RMS") : QStringLiteral("Peak")) +
                              QStringLiteral(" Normalise to: "));
    const int32_t level = settings->NormaliseLevel();
    txtNormalise->setText(level != 0 ? QString::number(level) : (rms ? QStringLiteral("20") : QStringLiteral("63")));
    const bool locked = settings->NormaliseOnImport() && settings->NormaliseLocked();
    chkNormalise->setChecked(settings->NormaliseOnImport());
    chkNormalise->setEnabled(!locked);
    chkNormalise_Click();

    chkCDAutoTop->setChecked(settings->AutoTopDefault());
    chkAutoExtro->setChecked(settings->ForceAutoExtro());
    chkAutoExtro->setEnabled(!settings->ForceAutoExtro());
    chkFileAutoTop->setChecked(false);
    chkFileAutoCrop->setChecked(false);
    cmdCDQueryCDDB->setVisible(settings->CDDBEnabled());
}

} // namespace desk
