// The content type, category and end type of the open cart, and the
// copyright code that follows the content type.
#include "frmVelourEdit.h"

#include "VelourEditCategoryList.h"

#include "dispatch/DispatcherState.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "widgets/ui/UserInterfaceUtility.h"
#include "vb/OleColour.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

namespace desk {

namespace {

// Keeps the content type, category and end type lists in step with the open item. A chosen content
// type is written to the item, and the words in its name then decide whether the category list is
// filled from the audio settings, filled from the news database or greyed. The category list is
// emptied and filled with its signals blocked, and the choice is made with them on, so that its
// handling runs. While bLoadingInfo is set the lists are still arranged, but the handlers write
// nothing to the item.
constexpr int32_t kMusicCategories = 7;
constexpr int32_t kWindowBackground = int32_t(0x80000005);
constexpr int32_t kButtonFace = int32_t(0x8000000F);

int indexOfItemData(const QComboBox *combo, int value)
{
    return ql::userInterfaceUtility().FindItemData(combo, value);
}

// Selects an entry as a user's choice does: its handling runs even when the
// entry was already the chosen one. -1 leaves no entry chosen.
void selectEntry(QComboBox *combo, int index)
{
    // Qt sends no signal when the index is set to its present value, so it is sent by hand here.
    // With -1 already chosen nothing is sent.
    if (combo->currentIndex() == index) {
        if (index >= 0)
            emit combo->currentIndexChanged(index);
        return;
    }
    combo->setCurrentIndex(index);
}

void setListColour(QComboBox *combo, int32_t oleColour)
{
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, ql::oleColourToQColor(oleColour));
    palette.setColor(QPalette::Button, ql::oleColourToQColor(oleColour));
    combo->setPalette(palette);
}

std::shared_ptr<audiostore::DarirarerSettings> wallSettings()
{
    const auto &store = programObjects().DuzoRazAudio;
    return store ? store->DarirarerSettings() : nullptr;
}

} // namespace

void frmVelourEdit::FillCategoryList()
{
    {
        const QSignalBlocker quiet(comboCategory);
        comboCategory->clear();
        const auto wall = wallSettings();
        if (!wall)
            return;
        for (int32_t i = 0; i < wall->CategoryCount(kMusicCategories); ++i) {
            const QString name = wall->CategoryName(kMusicCategories, i);
            // Unnamed categories are skipped but the others keep their number: the names "A", ""
            // and "C" give rows 0 and 1 with item data 0 and 2. Entries must therefore be found by
            // their data, not by row.
            if (!name.isEmpty())
                comboCategory->addItem(name, int(i));
        }
        // Qt chooses the first entry added to an empty list by itself; undoing that makes the
        // selection below a real change.
        comboCategory->setCurrentIndex(-1);
    }
    // Done after the blocker has gone, so the list's handling runs. Where categories are in use
    // and nothing is being loaded, that puts the default category on the item.
    if (const auto wall = wallSettings())
        selectEntry(comboCategory, indexOfItemData(comboCategory, wall->DefaultCategory(kMusicCategories)));
}

void frmVelourEdit::SetCopyrightCodeFromCategory()
{
    if (!mclsAudioInformation || bLoadingInfo)
        return;
    // The lookup uses the item's content type number, so the item must have its new number before
    // this is called. A number with no matching code leaves the present choice alone.
    const int index = indexOfItemData(listCopyrightCode, mclsAudioInformation->ContentType());
    if (index >= 0)
        selectEntry(listCopyrightCode, index);
}

void frmVelourEdit::comboContentType_Click()
{
    if (comboContentType->currentIndex() < 0 || !mclsAudioInformation)
        return;
    auto &item = *mclsAudioInformation;
    // ClearDetails builds each entry as the name, 1000 spaces, a "|" and a match text; the part
    // before the bar, trimmed, is the bare name.
    const QString name = comboContentType->currentText().section(QLatin1Char('|'), 0, 0).trimmed();
    if (!bLoadingInfo) {
        SetTextEdited();
        // The number first: the item empties the name when its number changes.
        item.setContentTypeNumber(comboContentType->currentData().toInt());
        item.setContentTypeName(name);
        if (!chkCopyrightCode->isChecked())
            SetCopyrightCodeFromCategory();
    }
    const auto enableCategories = [this](bool enable) {
        lblCategoryDesc->setEnabled(enable);
        comboCategory->setEnabled(enable);
        setListColour(comboCategory, enable ? kWindowBackground : kButtonFace);
    };
    // Upper and lower case are alike here, and Music wins when a name holds both words.
    if (name.contains(QLatin1String("Music"), Qt::CaseInsensitive)) {
        FillCategoryList();
        // The number is read after the refill. Outside loading the default may by then have
        // replaced it; during loading the item still has its own, which is chosen here.
        selectEntry(comboCategory, indexOfItemData(comboCategory, item.CategoryNumber()));
        enableCategories(true);
    } else if (name.contains(QLatin1String("News"), Qt::CaseInsensitive)) {
        {
            const QSignalBlocker quiet(comboCategory);
            comboCategory->clear();
        }
        if (const auto &news = newsProgram().NewsDB) {
            {
                const QSignalBlocker quiet(comboCategory);
                AddTreeToList(news->AudioCategories(), comboCategory);
                comboCategory->setCurrentIndex(-1);
            }
            // Zero counts as no category and is given the default, but not during loading, so that
            // showing an item does not change it.
            if (item.CategoryNumber() == 0 && !bLoadingInfo)
                item.setCategoryNumber(Desk4_FN::audioDefaultCategory());
            selectEntry(comboCategory, indexOfItemData(comboCategory, item.CategoryNumber()));
        }
        selectEntry(comboCategory, indexOfItemData(comboCategory, item.CategoryNumber()));
        enableCategories(true);
    } else {
        enableCategories(false);
    }
}

void frmVelourEdit::comboCategory_Click()
{
    const auto wall = wallSettings();
    if (!wall || !wall->UseCategories() || comboCategory->currentIndex() < 0 || !mclsAudioInformation)
        return;
    const QString text = comboCategory->currentText();
    // With names joined by "|", the category's own is the second.
    const QString name = (text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 1, 1) : text).trimmed();
    // A choice made during loading only shows what the item already holds, so it must not mark the
    // cart as edited.
    if (bLoadingInfo)
        return;
    SetTextEdited();
    mclsAudioInformation->setCategoryNumber(comboCategory->currentData().toInt());
    mclsAudioInformation->setCategoryName(name);
}

void frmVelourEdit::imgComboEndType_Click()
{
    if (bLoadingInfo || imgComboEndType->currentIndex() < 0 || !mclsAudioInformation)
        return;
    // The entry's data is text with one character before the number: "x3" gives 3, and anything
    // that is no number after that character gives 0.
    mclsAudioInformation->setEndType(imgComboEndType->currentData().toString().mid(1).toInt());
    SetTextEdited();
}

void frmVelourEdit::SetContentType(int16_t ContentType, int16_t Category)
{
    const int index = indexOfItemData(comboContentType, ContentType);
    if (index < 0)
        return;
    // The content type goes first because its handling refills the category list; a category row
    // looked up earlier could belong to the old entries.
    selectEntry(comboContentType, index);
    const int category = indexOfItemData(comboCategory, Category);
    if (category >= 0)
        selectEntry(comboCategory, category);
}

} // namespace desk
