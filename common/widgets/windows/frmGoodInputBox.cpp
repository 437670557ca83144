/*
 * Asks for one answer through a text box, a combo box or a list, and holds the caller until the
 * box is hidden. The Return flags pick the input control, so they must be set before ShowAndWait,
 * which shows that control, fits the window to it and waits. OK puts "0" in CancelL and the answer
 * as text in Tag; Cancel puts "1" there and empties Tag. Hiding is the common end of each path,
 * and hideEvent turns it into the Hidden signal that a non-modal wait listens for. Unload puts the
 * box back into text mode.
 */
#include "frmGoodInputBox.h"

#include "WindowPlacement.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>

namespace ql {

namespace {
// Design distances in twips.
constexpr int kLeft = 180;
constexpr int kWidth = 4695;
constexpr int kGap = 120;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kListHeight = 1935;
constexpr int kMinPromptHeight = 255;
// Stands for no limit in the text box, and is also QLineEdit's own default maximum length.
constexpr int kNoLimit = 32767;
} // namespace

// Masks the text box with the caller's own character.
class frmGoodInputBox::PasswordStyle : public QProxyStyle {
public:
    explicit PasswordStyle(QChar c) : m_char(c) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the mask character is answered here; each other hint goes on to the underlying
        // style, so the box otherwise looks as usual.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_char.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_char;
};

// Creates all the input controls at once and leaves only the text box showing; ShowAndWait later
// swaps in the one the mode needs.
frmGoodInputBox::frmGoodInputBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    lblCaption = new ChangeLabel(this);
    lblCaption->setObjectName("lblCaption");
    lblCaption->setWordWrap(true);
    lblCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setFont(QFont(QStringLiteral("Arial"), 10));
    comboCombo = new QComboBox(this);
    comboCombo->setObjectName("comboCombo");
    comboCombo->setEditable(true);
    comboList = new QComboBox(this);
    comboList->setObjectName("comboList");
    comboSortedList = new QComboBox(this);
    comboSortedList->setObjectName("comboSortedList");
    listMulti = new QListWidget(this);
    listMulti->setObjectName("listMulti");
    listMulti->setSelectionMode(QAbstractItemView::MultiSelection);
    listMultiSorted = new QListWidget(this);
    listMultiSorted->setObjectName("listMultiSorted");
    listMultiSorted->setSelectionMode(QAbstractItemView::MultiSelection);
    // Sorting moves the rows, so a row number here says nothing about the order in which items
    // were added. cmdOK_Click therefore answers with each item's own data for this list.
    listMultiSorted->setSortingEnabled(true);
    listMultiNonSel = new QListWidget(this);
    listMultiNonSel->setObjectName("listMultiNonSel");
    listMultiNonSel->setSelectionMode(QAbstractItemView::SingleSelection);
    // Never shown: it carries the outcome as text. It starts as cancelled, and only cmdOK_Click
    // writes "0".
    CancelL = new ChangeLabel(QStringLiteral("1"), this);
    CancelL->setObjectName("CancelL");
    CancelL->setVisible(false);
    // Never shown either: its text is the length limit for the text box, and changing it runs
    // TLength_Change.
    TLength = new ChangeLabel(this);
    TLength->setObjectName("TLength");
    TLength->setVisible(false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setFont(tahoma);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setFont(tahoma);
    cmdCancel->setAutoDefault(false);

    const QList<QWidget *> inputs{Text1, comboCombo, comboList, comboSortedList, listMulti, listMultiSorted,
                                  listMultiNonSel};
    for (QWidget *input : inputs)
        input->setVisible(false);
    Text1->setVisible(true);
    Text1->installEventFilter(this);
    comboCombo->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmGoodInputBox::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGoodInputBox::cmdCancel_Click);
    connect(TLength, &ChangeLabel::Change, this, &frmGoodInputBox::TLength_Change);
    // The prompt names the field it asks for, for a screen reader too.
    connect(lblCaption, &ChangeLabel::Change, this, [this, inputs] {
        for (QWidget *input : inputs)
            input->setAccessibleName(lblCaption->text());
    });
    connect(Text1, &QLineEdit::textChanged, this, &frmGoodInputBox::Text1_Changed);
    // A double click counts as OK; its first click has already selected the row.
    connect(listMultiNonSel, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });

    // Load: topmost, in text mode.
    placeOnTopWithoutActivating(this);
    // Cleared so that the box becomes active when shown and typing goes straight into it.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    ReturnText = true;
    layoutControls();
}

frmGoodInputBox::~frmGoodInputBox() = default;

// The flags are tested in a fixed order and the first one set wins: with both ReturnCombo and
// ReturnList set the mode is Combo. Text is what remains when none of them is set; ReturnText
// itself is not consulted.
frmGoodInputBox::Mode frmGoodInputBox::mode() const
{
    if (ReturnCombo)
        return Mode::Combo;
    if (ReturnList)
        return Mode::List;
    if (ReturnSortedList)
        return Mode::SortedList;
    if (ReturnMultiList)
        return Mode::MultiList;
    if (ReturnSortedMultiList)
        return Mode::SortedMultiList;
    if (ReturnMultiListNonSel)
        return Mode::MultiListNonSel;
    return Mode::Text;
}

