#include "uAudioBrowser.h"

#include "AudioBrowserSettings.h"

#include "CartTableModel.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/StoredCart.h"
#include "config/RegistryUtility.h"
#include "directory/DirectoryUser.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace controls {

namespace {

// The button numbers and shift bits the host's handlers take.
int buttonValue(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shiftValue(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

uAudioBrowser::uAudioBrowser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uAudioBrowser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    auto *cartLabel = new QLabel(QStringLiteral("&Cart:"), this);
    m_cartBox = new QLineEdit(this);
    m_cartBox->setObjectName(QStringLiteral("txtCart"));
    m_cartBox->setPlaceholderText(QStringLiteral("Go to cart"));
    m_cartBox->setMaxLength(32);
    m_cartBox->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    m_cartBox->setToolTip(QStringLiteral("Type a cart number and press Enter to go to it"));
    cartLabel->setBuddy(m_cartBox);
    connect(m_cartBox, &QLineEdit::returnPressed, this, &uAudioBrowser::jumpToTypedCart);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("cmdBrowserMenu"));
    m_menuButton->setText(QStringLiteral("Carts"));
    m_menuButton->setToolTip(QStringLiteral("Import into the current cart, or send the selected carts to the Pad"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(m_menuButton);
    menu->setObjectName(QStringLiteral("mnuBrowser"));
    QAction *importCD = menu->addAction(QStringLiteral("Import from &CD..."));
    importCD->setObjectName(QStringLiteral("mnuBrowserImportCD"));
    QAction *importFiles = menu->addAction(QStringLiteral("Import &Files..."));
    importFiles->setObjectName(QStringLiteral("mnuBrowserImportFiles"));
    menu->addSeparator();
    QAction *toPad = menu->addAction(QStringLiteral("Send to &Pad"));
    toPad->setObjectName(QStringLiteral("mnuBrowserSendToPad"));
    menu->addSeparator();
    m_detailsAction = menu->addAction(QStringLiteral("Show &Details"));
    m_detailsAction->setObjectName(QStringLiteral("mnuBrowserDetails"));
    m_detailsAction->setCheckable(true);
    connect(m_detailsAction, &QAction::triggered, this, [this](bool on) { setDisplayMode(on ? 1 : 2); });
    m_menuButton->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, importCD, importFiles, toPad] {
        const bool current = !HDReference().isEmpty();
        importCD->setEnabled(current);
        importFiles->setEnabled(current);
        toPad->setEnabled(current);
    });
    connect(importCD, &QAction::triggered, this, [this] {
        if (const QString cart = HDReference(); !cart.isEmpty())
            emit ImportCD(cart);
    });
    connect(importFiles, &QAction::triggered, this, [this] {
        if (const QString cart = HDReference(); !cart.isEmpty())
            emit ImportFiles(cart);
    });
    connect(toPad, &QAction::triggered, this, &uAudioBrowser::sendSelectionToPad);

    bar->addWidget(cartLabel);
    bar->addWidget(m_cartBox);
    bar->addStretch(1);
    bar->addWidget(m_menuButton);
    m_browseView = new QWidget(this);
    auto *browse = new QVBoxLayout(m_browseView);
    browse->setContentsMargins(0, 0, 0, 0);
    browse->setSpacing(2);
    browse->addLayout(bar);
    layout->addWidget(m_browseView, 1);

    m_model = new CartTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblCarts"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTabKeyNavigation(false);
    // A cart gone to stands in the very middle of the list.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    // Every row one line high, so the view asks only for the rows it shows.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(CartTableModel::ColumnCart, QHeaderView::Fixed);
    header->setSectionResizeMode(CartTableModel::ColumnTitle, QHeaderView::Stretch);
    header->setSectionResizeMode(CartTableModel::ColumnLength, QHeaderView::Fixed);
    header->resizeSection(CartTableModel::ColumnCart, fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    header->resizeSection(CartTableModel::ColumnLength, fontMetrics().horizontalAdvance(QStringLiteral("00:00.0")) + 16);
    header->setHighlightSections(false);
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);

    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("lblDetails"));
    m_details->setTextFormat(Qt::RichText);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_details->setWordWrap(true);
    m_details->setFrameShape(QFrame::StyledPanel);
    m_details->setMargin(6);
    m_details->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    m_details->hide();

    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(0, 0, 0, 0);
    lists->addWidget(m_table, 1);
    lists->addWidget(m_details);
    browse->addLayout(lists, 1);
    m_hint = new QLabel(DefaultHint(), this);
    m_hint->setObjectName(QStringLiteral("lblKeys"));
    m_hint->setWordWrap(true);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    browse->addWidget(m_hint);
    setFocusProxy(m_table);
    buildReportView();

    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit CartChosen(m_model->cartOfRow(index.row()));
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const QString cart = current.isValid() ? m_model->cartOfRow(current.row()) : QString();
                m_cartBox->setText(cart);
                if (m_displayMode == 1)
                    showDetails(cart);
                emit CartSelected(cart);
            });
}

