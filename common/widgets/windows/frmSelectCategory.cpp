/*
 * Asks for a category out of a tree and, on request, a title for the item, in one modal dialog
 * that can be used again and again. SelectCategory does the whole round: it loads icons and
 * entries, lays out the window, runs it and copies the answer to the caller's variables. The
 * button handlers only set m_cancelled and hide the window, which ends exec; SelectCategory then
 * reads the controls, so they must keep their contents until it has done so.
 */
#include "frmSelectCategory.h"

#include "CategoryTreeList.h"
#include "MainWindowServices.h"
#include "WindowPlacement.h"
#include "services/Interaction.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace ql {

namespace {
// Design placements in twips.
constexpr int kPartLeft = 120;
constexpr int kPartTop = 120;
constexpr int kPartWidth = 5400;
constexpr int kPartHeight = 540;
constexpr int kLabelWidth = 1800;
constexpr int kFieldLeft = 2040;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
} // namespace

frmSelectCategory::frmSelectCategory(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Select Category"));
    const auto place = placeInTwips;
    // Both frames start at the same place; SelectCategory moves the category frame below the title
    // frame when a title is asked for.
    const auto part = [&](const char *name) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QLatin1String(name));
        place(frame, kPartLeft, kPartTop, kPartWidth, kPartHeight);
        return frame;
    };
    fraItemTitle = part("fraItemTitle");
    lblItemTitleDesc = new QLabel(tr("Item Title:"), fraItemTitle);
    lblItemTitleDesc->setObjectName("lblItemTitleDesc");
    place(lblItemTitleDesc, 0, 0, kLabelWidth, kPartHeight);
    txtItemTitle = new QLineEdit(fraItemTitle);
    txtItemTitle->setObjectName("txtItemTitle");
    fraCategory = part("fraCategory");
    lblCategoryDesc = new QLabel(tr("Select Category:"), fraCategory);
    lblCategoryDesc->setObjectName("lblCategoryDesc");
    place(lblCategoryDesc, 0, 0, kLabelWidth, kPartHeight);
    comboCategory = new uComboImageBox(fraCategory);
    comboCategory->setObjectName("comboCategory");
    // Each field keeps its natural height and is centred in its frame, since that height depends
    // on the style and font.
    for (QWidget *field : {static_cast<QWidget *>(txtItemTitle), static_cast<QWidget *>(comboCategory)}) {
        const int height = field->sizeHint().height();
        field->setGeometry(twips(this, kFieldLeft), (twips(this, kPartHeight) - height) / 2,
                           twips(this, kPartWidth - kFieldLeft), height);
    }
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    // Otherwise Cancel would become the default button on taking the focus, and Enter would press
    // it instead of OK.
    cmdCancel->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectCategory::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectCategory::cmdCancel_Click);
    connect(comboCategory, &QComboBox::currentIndexChanged, this, &frmSelectCategory::updateOK);
    // Lets eventFilter see the title box gain the focus.
    txtItemTitle->installEventFilter(this);
    comboCategory->setImageList(&imgCats);
}

// Type 42, for example, gives "acat". Another number is not refused: it gives a null string, which
// SelectCategory passes on to AddCategoryTreeToList.
QString frmSelectCategory::imageKeyPrefix(int32_t categoryType)
{
    switch (categoryType) {
    case 41: return QStringLiteral("scat");
    case 42: return QStringLiteral("acat");
    case 43: return QStringLiteral("bcat");
    default: return {};
    }
}

void frmSelectCategory::fillIcons()
{
    // Runs for every question, so the list is emptied first; otherwise the keys added below would
    // already be there the second time. The four standard icons go in before the main window's,
    // which are skipped when no services are available.
    imgCats.Clear();
    const auto add = [this](const char *key, QStyle::StandardPixmap pixmap) {
        imgCats.Add(QLatin1String(key), style()->standardIcon(pixmap).pixmap(16, 16).toImage());
    };
    add("smallopenfolder", QStyle::SP_DirOpenIcon);
    add("smallclosedfolder", QStyle::SP_DirClosedIcon);
    add("search", QStyle::SP_FileDialogContentsView);
    add("stop", QStyle::SP_BrowserStop);
    // A key the list already holds stops the copy; the icons copied so far stay.
    if (const MainWindowServices *services = mainWindowServices())
        services->CopyCategoryIcons(imgCats);
}

