/*
 * Builds and runs a modal editor for one directory entry and copies the result back only after OK.
 * DisplayCategory fills the widgets, blocks in exec and goes on once a handler hides the window;
 * m_cancelled, not the result of exec, then decides whether the entry is written. The rows of
 * comboIcons and the keys in m_iconKeys share one index, so Form_Load and selectIcon extend both
 * together. The chosen colour lives in m_colour, and the swatch only paints it.
 */
#include "frmCategoryDetails.h"

#include "IconCopies.h"

#include "newscore/database/NewsSchema.h"

#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "vb/VbMath.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace newscore::admin {

namespace {
// Hours offered when auto-delete is first ticked.
constexpr int32_t kOfferedKillHours = 240;
// Twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, so a button is 81 by 25
// pixels.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

QString engineTitle()
{
    return ql::globalUtility().ApplicationTitle();
}
} // namespace

// Creates the widgets before Form_Load runs, because that fills comboIcons. The entry is not known
// yet, so both option panels are built and DisplayCategory shows one of them.
frmCategoryDetails::frmCategoryDetails(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCategoryDetails"));
    setWindowTitle(tr("Category Details"));
    const auto place = ql::placeInTwips;
    // Hands back a plain QWidget pointer, so its result can be assigned only to QWidget members;
    // the other widgets are created first and named in a second statement.
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    tbsDetails = new QTabWidget(this);
    named(tbsDetails, "tbsDetails");
    place(tbsDetails, 120, 120, 5280, 3300);
    auto *page = new QWidget;
    tbsDetails->addTab(page, tr("Details:"));

    picName = named(new QWidget(page), "picName");
    place(picName, 120, 120, 4920, 1440);
    lblName = new QLabel(tr("Name:"), picName);
    place(lblName, 0, 45, 900, 255);
    txtName = new QLineEdit(picName);
    named(txtName, "txtName");
    place(txtName, 960, 0, 3900, 330);
    lblColour = new QLabel(tr("Colour:"), picName);
    place(lblColour, 0, 540, 900, 255);
    shpColour = new QFrame(picName);
    named(shpColour, "shpColour");
    shpColour->setFrameShape(QFrame::Box);
    shpColour->setAutoFillBackground(true);
    place(shpColour, 960, 480, 615, 375);
    cmdColour = new QPushButton(tr("Colour"), picName);
    named(cmdColour, "cmdColour");
    // Push buttons in a dialog are auto-default unless told otherwise. With that off, Enter still
    // means OK while this button has the focus.
    cmdColour->setAutoDefault(false);
    place(cmdColour, 1680, 480, kButtonWidth, kButtonHeight);
    lblIcon = new QLabel(tr("Icon:"), picName);
    place(lblIcon, 0, 1065, 900, 255);
    comboIcons = new ql::uComboImageBox(picName);
    named(comboIcons, "comboIcons");
    place(comboIcons, 960, 1005, 3900, 375);

    lblOptions = new QLabel(tr("Options:"), page);
    place(lblOptions, 120, 1740, 1500, 255);

    picNormalOptions = named(new QWidget(page), "picNormalOptions");
    place(picNormalOptions, 240, 2040, 4800, 780);
    chkKill = new QCheckBox(tr("Auto-Delete after:"), picNormalOptions);
    named(chkKill, "chkKill");
    place(chkKill, 0, 0, 2040, 330);
    txtKillHours = new QLineEdit(picNormalOptions);
    named(txtKillHours, "txtKillHours");
    place(txtKillHours, 2100, 0, 780, 330);
    lblHours = new QLabel(tr("hours"), picNormalOptions);
    place(lblHours, 2970, 45, 900, 255);
    chkSortByTitle = new QCheckBox(tr("Always sort by Title, and show all items."), picNormalOptions);
    named(chkSortByTitle, "chkSortByTitle");
    place(chkSortByTitle, 0, 420, 4800, 330);

    picDestinationOptions = named(new QWidget(page), "picDestinationOptions");
    // The same rectangle as picNormalOptions: the two panels lie on top of each other, so just one
    // may be visible.
    place(picDestinationOptions, 240, 2040, 4800, 780);
    chkDestinationDefault = new QCheckBox(tr("Send to this Destination by default"), picDestinationOptions);
    named(chkDestinationDefault, "chkDestinationDefault");
    place(chkDestinationDefault, 0, 0, 4800, 330);

    cmdOK = new QPushButton(tr("OK"), this);
    named(cmdOK, "cmdOK");
    cmdOK->setDefault(true);
    place(cmdOK, 2850, 3540, kButtonWidth, kButtonHeight);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    named(cmdCancel, "cmdCancel");
    cmdCancel->setAutoDefault(false);
    place(cmdCancel, 4185, 3540, kButtonWidth, kButtonHeight);
    // The width is the tab's 120 + 5280 and a right margin of 120; Cancel ends at 4185 + 1215 =
    // 5400, level with the tab's right edge.
    setFixedSize(ql::twips(this, 5520), ql::twips(this, 4080));

    connect(cmdOK, &QPushButton::clicked, this, &frmCategoryDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCategoryDetails::cmdCancel_Click);
    connect(cmdColour, &QPushButton::clicked, this, &frmCategoryDetails::cmdColour_Click);
    // The clicked signal does not fire for setChecked, so code that sets the box must call
    // chkKill_Click itself.
    connect(chkKill, &QCheckBox::clicked, this, &frmCategoryDetails::chkKill_Click);
    txtName->installEventFilter(this);
    txtKillHours->installEventFilter(this);

    Form_Load();
}

