/*
 * Turns one separated text into rows that can be added to and removed, then joins the rows back
 * into one text. LoadList must run before each showing, because unload forgets the separator that
 * cmdOK_Click joins with. The quotes are part of each row's text, so entries pass through quoted
 * on the way in and unquoted on the way out. Typing and selecting both end in txtString_Change,
 * which decides whether Enter adds or accepts.
 */
#include "frmListStrings.h"

#include "widgets/ui/UserInterfaceUtility.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace newscore::admin {

namespace {
const QChar kQuote = QLatin1Char('"');

QString quoted(const QString &entry)
{
    return kQuote + entry + kQuote;
}

// A row's entry without the quotes around it.
QString unquoted(const QString &row)
{
    // Cuts by position, so the row must have come from quoted: "news" with its quotes is 6
    // characters, and mid(1, 4) gives the inner 4. A quoted empty entry gives an empty text.
    return row.mid(1, row.size() - 2);
}
} // namespace

frmListStrings::frmListStrings(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmListStrings"));
    setWindowTitle(tr("Enter Text"));
    const auto place = ql::placeInTwips;

    lblAddWordsDesc = new QLabel(tr("Enter the &words or phrases to add to the list"), this);
    place(lblAddWordsDesc, 180, 180, 5175, 255);
    txtString = new QLineEdit(this);
    txtString->setObjectName(QStringLiteral("txtString"));
    place(txtString, 180, 480, 3855, 315);
    lblAddWordsDesc->setBuddy(txtString);
    cmdAdd = new QPushButton(tr("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setEnabled(false);
    place(cmdAdd, 4140, 480, 1215, 375);
    lblStringListDesc = new QLabel(tr("&Search List:"), this);
    place(lblStringListDesc, 180, 960, 3735, 255);
    listStrings = new QListWidget(this);
    listStrings->setObjectName(QStringLiteral("listStrings"));
    listStrings->setSortingEnabled(false);
    place(listStrings, 180, 1260, 3855, 1425);
    lblStringListDesc->setBuddy(listStrings);
    cmdRemove = new QPushButton(tr("&Remove"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setEnabled(false);
    place(cmdRemove, 4140, 1800, 1215, 375);
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    place(cmdOK, 2820, 2820, 1215, 375);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel, 4140, 2820, 1215, 375);
    // With auto-default left on, a focused button would take over as the default and undo the
    // switching between Add and OK in txtString_Change.
    for (QPushButton *button : {cmdAdd, cmdRemove, cmdOK, cmdCancel})
        button->setAutoDefault(false);
    cmdOK->setDefault(true);
    setFixedSize(ql::twips(this, 5535), ql::twips(this, 3375));

    setTabOrder(txtString, cmdAdd);
    setTabOrder(cmdAdd, listStrings);
    setTabOrder(listStrings, cmdRemove);
    setTabOrder(cmdRemove, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(txtString, &QLineEdit::textChanged, this, &frmListStrings::txtString_Change);
    connect(cmdAdd, &QPushButton::clicked, this, &frmListStrings::cmdAdd_Click);
    // A click on the row that is already current changes no row, so itemClicked is needed to show
    // its entry again.
    connect(listStrings, &QListWidget::itemClicked, this, &frmListStrings::listStrings_Click);
    connect(listStrings, &QListWidget::currentRowChanged, this, &frmListStrings::listStrings_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmListStrings::cmdRemove_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmListStrings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListStrings::cmdCancel_Click);
    txtString->installEventFilter(this);

    listStrings->clear();
    txtString->clear();
}

void frmListStrings::LoadList(const QString &listText, const QString &separator)
{
    listStrings->clear();
    ReturnStringList.clear();
    Cancelled = false;
    m_separator = separator;
    // Splitting an empty text would still give one empty entry and so one stray row. "a;;b" with
    // ";" gives three rows, the middle one empty.
    if (!listText.isEmpty() && !separator.isEmpty())
        for (const QString &entry : listText.split(separator))
            listStrings->addItem(quoted(entry));
    listStrings_Click();
}

void frmListStrings::txtString_Change()
{
    const bool something = !txtString->text().trimmed().isEmpty();
    cmdAdd->setEnabled(something);
    cmdAdd->setDefault(something);
    cmdOK->setDefault(!something);
}

void frmListStrings::cmdAdd_Click()
{
    if (txtString->text().trimmed().isEmpty())
        return;
    // The text is compared and stored untrimmed: "Fire" is a duplicate of "fire", but " fire" is a
    // new entry. A duplicate leaves the text in the box.
    const QString candidate = quoted(txtString->text());
    for (int row = 0; row < listStrings->count(); ++row)
        if (listStrings->item(row)->text().compare(candidate, Qt::CaseInsensitive) == 0)
            return;
    listStrings->addItem(candidate);
    listStrings->scrollToItem(listStrings->item(listStrings->count() - 1), QAbstractItemView::PositionAtTop);
    listStrings_Click();
    // Comes last because listStrings_Click may just have copied a selected row into the box.
    // Clearing also disables Add through textChanged.
    txtString->clear();
}

void frmListStrings::listStrings_Click()
{
    QListWidgetItem *selected = listStrings->currentItem();
    // A row can be current without being selected; it then counts as no choice.
    if (selected && !selected->isSelected())
        selected = nullptr;
    cmdRemove->setEnabled(selected != nullptr);
    if (selected) {
        // Showing the entry must not make it a new addition.
        const QSignalBlocker quiet(txtString);
        txtString->setText(unquoted(selected->text()));
        // textChanged is blocked here, so the buttons are refreshed by hand. Pressing Add on the
        // unchanged entry does nothing, since its own row is found as a duplicate.
        txtString_Change();
    }
}

void frmListStrings::cmdRemove_Click()
{
    QListWidgetItem *selected = listStrings->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const int index = listStrings->row(selected);
    {
        // Holds back the row changes reported halfway through; the one listStrings_Click at the
        // end replaces them.
        const QSignalBlocker quiet(listStrings);
        delete listStrings->takeItem(index);
        if (listStrings->count() > 0) {
            // Selects the row that moved up into the gap, or the new last one: removing row 2 of
            // rows 0 to 2 leaves 2 rows, and the clamp gives 1.
            listStrings->setCurrentRow(std::clamp(index, 0, listStrings->count() - 1));
        } else {
            listStrings->setCurrentRow(-1);
            listStrings->clearSelection();
        }
    }
    listStrings_Click();
}

void frmListStrings::cmdOK_Click()
{
    QString joined;
    for (int row = 0; row < listStrings->count(); ++row)
        joined += unquoted(listStrings->item(row)->text()) + m_separator;
    // Each entry brought a separator behind it, so "fire;flood;" loses its last one. This must run
    // before unload clears m_separator.
    if (!joined.isEmpty())
        joined.chop(m_separator.size());
    ReturnStringList = joined;
    Cancelled = false;
    unload();
}

void frmListStrings::cmdCancel_Click()
{
    Cancelled = true;
    ReturnStringList.clear();
    unload();
}

void frmListStrings::unload()
{
    // hide() also ends a running exec(), but without an accepted result, so Cancelled is what
    // tells OK from Cancel.
    hide();
    m_separator.clear();
}

bool frmListStrings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtString) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QString(kQuote))
            return true; // quotes mark the ends of the rows: never typed
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(
                this, [this] { ql::userInterfaceUtility().SelectAllText(txtString); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void frmListStrings::closeEvent(QCloseEvent *event)
{
    Cancelled = true;
    ReturnStringList.clear();
    m_separator.clear();
    QDialog::closeEvent(event);
}

void frmListStrings::reject()
{
    cmdCancel_Click();
}

} // namespace newscore::admin