// SelectedCategory and ItemTitle carry the starting values in and the answer out; they are written
// only when the result is true. A null tree returns false before anything is changed. An empty
// AskTitleCaption means that no title is asked for, and ItemTitle is then neither read nor
// written.
bool frmSelectCategory::SelectCategory(const directory::DirectoryTree::Ptr &CategoryTree, int32_t CategoryType,
                                       int16_t &SelectedCategory, const QString &AskTitleCaption, QString &ItemTitle)
{
    if (!CategoryTree)
        return false;
    fillIcons();
    comboCategory->clear();
    comboCategory->setImageList(&imgCats);
    AddCategoryTreeToList(comboCategory, imageKeyPrefix(CategoryType), CategoryTree, 0);
    comboCategory->SelectItemNumber(SelectedCategory);

    const bool askTitle = !AskTitleCaption.isEmpty();
    fraItemTitle->setVisible(askTitle);
    if (askTitle) {
        lblItemTitleDesc->setText(AskTitleCaption + QLatin1Char(':'));
        txtItemTitle->setText(ItemTitle);
        // With a title the category frame starts at 120 + 540 = 660 twips, without one at 120. The
        // buttons follow 120 twips below it, at 1320 or 780, so the window's height depends on
        // this choice.
        fraCategory->move(fraCategory->x(), fraItemTitle->y() + fraItemTitle->height());
        setWindowTitle(tr("Select Title and Category"));
    } else {
        fraCategory->move(fraCategory->x(), fraItemTitle->y());
        setWindowTitle(tr("Select Category"));
    }
    const int buttonsTop = fraCategory->y() + fraCategory->height() + twips(this, 120);
    // The design height is a minimum; a larger font makes the buttons, and with them the window,
    // taller.
    const int buttonHeight = qMax(twips(this, kButtonHeight), cmdOK->sizeHint().height());
    const int right = fraCategory->x() + fraCategory->width();
    cmdCancel->setGeometry(right - twips(this, kButtonWidth), buttonsTop, twips(this, kButtonWidth), buttonHeight);
    // Placed from the right: Cancel ends at 5520 twips and starts at 4305, and OK starts at 4305 -
    // 120 - 1215 = 2970.
    cmdOK->setGeometry(cmdCancel->x() - twips(this, 120) - twips(this, kButtonWidth), buttonsTop,
                       twips(this, kButtonWidth), buttonHeight);
    setFixedSize(right + twips(this, kPartLeft), buttonsTop + buttonHeight + twips(this, 150));
    // Sets OK for this question whether or not filling the list raised a change of index.
    updateOK();

    // Only OK confirms: an exec() that returns without an answer (the
    // application's event loop already ended) must not read as a choice.
    m_cancelled = true;
    // The main window is the parent only while the question is open. The flags are passed along
    // because setParent without them would turn the dialog into a plain child widget. Reparenting
    // hides a window, so it has to come before exec.
    setParent(mainForm(), windowFlags());
    setModal(true);
    centreWindow(this, true);
    if (askTitle)
        txtItemTitle->setFocus();
    else
        comboCategory->setFocus();
    exec();
    bool confirmed = false;
    // exec's own result is not used: the handlers hide the window instead of accepting or
    // rejecting, and m_cancelled holds the outcome.
    if (!m_cancelled) {
        if (askTitle)
            ItemTitle = txtItemTitle->text();
        SelectedCategory = static_cast<int16_t>(comboCategory->SelectedItemNumber());
        confirmed = true;
    }
    hide();
    // Detached again so that the main window, when destroyed, does not delete this dialog as its
    // child.
    setParent(nullptr, windowFlags());
    return confirmed;
}

void frmSelectCategory::updateOK()
{
    // OK stays unavailable until a category is chosen.
    cmdOK->setEnabled(comboCategory->currentIndex() >= 0);
}

void frmSelectCategory::cmdOK_Click()
{
    // The button is disabled in this state, so this covers a call that does not come from a click.
    if (comboCategory->currentIndex() < 0)
        return;
    // isVisibleTo tells whether this question includes a title. A title of blanks alone is refused
    // and the window stays open; an accepted title is returned untrimmed.
    if (fraItemTitle->isVisibleTo(this) && txtItemTitle->text().trimmed().isEmpty()) {
        services::msgBox(tr("You must enter a ") + lblItemTitleDesc->text() + QLatin1Char('!'),
                         services::vbExclamation);
        txtItemTitle->setFocus();
        return;
    }
    // SelectCategory reads this flag once hiding the window has ended exec.
    m_cancelled = false;
    hide();
}

void frmSelectCategory::cmdCancel_Click()
{
    m_cancelled = true;
    hide();
}

bool frmSelectCategory::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting is queued because a mouse press that brings the focus also places the cursor
    // afterwards, which would undo a selection made right here. The event itself goes on to the
    // base class.
    if (watched == txtItemTitle && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(
            this, [this] { userInterfaceUtility().SelectAllText(txtItemTitle); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void frmSelectCategory::closeEvent(QCloseEvent *event)
{
    // The close is refused and handled as Cancel, so the close box ends the question through the
    // same hide() as the button.
    event->ignore();
    cmdCancel_Click();
}

void frmSelectCategory::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the Cancel path instead of QDialog's reject. Other keys go to the base class,
    // where Enter presses the default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ql