void frmCategoryDetails::Form_Load()
{
    comboIcons->Clear();
    m_iconKeys.clear();
    // Index 0 pairs "(None)" with an empty key; an entry without an icon is matched to it by
    // selectIcon.
    comboIcons->AddItem(tr("(None)"), 0);
    m_iconKeys << QString();
    CopyStockIcons(imgListIcons);
    comboIcons->setImageList(&imgListIcons);
    // The image list counts from 1. The size of m_iconKeys before the append is the new row's
    // index, so the first icon gets 1, after "(None)" at 0.
    for (int index = 1; index <= imgListIcons.Count(); ++index) {
        const QString key = imgListIcons.KeyAt(index);
        comboIcons->AddItem(key, int(m_iconKeys.size()), key);
        m_iconKeys << key;
    }
}

// Selects the row whose key matches, ignoring case. An empty key finds "(None)" at index 0 and
// never reaches the fallback.
void frmCategoryDetails::selectIcon(const QString &key)
{
    for (int index = 0; index < m_iconKeys.size(); ++index)
        if (m_iconKeys[index].compare(key, Qt::CaseInsensitive) == 0) {
            comboIcons->setCurrentIndex(index);
            return;
        }
    // A key no icon carries (an icon of another version, or typed into the
    // table) stays the entry's own, so OK keeps it; "(None)" still clears it.
    comboIcons->AddItem(key, int(m_iconKeys.size()), QImage());
    m_iconKeys << key;
    comboIcons->setCurrentIndex(int(m_iconKeys.size()) - 1);
}

// With no current row the index is -1, and the answer is an empty key, as for "(None)".
QString frmCategoryDetails::ChosenIconKey() const
{
    const int index = comboIcons->currentIndex();
    return index >= 0 && index < m_iconKeys.size() ? m_iconKeys[index] : QString();
}

void frmCategoryDetails::setSwatchColour(int32_t colour)
{
    m_colour = colour;
    QPalette palette = shpColour->palette();
    palette.setColor(QPalette::Window, ql::oleColourToQColor(colour));
    shpColour->setPalette(palette);
}