QWidget *frmGoodInputBox::modeControl() const
{
    switch (mode()) {
    case Mode::Combo: return comboCombo;
    case Mode::List: return comboList;
    case Mode::SortedList: return comboSortedList;
    case Mode::MultiList: return listMulti;
    case Mode::SortedMultiList: return listMultiSorted;
    case Mode::MultiListNonSel: return listMultiNonSel;
    case Mode::Text: break;
    }
    return Text1;
}

// Puts the input controls on the same spot below the prompt, as only the current mode's one is
// visible, then places the buttons and fixes the window size. Has to run again whenever the prompt
// or the mode changes.
void frmGoodInputBox::layoutControls()
{
    const int left = twips(this, kLeft);
    const int width = twips(this, kWidth);
    const int gap = twips(this, kGap);
    // The prompt wraps, so its height follows from the width; a short or empty prompt still gets
    // the minimum.
    const int promptHeight = qMax(twips(this, kMinPromptHeight), lblCaption->heightForWidth(width));
    lblCaption->setGeometry(left, gap, width, promptHeight);
    // QRect's bottom() is the last row inside the rectangle, hence the + 1: a control at 10 with
    // height 20 has bottom 29, and the next free row is 30.
    const int top = lblCaption->geometry().bottom() + 1 + gap;
    for (QComboBox *combo : {comboCombo, comboList, comboSortedList})
        combo->setGeometry(left, top, width, combo->sizeHint().height());
    Text1->setGeometry(left, top, width, qMax(Text1->sizeHint().height(), twips(this, 315)));
    for (QListWidget *list : {listMulti, listMultiSorted, listMultiNonSel})
        list->setGeometry(left, top, width, twips(this, kListHeight));
    // The combo box modes use the text box's bottom as well; only the taller lists push the
    // buttons further down.
    int buttonsTop = Text1->geometry().bottom() + 1 + gap;
    const Mode m = mode();
    if (m == Mode::MultiList || m == Mode::SortedMultiList || m == Mode::MultiListNonSel)
        buttonsTop = modeControl()->geometry().bottom() + 1 + gap;
    const int buttonWidth = twips(this, kButtonWidth);
    const int buttonHeight = qMax(twips(this, kButtonHeight), cmdOK->sizeHint().height());
    cmdCancel->setGeometry(left, buttonsTop, buttonWidth, buttonHeight);
    cmdOK->setGeometry(left + width - buttonWidth, buttonsTop, buttonWidth, buttonHeight);
    setFixedSize(left + width + left, buttonsTop + buttonHeight + gap);
}

void frmGoodInputBox::setPasswordChar(QChar c)
{
    m_passwordChar = c;
    // A null character turns masking off. The style may stay in place, since its character is used
    // only in password mode.
    if (c.isNull()) {
        Text1->setEchoMode(QLineEdit::Normal);
        return;
    }
    // Made after the text box, so it outlives the box when the window goes.
    delete m_passwordStyle;
    m_passwordStyle = new PasswordStyle(c);
    m_passwordStyle->setParent(this);
    Text1->setStyle(m_passwordStyle);
    // Setting the mode the box already has does nothing, so it passes through Normal to make
    // Password take effect afresh when the character changes on a masked box.
    Text1->setEchoMode(QLineEdit::Normal);
    Text1->setEchoMode(QLineEdit::Password);
}

void frmGoodInputBox::TLength_Change()
{
    // Bounded before the cast to int. 0 or a negative number ends as 0, which Text1_Changed takes
    // as no limit.
    m_maxLength = static_cast<int>(qBound<double>(0, vbVal(TLength->text()), kNoLimit));
    Text1_Changed(Text1->text());
}

void frmGoodInputBox::Text1_Changed(const QString &text)
{
    // The limit never cuts a longer default: the box holds what it holds and
    // takes no more once it is at or beyond the limit.
    const int limit = m_maxLength > 0 ? m_maxLength : kNoLimit;
    // With a limit of 5, an 8 character default sets the maximum to 8; deleting down to 6 lowers
    // it to 6, and from 5 characters down it stays at 5.
    Text1->setMaxLength(qMax(limit, static_cast<int>(text.size())));
}

// Runs when the box is shown and each time it becomes active, so a prompt or limit set meanwhile
// takes effect and the focus returns to the mode's control.
void frmGoodInputBox::Form_Activate()
{
    layoutControls();
    if (mode() == Mode::Text)
        TLength_Change();
    QWidget *control = modeControl();
    if (control->isVisible())
        control->setFocus();
}

