// The time-stretch frame: the user's presets, their list and buttons, and
// the caution shown when keeping the pitch over a large change of length.
#include "frmVelourEditTransform.h"

#include "VelourEditFields.h"

#include "run/ProgramObjects.h"
#include "services/Interaction.h"
#include "vb/OleColour.h"
#include "widgets/windows/GoodInputBox.h"

#include "directory/DirectoryUser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace desk {

namespace {

// The high bit marks this as an OLE system colour index, not an RGB value, so it has to go through
// oleColourToQColor before use. The cast is needed because the literal is too large for a signed
// 32-bit integer.
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);

// Where the item of that title belongs in a list kept in alphabetical order
// without regard to case: after every item that does not sort above it.
int sortedRow(const QListWidget *list, const QString &title)
{
    // With "Long" and "Short" listed, adding "long" passes "Long" (equal), stops at "Short" and
    // gives row 1, so a duplicate title lands after the one already there. An empty list gives row
    // 0.
    int row = 0;
    while (row < list->count() && list->item(row)->text().compare(title, Qt::CaseInsensitive) <= 0)
        ++row;
    return row;
}

// The item carries its index in mStretchPresets as user data, because the alphabetical rows do not
// follow the order of the vector.
void addPresetItem(QListWidget *list, const QString &title, int index)
{
    auto *item = new QListWidgetItem(title);
    item->setData(Qt::UserRole, index);
    // The row is worked out before the item joins the list, and from here the list owns the item.
    list->insertItem(sortedRow(list, title), item);
}

} // namespace

// The built-in text stays in force when nobody is logged on.
void frmVelourEditTransform::LoadStretchPresets()
{
    QString text = QString::fromLatin1(kDefaultStretchPresets);
    if (const auto user = loggedOnUser())
        text = user->Preferences().GetValue(QString::fromLatin1(kStretchPresetsSetting), text).toString();
    mStretchPresets = readStretchPresets(text);
    fillPresetList();
}

void frmVelourEditTransform::fillPresetList()
{
    listStretchPresets->clear();
    // Entry 0 is never listed, and the click and delete handlers refuse index 0 to match. With
    // three entries the list shows 1 and 2.
    for (std::size_t i = 1; i < mStretchPresets.size(); ++i)
        addPresetItem(listStretchPresets, mStretchPresets[i].Title, int(i));
    listStretchPresets->setCurrentItem(nullptr);
    listStretchPresets->clearSelection();
    // Called directly so that the delete button is switched off. With nothing selected it returns
    // before touching the length or the pitch box.
    listStretchPresets_Click();
}

void frmVelourEditTransform::saveStretchPresets()
{
    // Without a user nothing is kept.
    if (const auto user = loggedOnUser())
        user->Preferences().SetValue(QString::fromLatin1(kStretchPresetsSetting),
                                     stretchPresetsText(mStretchPresets), QString());
}

void frmVelourEditTransform::listStretchPresets_Click()
{
    const QList<QListWidgetItem *> selected = listStretchPresets->selectedItems();
    cmdStretchDeletePreset->setEnabled(!selected.isEmpty());
    if (selected.isEmpty())
        return;
    // This is the index in the vector, not the row. Missing data would read as 0, which the range
    // check turns away.
    const std::size_t index = selected.first()->data(Qt::UserRole).toUInt();
    if (index < 1 || index >= mStretchPresets.size())
        return;
    const StretchPreset &preset = mStretchPresets[index];
    box(QStringLiteral("txtStretchNewLength"))->setText(decimalText(preset.Seconds));
    chkTimeStretchPreservePitch->setChecked(preset.PreservePitch);
}

void frmVelourEditTransform::cmdStretchAddPreset_Click()
{
    const double seconds = numericValue(box(QStringLiteral("txtStretchNewLength"))->text());
    // Written as a negated test so that NaN is refused along with zero and negative lengths.
    if (!(seconds > 0)) {
        services::msgBox(QStringLiteral("You must enter a length to add a Preset"), services::vbAbortRetryIgnore,
                         services::applicationTitle());
        return;
    }
    QString title;
    // A true result ends the method with nothing added; otherwise title holds the answer.
    if (ql::GoodInputBox(QStringLiteral("What do you want to call this Preset?"),
                         QStringLiteral("Add Time Stretch Preset"), QString(), 0, title, this, QString(), true,
                         ql::kButtonFaceColour, windowIcon()))
        return;
    if (title.contains(QLatin1Char(',')) || title.contains(QLatin1Char('|'))) {
        services::msgBox(QStringLiteral("You cannot use commas or pipe ('|') characters in Preset's Titles"),
                         services::vbExclamation | services::vbOKOnly, services::applicationTitle());
        return;
    }
    // Trimmed before the empty test, so a title of spaces alone adds nothing.
    title = title.trimmed();
    if (title.isEmpty())
        return;
    StretchPreset preset;
    preset.Title = title;
    preset.Seconds = static_cast<float>(seconds);
    preset.PreservePitch = chkTimeStretchPreservePitch->isChecked();
    mStretchPresets.push_back(preset);
    // The preset must already be in the vector, since its index is taken from the new size: adding
    // to three entries makes the size 4 and the index 3.
    addPresetItem(listStretchPresets, title, int(mStretchPresets.size() - 1));
    saveStretchPresets();
}

void frmVelourEditTransform::cmdStretchDeletePreset_Click()
{
    const QList<QListWidgetItem *> selected = listStretchPresets->selectedItems();
    if (selected.isEmpty())
        return;
    const std::size_t index = selected.first()->data(Qt::UserRole).toUInt();
    if (index < 1 || index >= mStretchPresets.size())
        return;
    // Erasing moves the later presets down by one while their items still hold the old indexes:
    // after entry 2 goes, old entry 3 is at 2. The list is therefore rebuilt rather than losing
    // just one row.
    mStretchPresets.erase(mStretchPresets.begin() + std::ptrdiff_t(index));
    fillPresetList();
    saveStretchPresets();
}

QColor frmVelourEditTransform::cautionColour() const
{
    return lblTimeStretchCaution->palette().color(QPalette::WindowText);
}

void frmVelourEditTransform::setCautionColour(const QColor &colour)
{
    // An equal colour is skipped only once the label has a palette of its own. Until then the
    // colour is merely inherited and could change with the parent's palette, so it is set even
    // when it matches.
    if (cautionColour() == colour && lblTimeStretchCaution->testAttribute(Qt::WA_SetPalette))
        return;
    QPalette palette = lblTimeStretchCaution->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblTimeStretchCaution->setPalette(palette);
}

void frmVelourEditTransform::chkTimeStretchPreservePitch_Click()
{
    QColor colour = ql::oleColourToQColor(kButtonText);
    if (chkTimeStretchPreservePitch->isChecked()) {
        const double current = numericValue(lblStretchCurrentLength->text());
        const double wanted = numericValue(box(QStringLiteral("txtStretchNewLength"))->text());
        // Up to five per cent either way keeps the normal colour. For a current length of 100, a
        // wanted length of 94 or 106 turns the caution red and 100 does not.
        if (wanted < 0.95 * current || wanted > 1.05 * current)
            colour = QColor(255, 0, 0);
    }
    setCautionColour(colour);
}

} // namespace desk