// Fills the widgets, waits for the person and writes the fields back in one go, so each early
// return leaves the entry as it was.
bool frmCategoryDetails::DisplayCategory(const directory::DirectoryTree::Ptr &entry, QWidget *owner,
                                         bool destinationMode)
{
    if (!entry)
        return false;
    txtName->setText(entry->Description());
    setSwatchColour(entry->BackColour());
    selectIcon(entry->IconReference());
    picDestinationOptions->setVisible(destinationMode);
    picNormalOptions->setVisible(!destinationMode);
    if (destinationMode) {
        // UserLong has two readings: a destination is ticked for any value but 0, a category only
        // for exactly 1. Saving writes 0 or 1, so a category holding 2 shows unticked and becomes
        // 0 on OK.
        chkDestinationDefault->setChecked(entry->UserLong() != 0);
    } else {
        // Below 1 means no auto-delete. The offered hours are still put in the disabled box, ready
        // for when the person ticks it.
        if (entry->KillHours() < 1) {
            chkKill->setChecked(false);
            txtKillHours->setText(QString::number(kOfferedKillHours));
        } else {
            txtKillHours->setText(QString::number(entry->KillHours()));
            chkKill->setChecked(true);
        }
        chkKill_Click();
        chkSortByTitle->setChecked(entry->UserLong() == 1);
    }

    m_cancelled = false;
    // setParent without flags would turn the dialog into a child widget inside the owner; passing
    // the current flags keeps it a window.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    setModal(true);
    ql::centreWindow(this, true);
    txtName->setFocus();
    // Returns when cmdOK_Click or cmdCancel_Click hides the dialog, since hiding it ends the modal
    // loop.
    exec();
    hide();
    if (m_cancelled)
        return false;

    entry->setDescription(txtName->text().left(schema::kTextSize));
    entry->setBackColour(m_colour);
    entry->setIconReference(ChosenIconKey());
    if (destinationMode) {
        entry->setUserLong(chkDestinationDefault->isChecked() ? 1 : 0);
    } else {
        // An unticked box is stored as 0 whatever the disabled field still shows, and 0 reads back
        // as unticked.
        entry->setKillHours(chkKill->isChecked() ? ql::vbRoundToInt(ql::vbVal(txtKillHours->text())) : 0);
        entry->setUserLong(chkSortByTitle->isChecked() ? 1 : 0);
    }
    return true;
}

// Each failed check focuses its field and returns without hiding, so the modal loop goes on and
// the input is kept.
void frmCategoryDetails::cmdOK_Click()
{
    // Trimming is for this test only: a name of spaces is refused, but " Sport" is stored with its
    // leading space.
    if (txtName->text().trimmed().isEmpty()) {
        txtName->setFocus();
        services::msgBox(tr("You must enter a name for this Category."), services::vbExclamation, engineTitle());
        return;
    }
    if (chkKill->isChecked() && ql::vbVal(txtKillHours->text()) == 0) {
        txtKillHours->setFocus();
        services::msgBox(tr("You must enter the number of hours after which stories in this category should be "
                            "deleted."),
                         services::vbExclamation, engineTitle());
        return;
    }
    m_cancelled = false;
    hide();
}

void frmCategoryDetails::cmdCancel_Click()
{
    m_cancelled = true;
    hide();
}

// Changes the swatch and m_colour only; the entry gets the colour after OK. No choice, or an
// invalid colour, leaves both alone.
void frmCategoryDetails::cmdColour_Click()
{
    const std::optional<QColor> chosen =
        services::interaction().chooseColour(tr("Colour"), ql::oleColourToQColor(m_colour));
    if (chosen && chosen->isValid())
        setSwatchColour(ql::qColorToOleColour(*chosen));
}

void frmCategoryDetails::chkKill_Click()
{
    txtKillHours->setEnabled(chkKill->isChecked());
}

bool frmCategoryDetails::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == txtName || watched == txtKillHours) && event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QWidget *>(watched);
        // Queued so that it runs after the mouse press that gave the focus; that press places the
        // cursor and would undo a selection made now.
        QMetaObject::invokeMethod(
            this, [box] { ql::userInterfaceUtility().SelectAllText(box); }, Qt::QueuedConnection);
    }
    if (watched == txtKillHours && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Backspace and the arrow keys carry no printable text, so they pass through to the box.
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            ql::globalUtility().FilterKeyAscii(typed.at(0).unicode(), ql::ccDigit) == 0)
            return true; // not a digit: the key is dropped
    }
    return QDialog::eventFilter(watched, event);
}

// The close is refused and turned into Cancel, which hides the window and so ends exec in
// DisplayCategory.
void frmCategoryDetails::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cmdCancel_Click();
}

// Escape arrives here. The inherited version would hide the dialog with m_cancelled still false,
// and DisplayCategory would then write the entry.
void frmCategoryDetails::reject()
{
    cmdCancel_Click();
}

} // namespace newscore::admin