uAudioBrowser::~uAudioBrowser()
{
    unregister();
}

void uAudioBrowser::unregister()
{
    if (m_store && m_registered)
        m_store->UnregisterCallback(this);
    m_registered = false;
}

void uAudioBrowser::setDuzoRazAudio(std::shared_ptr<audiostore::DuzoRazAudio> store)
{
    if (store == m_store)
        return;
    unregister();
    m_store = std::move(store);
    if (m_store)
        m_registered = m_store->RegisterCallback(this);
    // The old store's rows go at once; the new store's come with Initialise.
    m_model->setStore(nullptr);
}

void uAudioBrowser::setCurrentUser(std::shared_ptr<directory::DirectoryUser> user)
{
    m_user = std::move(user);
    applyPersonalArea();
}

void uAudioBrowser::applyPersonalArea()
{
    if (m_boldPersonalArea && m_user && m_user->CartRights().HasPersonalArea())
        m_model->setPersonalArea(m_user->CartRights().PersonalAreaFirst(), m_user->CartRights().PersonalAreaLast());
    else
        m_model->setPersonalArea(0, 0);
}

QString uAudioBrowser::DefaultHint()
{
    return QStringLiteral("Enter or double-click opens the cart, F2 edits it, Space plays it; right-click for more");
}

QString uAudioBrowser::Hint() const
{
    return m_hint->text();
}

void uAudioBrowser::setHint(const QString &text)
{
    m_hint->setText(text);
}

void uAudioBrowser::setStartingCart(const QString &cart)
{
    m_startingCart = cart.trimmed();
    if (!m_startingCart.isEmpty() && m_model->rowCount() > 0)
        setHDReference(m_startingCart);
}

void uAudioBrowser::setDisplayMode(int mode)
{
    if (mode < 1 || mode > 3)
        return;
    m_displayMode = mode;
    m_detailsAction->setChecked(mode == 1);
    m_details->setVisible(mode == 1);
    showReportView(mode == 3);
    if (mode == 1)
        showDetails(HDReference());
    emit DisplayModeChanged(mode);
}

bool uAudioBrowser::DisplayOption(int option) const
{
    return option == 1 ? m_showLengths : option == 2 && m_boldPersonalArea;
}

void uAudioBrowser::setDisplayOption(int option, bool on)
{
    if (option == 1) {
        m_showLengths = on;
        m_table->setColumnHidden(CartTableModel::ColumnLength, !on);
    } else if (option == 2) {
        m_boldPersonalArea = on;
        applyPersonalArea();
    }
}

void uAudioBrowser::LoadSettings(const QString &application, const QString &section)
{
    const config::RegistryUtility registry;
    const QString key = audiobrowser::SettingsKey(application, section);
    const auto root = config::RegistryRoot::CurrentUser;
    setDisplayOption(1, registry.ReadNumber(root, key, QString::fromLatin1(audiobrowser::kShowLengthsValue), m_showLengths ? 1 : 0) != 0);
    setDisplayOption(2, registry.ReadNumber(root, key, QString::fromLatin1(audiobrowser::kBoldPersonalAreaValue), m_boldPersonalArea ? 1 : 0) != 0);
    const QString last = registry.ReadString(root, key, QString::fromLatin1(audiobrowser::kLastCartValue));
    if (!last.isEmpty() && HDReference().isEmpty())
        setStartingCart(last);
}

