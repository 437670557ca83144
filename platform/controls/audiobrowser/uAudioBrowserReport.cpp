// The cart browser's report mode: its toolbar, the report choice and the run.
#include "uAudioBrowser.h"

#include "CartReport.h"
#include "CartTableModel.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoredCart.h"
#include "services/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace controls {

namespace {

// The order is fixed by two lists that must change with it: the header labels set in
// buildReportView and the texts given to each row in RunReport. Code that reads a cart back from a
// row uses rcCart, so that column must go on holding the plain cart reference.
enum ReportColumn { rcCart, rcTitle, rcLength, rcFormat, rcProblem };

// The list's own length rule, so a cart reads the same in both; "--" for a
// length the check could not read.
QString lengthText(float s)
{
    // A negative length marks one that could not be read, so -1 gives "--" and never reaches the
    // list's rule.
    if (s < 0)
        return QStringLiteral("--");
    const QString text = CartTableModel::lengthText(s);
    // Where the list's rule leaves the text empty, the report still shows a figure, "0:00.0", so
    // an empty cell is not mistaken for an unread length.
    return text.isEmpty() ? QStringLiteral("0:00.0") : text;
}

} // namespace

// Creates a toolbar button and files it in m_buttons. The key is stored as given while Button
// looks up in lower case, so keys passed here must be lower case to be found again.
QAction *uAudioBrowser::addReportButton(const QString &key, const QString &text, const QString &tip)
{
    auto *action = new QAction(text, m_reportBar);
    action->setObjectName(key);
    action->setToolTip(tip);
    m_reportBar->addAction(action);
    m_buttons.insert(key, action);
    // The key is captured by value because the reference passed in does not outlive this call.
    connect(action, &QAction::triggered, this, [this, key] { reportClicked(key); });
    return action;
}