void frmGoodInputBox::ShowAndWait(bool modal)
{
    for (QWidget *input : {static_cast<QWidget *>(Text1), static_cast<QWidget *>(comboCombo),
                           static_cast<QWidget *>(comboList), static_cast<QWidget *>(comboSortedList),
                           static_cast<QWidget *>(listMulti), static_cast<QWidget *>(listMultiSorted),
                           static_cast<QWidget *>(listMultiNonSel)}) {
        // Hides what an earlier use with another mode may have left showing. The text box is dealt
        // with separately below.
        if (input != modeControl() && input != Text1)
            input->setVisible(false);
    }
    if (mode() != Mode::Text)
        Text1->setVisible(false);
    // A combo box does not keep its items sorted, so they are sorted here, after the caller has
    // filled it.
    if (mode() == Mode::SortedList)
        comboSortedList->model()->sort(0);
    modeControl()->setVisible(true);
    layoutControls();
    if (modal) {
        exec();
        return;
    }
    // Waits in a local event loop, so the caller is held while the program's other windows stay
    // usable.
    setModal(false);
    QEventLoop wait;
    connect(this, &frmGoodInputBox::Hidden, &wait, &QEventLoop::quit);
    // The box goes with its owner when the owner goes meanwhile.
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    show();
    // If the box was already hidden again during show(), Hidden has been sent and a quit before
    // exec() is lost, so the wait would never end. The box may also be destroyed during the wait,
    // so nothing after it may touch a member.
    if (isVisible())
        wait.exec();
}

void frmGoodInputBox::cmdOK_Click()
{
    CancelL->setText(QStringLiteral("0"));
    // Joins the selected rows with commas, either as numbers counted from 1 or as the items' own
    // data: the first and third rows give "1,3", and no selection gives empty text.
    const auto selectedNumbers = [](const QListWidget *list, bool itemData) {
        QStringList numbers;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                numbers << (itemData ? list->item(row)->data(Qt::UserRole).toString() : QString::number(row + 1));
        return numbers.join(QLatin1Char(','));
    };
    switch (mode()) {
    case Mode::Combo: Tag = comboCombo->currentText(); break;
    case Mode::List: Tag = comboList->currentText(); break;
    case Mode::SortedList: Tag = comboSortedList->currentText(); break;
    case Mode::MultiList: Tag = selectedNumbers(listMulti, false); break;
    case Mode::SortedMultiList: Tag = selectedNumbers(listMultiSorted, true); break;
    case Mode::MultiListNonSel: {
        const QList<QListWidgetItem *> selected = listMultiNonSel->selectedItems();
        // Counted from 1, so that 0 can mean that nothing was selected.
        Tag = QString::number(selected.isEmpty() ? 0 : listMultiNonSel->row(selected.first()) + 1);
        break;
    }
    case Mode::Text: Tag = Text1->text(); break;
    }
    // Hiding comes last because it releases the waiting caller, who then finds CancelL and Tag
    // filled in.
    hide();
}

void frmGoodInputBox::cmdCancel_Click()
{
    CancelL->setText(QStringLiteral("1"));
    // Cleared so that an answer from an earlier use is not left behind.
    Tag.clear();
    hide();
}

// Hides the box and makes it ready for another use: the combo boxes are emptied and the text box
// is shown again.
void frmGoodInputBox::Unload()
{
    hide();
    for (QComboBox *combo : {comboCombo, comboList, comboSortedList}) {
        combo->clear();
        combo->setVisible(false);
    }
    Text1->setVisible(true);
    ReturnText = true;
    // These must all be cleared, since mode() returns to text only when none of them is set.
    ReturnCombo = ReturnList = ReturnMultiList = ReturnSortedMultiList = ReturnMultiListNonSel = ReturnSortedList =
        false;
    layoutControls();
}

bool frmGoodInputBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Queued so that the selection is made after the click that gave the focus, which would
        // otherwise place the cursor and undo it.
        if (watched == Text1)
            QMetaObject::invokeMethod(Text1, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (watched == comboCombo && comboCombo->lineEdit())
            QMetaObject::invokeMethod(comboCombo->lineEdit(), &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void frmGoodInputBox::closeEvent(QCloseEvent *event)
{
    // The close box is refused and hides the window; CancelL still says cancelled.
    event->ignore();
    hide();
}

void frmGoodInputBox::keyPressEvent(QKeyEvent *event)
{
    // Escape closes as the close box does: cancelled.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmGoodInputBox::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The one place that sends Hidden, so OK, Cancel, Escape and the close box all release a
    // non-modal wait.
    emit Hidden();
}

void frmGoodInputBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
    // Puts the pointer back to the default, so that a busy pointer set before the question does
    // not stay over it.
    services::interaction().setMousePointer(services::vbDefault);
}

void frmGoodInputBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Sent both on gaining and on losing activation, so the current state tells which of the
        // two it was.
        if (isActiveWindow())
            Form_Activate();
        else
            services::interaction().setMousePointer(services::vbDefault);
    }
    QDialog::changeEvent(event);
}

} // namespace ql