void uAudioBrowser::SaveSettings(const QString &application, const QString &section) const
{
    config::RegistryUtility registry;
    const QString key = audiobrowser::SettingsKey(application, section);
    const auto root = config::RegistryRoot::CurrentUser;
    registry.WriteNumber(root, key, QString::fromLatin1(audiobrowser::kShowLengthsValue), m_showLengths ? 1 : 0);
    registry.WriteNumber(root, key, QString::fromLatin1(audiobrowser::kBoldPersonalAreaValue), m_boldPersonalArea ? 1 : 0);
    if (const QString cart = HDReference(); !cart.isEmpty())
        registry.WriteString(root, key, QString::fromLatin1(audiobrowser::kLastCartValue), cart);
}

void uAudioBrowser::Stop()
{
    // The browsing list reads a page at a time as rows come into view, so
    // only a report run outlasts the call that started it; it sees the
    // request between two carts.
    if (m_busy)
        m_stopRequested = true;
}

void uAudioBrowser::Close()
{
    Stop();
    setDuzoRazAudio(nullptr);
    setCurrentUser(nullptr);
    m_details->clear();
}

void uAudioBrowser::showDetails(const QString &cart)
{
    const auto item = m_store && !cart.isEmpty() ? audiostore::GetStoredCart(m_store.get(), cart) : nullptr;
    if (!item) {
        m_details->setText(cart.isEmpty() ? QString()
                                          : QStringLiteral("<b>Cart %1</b><br>Empty").arg(cart.toHtmlEscaped()));
        return;
    }
    // Lengths as the list shows them: one rounding for the one cart.
    const auto seconds = [](float s) { return CartTableModel::lengthText(s); };
    QString html = QStringLiteral("<b>Cart %1</b><br><big><b>%2</b></big>")
                       .arg(item->HDReference().toHtmlEscaped(), item->Title().toHtmlEscaped());
    const auto row = [&html](const QString &name, const QString &value) {
        if (!value.trimmed().isEmpty())
            html += QStringLiteral("<br><span style=\"color:gray\">%1</span> %2").arg(name, value.toHtmlEscaped());
    };
    row(QStringLiteral("Performer:"), item->Performer());
    row(QStringLiteral("Length:"), seconds(item->Length()));
    row(QStringLiteral("Intro:"), item->IntroDuration() > 0 ? seconds(item->IntroDuration()) : QString());
    row(QStringLiteral("Extro:"), item->Extro() > 0 ? seconds(item->Extro()) : QString());
    row(QStringLiteral("Category:"), item->CategoryName());
    row(QStringLiteral("Type:"), item->ContentTypeName());
    row(QStringLiteral("Notes:"), item->Notes());
    m_details->setText(html);
}

void uAudioBrowser::Initialise()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    const QString current = HDReference();
    m_model->setStore(m_store);
    applyPersonalArea();
    if (m_model->rowCount() == 0)
        return;
    for (const QString &cart : {current, m_startingCart, QStringLiteral("1")})
        if (!cart.isEmpty() && setHDReference(cart))
            return;
}

void uAudioBrowser::UpdateDisplay()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    m_model->reload();
    if (m_displayMode == 1)
        showDetails(HDReference());
}

QString uAudioBrowser::HDReference() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? m_model->cartOfRow(current.row()) : QString();
}

bool uAudioBrowser::setHDReference(const QString &cart)
{
    const int row = m_model->rowOfCart(m_store ? m_store->NormaliseCart(cart) : cart);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, CartTableModel::ColumnCart);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void uAudioBrowser::jumpToTypedCart()
{
    if (setHDReference(m_cartBox->text()))
        m_table->setFocus();
    else
        m_cartBox->selectAll();
}