// Builds the report page once and leaves it hidden. m_reportBar must exist before the first
// addReportButton, and a button must be registered before AddButtonMenu can find it by key.
void uAudioBrowser::buildReportView()
{
    m_reportView = new QWidget(this);
    m_reportView->setObjectName(QStringLiteral("ReportView"));
    auto *layout = new QVBoxLayout(m_reportView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_reportBar = new QToolBar(m_reportView);
    m_reportBar->setObjectName(QStringLiteral("tbrReport"));
    m_reportBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *newReport = addReportButton(QStringLiteral("new"), QStringLiteral("&New Report"),
                                         QStringLiteral("Choose a Report and run it"));
    auto *newMenu = new QMenu(this);
    newReport->setMenu(newMenu);
    AddButtonMenu(QStringLiteral("new"), QStringLiteral("choose"), QStringLiteral("Choose a Report..."));
    AddButtonMenu(QStringLiteral("new"), QStringLiteral("rerun"), QStringLiteral("Run this Report again"));
    // MenuButtonPopup splits the button: its face triggers "new" directly and only the arrow opens
    // the menu.
    if (auto *button = qobject_cast<QToolButton *>(m_reportBar->widgetForAction(newReport)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    addReportButton(QStringLiteral("stop"), QStringLiteral("S&top"), QStringLiteral("Stop the Report"));
    m_reportBar->addSeparator();
    addReportButton(QStringLiteral("pad"), QStringLiteral("Send to &Pad"), QStringLiteral("Send the selected carts to the Pad"));
    QAction *import = addReportButton(QStringLiteral("import"), QStringLiteral("&Import"),
                                      QStringLiteral("Import audio into the selected cart"));
    import->setMenu(new QMenu(this));
    AddButtonMenu(QStringLiteral("import"), QStringLiteral("importcd"), QStringLiteral("Import from &CD..."));
    AddButtonMenu(QStringLiteral("import"), QStringLiteral("importfiles"), QStringLiteral("Import &Files..."));
    // InstantPopup makes a click open the menu straight away, as "import" has no action of its own
    // in reportClicked; its two entries do the work.
    if (auto *button = qobject_cast<QToolButton *>(m_reportBar->widgetForAction(import)))
        button->setPopupMode(QToolButton::InstantPopup);
    QAction *saveSeparator = m_reportBar->addSeparator();
    saveSeparator->setObjectName(QStringLiteral("savesep"));
    // A separator does not come from addReportButton, so it is registered by hand to let the host
    // reach it through Button and show it.
    m_buttons.insert(QStringLiteral("savesep"), saveSeparator);
    addReportButton(QStringLiteral("save"), QStringLiteral("&Save"), QStringLiteral("Save the Report's settings"));
    saveSeparator->setVisible(false);
    m_buttons.value(QStringLiteral("save"))->setVisible(false);
    // Stop is enabled only while RunReport is working.
    m_buttons.value(QStringLiteral("stop"))->setEnabled(false);
    layout->addWidget(m_reportBar);

    m_reportTable = new QTreeWidget(m_reportView);
    m_reportTable->setObjectName(QStringLiteral("tvwReport"));
    m_reportTable->setRootIsDecorated(false);
    m_reportTable->setUniformRowHeights(true);
    m_reportTable->setAlternatingRowColors(true);
    m_reportTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_reportTable->setHeaderLabels({QStringLiteral("Cart"), QStringLiteral("Title"), QStringLiteral("Length"),
                                    QStringLiteral("Format"), QStringLiteral("Problem")});
    const QFontMetrics metrics = fontMetrics();
    // Widths follow the font, plus a fixed margin: with digits 7 pixels wide the cart column gets
    // 7 * 7 + 16 = 65 pixels.
    m_reportTable->setColumnWidth(rcCart, metrics.horizontalAdvance(QStringLiteral("0000000")) + 16);
    m_reportTable->setColumnWidth(rcTitle, metrics.horizontalAdvance(QLatin1Char('x')) * 30);
    m_reportTable->setColumnWidth(rcLength, metrics.horizontalAdvance(QStringLiteral("00:00.0")) + 20);
    m_reportTable->setColumnWidth(rcFormat, metrics.horizontalAdvance(QLatin1Char('x')) * 34);
    m_reportTable->header()->setStretchLastSection(true);
    m_reportTable->installEventFilter(this);
    connect(m_reportTable, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { emit CartChosen(item->text(rcCart)); });
    layout->addWidget(m_reportTable, 1);

    m_reportStatus = new QLabel(m_reportView);
    m_reportStatus->setObjectName(QStringLiteral("lblReportStatus"));
    layout->addWidget(m_reportStatus);

    // The cast is unchecked, so the browser's own layout must already be set and be a QVBoxLayout
    // when this runs.
    static_cast<QVBoxLayout *>(this->layout())->addWidget(m_reportView, 1);
    m_reportView->hide();
}

void uAudioBrowser::showReportView(bool on)
{
    m_browseView->setVisible(!on);
    m_reportView->setVisible(on);
    // Focus given to the browser passes to the table of the visible page, so the keys work at once
    // after a change of mode.
    setFocusProxy(on ? static_cast<QWidget *>(m_reportTable) : m_table);
}

QAction *uAudioBrowser::Button(const QString &key) const
{
    return m_buttons.value(key.toLower());
}

// Returns null when the button is unknown. An entry shares the key map with the buttons, so
// reusing a key makes Button return the newer action. The key keeps its case in the signal to the
// host but is filed in lower case.
QAction *uAudioBrowser::AddButtonMenu(const QString &buttonKey, const QString &key, const QString &text)
{
    QAction *button = Button(buttonKey);
    if (!button)
        return nullptr;
    if (!button->menu())
        button->setMenu(new QMenu(this));
    QAction *entry = text == QStringLiteral("-") ? button->menu()->addSeparator() : button->menu()->addAction(text);
    entry->setObjectName(key);
    m_buttons.insert(key.toLower(), entry);
    // Separators are filed too, so they can be hidden or shown by key, but have nothing to
    // trigger.
    if (!entry->isSeparator())
        connect(entry, &QAction::triggered, this, [this, key] { reportClicked(key); });
    return entry;
}

void uAudioBrowser::reportClicked(const QString &key)
{
    bool handled = false;
    // The signal passes Handled by reference, so a handler must be directly connected and set it
    // before emit returns.
    emit ToolbarClick(key, handled);
    if (handled)
        return;
    const QString lower = key.toLower();
    // Read after the host has had its turn, so a row the host made current in its handler is the
    // one used.
    const QString cart = SelectedCart();
    if (lower == QStringLiteral("new") || lower == QStringLiteral("choose")) {
        // RunReport lets events through, so a click can arrive in the middle of a run; the busy
        // test keeps the choice from opening then.
        if (!m_busy && ReportChoice())
            RunReport();
    } else if (lower == QStringLiteral("rerun")) {
        if (!m_busy)
            RunReport();
    } else if (lower == QStringLiteral("stop")) {
        Stop();
    } else if (lower == QStringLiteral("pad")) {
        reportRowsToPad();
    } else if (lower == QStringLiteral("importcd") && !cart.isEmpty()) {
        emit ImportCD(cart);
    } else if (lower == QStringLiteral("importfiles") && !cart.isEmpty()) {
        emit ImportFiles(cart);
    }
}

bool uAudioBrowser::ReportChoice()
{
    const ReportList reports = m_reportSource ? m_reportSource() : ReportList();
    if (reports.isEmpty())
        return false;
    QStringList names;
    // Preselects the report chosen last time; the first one is offered when that name is no longer
    // in the list.
    int current = 0;
    for (int i = 0; i < reports.size(); ++i) {
        names << reports.at(i).first;
        if (reports.at(i).first == m_reportName)
            current = i;
    }
    const auto chosen = services::interaction().chooseFromList(QStringLiteral("Which Report do you want to run?"),
                                                               QStringLiteral("Audio Report"), names, current);
    // Leaving without a choice, or an index outside the list, keeps the previous name and
    // settings.
    if (!chosen || *chosen < 0 || *chosen >= reports.size())
        return false;
    m_reportName = reports.at(*chosen).first;
    m_settings = reports.at(*chosen).second;
    return true;
}

void uAudioBrowser::RunReport()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    // Clears a stop asked for while nothing was running, which would otherwise end this run before
    // its first cart.
    m_stopRequested = false;
    m_reportTable->clear();
    m_buttons.value(QStringLiteral("stop"))->setEnabled(true);
    const CartReport report(m_settings);
    int checked = 0;
    // Without an open store the start cart is empty, the loop is skipped and the status reads "0
    // carts found".
    QString cart = m_store && m_store->IsOpen() ? m_store->NormaliseCart(QStringLiteral("1")) : QString();
    while (!cart.isEmpty() && m_store && !m_stopRequested) {
        CartReportRow row;
        if (report.Check(*m_store, cart, row)) {
            // Giving the table as parent appends the row and makes the table its owner. The texts
            // must follow the order of ReportColumn.
            auto *item = new QTreeWidgetItem(m_reportTable, {row.Cart, row.Title, lengthText(row.Length), row.Format,
                                                             row.Problem});
            item->setTextAlignment(rcLength, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Counts carts checked, not carts found. With 60 carts, events run after the 25th and the
        // 50th, so a click on Stop waits for the next multiple of 25.
        if (++checked % 25 == 0) {
            m_reportStatus->setText(QStringLiteral("Checking cart %1...").arg(cart));
            // The browser's window may be closed while the events run.
            const QPointer<uAudioBrowser> alive(this);
            QApplication::processEvents();
            if (!alive)
                return;
        }
        // The store is tested again because the events just run may have let it go; an empty cart
        // then ends the loop.
        cart = m_store ? m_store->GetNextCart(cart) : QString();
    }
    m_buttons.value(QStringLiteral("stop"))->setEnabled(false);
    const int found = m_reportTable->topLevelItemCount();
    const QString what = found == 1 ? QStringLiteral("1 cart") : QStringLiteral("%1 carts").arg(found);
    // The flag must still hold its value here: a stopped run with three rows reads "Stopped: 3
    // carts found so far", a full one "3 carts found".
    m_reportStatus->setText(m_stopRequested ? QStringLiteral("Stopped: %1 found so far").arg(what)
                                            : QStringLiteral("%1 found").arg(what));
    // Making the first row current gives SelectedCart, and with it the keys and the import
    // entries, a cart to work on.
    if (m_reportTable->topLevelItemCount() > 0)
        m_reportTable->setCurrentItem(m_reportTable->topLevelItem(0));
    m_stopRequested = false;
}

QString uAudioBrowser::SelectedCart() const
{
    if (m_displayMode != 3)
        return HDReference();
    const QTreeWidgetItem *item = m_reportTable->currentItem();
    return item ? item->text(rcCart) : QString();
}

QStringList uAudioBrowser::CartList() const
{
    QStringList carts;
    for (int i = 0; i < m_reportTable->topLevelItemCount(); ++i)
        carts << m_reportTable->topLevelItem(i)->text(rcCart);
    return carts;
}

// Returns true when the key is used up, even if no cart is current and nothing was emitted; false
// leaves it to the table. Shift is not tested, so Shift+Enter acts like Enter.
bool uAudioBrowser::reportKey(QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString cart = SelectedCart();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!cart.isEmpty())
            emit CartChosen(cart);
        return true;
    case Qt::Key_Space:
        if (!cart.isEmpty())
            emit PlayCart(cart);
        return true;
    case Qt::Key_F2:
        if (!cart.isEmpty())
            emit EditCart(cart);
        return true;
    default:
        return false;
    }
}

void uAudioBrowser::reportRowsToPad()
{
    if (!m_store)
        return;
    QList<QTreeWidgetItem *> rows = m_reportTable->selectedItems();
    // With no row selected, the current row stands in for the selection.
    if (rows.isEmpty() && m_reportTable->currentItem())
        rows << m_reportTable->currentItem();
    // selectedItems promises no row order, so the rows are sorted by position: rows picked as 5
    // then 2 are sent as 2, 5.
    std::sort(rows.begin(), rows.end(), [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return m_reportTable->indexOfTopLevelItem(a) < m_reportTable->indexOfTopLevelItem(b);
    });
    auto items = std::make_shared<audiostore::HDItemList>();
    for (QTreeWidgetItem *row : std::as_const(rows))
        if (auto item = audiostore::GetStoredCart(m_store.get(), row->text(rcCart)))
            items->Add(item);
    // Emitted even when the list came out empty, so a receiver must cope with no items.
    emit ItemsToPad(items);
}

} // namespace controls