void uAudioBrowser::selectEveryCart()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // One range for the whole list: the list holds every number of the
    // store, and the selection stays a single run however many there are.
    // The current cart stays current, so the commands on one cart keep it.
    const QItemSelection all(m_model->index(0, 0), m_model->index(rows - 1, CartTableModel::ColumnCount - 1));
    m_table->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void uAudioBrowser::sendSelectionToPad()
{
    if (!m_store)
        return;
    // The selection as runs of rows: a run of thousands of empty cart
    // numbers costs one catalogue read, not one per number.
    QList<QPair<int, int>> runs;
    for (const QItemSelectionRange &range : m_table->selectionModel()->selection())
        runs << qMakePair(range.top(), range.bottom());
    if (runs.isEmpty() && m_table->currentIndex().isValid())
        runs << qMakePair(m_table->currentIndex().row(), m_table->currentIndex().row());
    std::sort(runs.begin(), runs.end());
    auto items = std::make_shared<audiostore::HDItemList>();
    int sent = -1; // the last row sent, so overlapping runs send a cart once
    for (const auto &[top, bottom] : std::as_const(runs)) {
        QList<audiostore::CartSummary> stored;
        m_store->GetCartSummaries(m_model->cartOfRow(top), m_model->cartOfRow(bottom), &stored);
        for (const audiostore::CartSummary &summary : std::as_const(stored)) {
            const int row = m_model->rowOfCart(summary.cart);
            if (row <= sent)
                continue;
            sent = row;
            if (auto item = audiostore::GetStoredCart(m_store.get(), summary.cart))
                items->Add(item);
        }
    }
    emit ItemsToPad(items);
}

bool uAudioBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reportTable && event->type() == QEvent::KeyPress && reportKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            selectEveryCart();
            return true;
        }
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QWidget::eventFilter(watched, event);
        const QString cart = HDReference();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!cart.isEmpty())
                emit CartChosen(cart);
            return true;
        case Qt::Key_Delete: {
            bool handled = false;
            if (!cart.isEmpty())
                emit Command(QStringLiteral("delete"), handled);
            if (handled)
                m_model->refreshCart(cart);
            return true;
        }
        case Qt::Key_Space:
            if (!cart.isEmpty())
                emit PlayCart(cart);
            return true;
        case Qt::Key_F2:
            if (!cart.isEmpty())
                emit EditCart(cart);
            return true;
        case Qt::Key_F10:
        case Qt::Key_Menu: {
            if (key->key() == Qt::Key_F10 && key->modifiers() != Qt::ShiftModifier)
                break;
            // The menu a right click opens, under the current cart.
            const QModelIndex current = m_table->currentIndex();
            const QRect row = current.isValid() ? m_table->visualRect(current) : QRect();
            if (!cart.isEmpty())
                emit CartMenuKey(m_table->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint()));
            return true;
        }
        default:
            break;
        }
    }
    if (watched == m_table->viewport() && dragMouse(event))
        return true;
    if (watched == m_table->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            // The cart under the pointer is the one a right click's menu acts on.
            const QModelIndex index = m_table->indexAt(mouse->position().toPoint());
            if (index.isValid() && !m_table->selectionModel()->isRowSelected(index.row(), {}))
                m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
            else if (index.isValid())
                m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // The press has already made the cart under the pointer current.
            const QPoint at = mouse->position().toPoint();
            emit CartMouseUp(buttonValue(mouse->button()), shiftValue(mouse->modifiers()), at.x(), at.y());
            return mouse->button() == Qt::RightButton;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool uAudioBrowser::dragMouse(QEvent *event)
{
    if (!m_dragTextMaker)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragCart.clear();
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier) {
            const QModelIndex index = m_table->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                m_dragCart = m_model->cartOfRow(index.row());
                m_dragPress = mouse->position().toPoint();
            }
        }
        return false; // the press still makes the cart current
    case QEvent::MouseButtonRelease:
        m_dragCart.clear();
        return false;
    case QEvent::MouseMove: {
        if (m_dragCart.isEmpty() || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // Short of the drag distance the move is the table's own; beyond it
        // the cart is dragged and no range of carts is selected.
        if ((mouse->position().toPoint() - m_dragPress).manhattanLength() < QApplication::startDragDistance())
            return true;
        const QString cart = std::exchange(m_dragCart, QString());
        const QString text = m_dragTextMaker(cart);
        if (text.isEmpty())
            return true;
        auto *drag = new QDrag(m_table);
        auto *data = new QMimeData;
        data->setText(text);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        return true;
    }
    default:
        return false;
    }
}

int32_t uAudioBrowser::Callback(int32_t EventReference, QString &HDReference1, QString &HDReference2, int32_t,
                                bool &)
{
    switch (EventReference) {
    case audiostore::kEventCartSaved:
    case audiostore::kEventCartDeleted:
        m_model->refreshCart(HDReference1);
        break;
    case audiostore::kEventCartMoved:
        m_model->refreshCart(HDReference1);
        m_model->refreshCart(HDReference2);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace controls
