#include "frmSelectBulletin.h"

#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "directory/DirectoryTree.h"
#include "icons/CategoryIcons.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/DateUtility.h"
#include "utility/DayAndTime.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desk {

namespace {
namespace B = newscore::schema::Bulletins;
using database::Connection;

constexpr int kModifiedWidth = 147; // 2200 twips
constexpr int kKeyRole = Qt::UserRole;

QString q(database::Identifier name) { return Connection::quote(name); }

// The number after a node's or row's key letter ("c200", "b17").
int numberOfKey(const QString &key) { return key.mid(1).toInt(); }

// The node and every node below it, depth first.
void collectNumbers(const QTreeWidgetItem *node, QVariantList &numbers)
{
    numbers << numberOfKey(node->data(0, kKeyRole).toString());
    for (int i = 0; i < node->childCount(); ++i)
        collectNumbers(node->child(i), numbers);
}
} // namespace

frmSelectBulletin::frmSelectBulletin(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QString::fromLatin1(WindowKinds::frmSelectBulletin));
    setWindowTitle(QStringLiteral("Select Bulletin"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Tag = QStringLiteral("0");

    treeCategories = new QTreeWidget(this);
    treeCategories->setObjectName(QStringLiteral("treeCategories"));
    treeCategories->setHeaderHidden(true);
    lvwBulletins = new QTreeWidget(this);
    lvwBulletins->setObjectName(QStringLiteral("lvwBulletins"));
    lvwBulletins->setRootIsDecorated(false);
    lvwBulletins->setUniformRowHeights(true);
    lvwBulletins->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwBulletins->setSortingEnabled(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(treeCategories);
    splitter->addWidget(lvwBulletins);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 520});

    cmdDelete = new QPushButton(QStringLiteral("Delete Bulletin(s)"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(760, 460);

    connect(cmdOK, &QPushButton::clicked, this, &frmSelectBulletin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectBulletin::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSelectBulletin::cmdDelete_Click);
    connect(treeCategories, &QTreeWidget::itemClicked, this, [this] { UpdateDisplay(); });
    connect(lvwBulletins, &QTreeWidget::itemClicked, this, [this] { rowClicked(); });
    connect(lvwBulletins, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });

    // Loading: the columns, then the tree and the root's bulletins.
    const services::BusyPointer busy;
    lvwBulletins->setColumnCount(4);
    lvwBulletins->setHeaderLabels(
        {QStringLiteral("Title"), QStringLiteral("~"), QStringLiteral("Last Modified"), QStringLiteral("Used")});
    lvwBulletins->header()->setSectionResizeMode(colTitle, QHeaderView::Stretch);
    lvwBulletins->header()->setStretchLastSection(false);
    lvwBulletins->setColumnWidth(colModified, kModifiedWidth);
    lvwBulletins->headerItem()->setTextAlignment(colModified, Qt::AlignCenter);
    // The date column only carries the sortable date; the use count is kept
    // out of sight as well.
    lvwBulletins->setColumnHidden(colModifiedDate, true);
    lvwBulletins->setColumnHidden(colUsed, true);
    UpdateBulletinCategories();
}

frmSelectBulletin::~frmSelectBulletin() = default;

void frmSelectBulletin::setLargeMode(bool large)
{
    m_largeMode = large;
    QFont font = lvwBulletins->font();
    font.setPointSize(large ? 12 : 8);
    lvwBulletins->setFont(font);
    UpdateDisplay();
}

void frmSelectBulletin::UpdateBulletinCategories()
{
    qlGeneral::WriteTrace(QStringLiteral("Start UpdateBulletinCategories"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
    qlGeneral::WriteTrace(QStringLiteral("Preparing bcat boxes"), qlGeneral::kTraceEntryLevel);
    treeCategories->clear();
    const auto &db = newsProgram().NewsDB;
    const directory::DirectoryTree::Ptr root = db ? db->BulletinCategories() : nullptr;
    if (root) {
        ql::BuildIconImageList(root, QStringLiteral("bcat"), ql::isSquare, imgCatIcons, 0);
        addCategory(nullptr, root, true);
        QTreeWidgetItem *top = treeCategories->topLevelItem(0);
        top->setExpanded(true);
        treeCategories->setCurrentItem(top);
    }
    UpdateDisplay();
    qlGeneral::WriteTrace(QStringLiteral("Finish UpdateBulletinCategories"), qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiOutdent);
}

void frmSelectBulletin::addCategory(QTreeWidgetItem *parent, const directory::DirectoryTree::Ptr &category,
                                    bool isRoot)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeCategories);
    node->setText(0, category->Description());
    node->setData(0, kKeyRole, QStringLiteral("c") + QString::number(category->ItemNumber()));
    const QString imageKey = ql::GetItemImageKey(category, QStringLiteral("bcat"), imgCatIcons);
    if (imgCatIcons.Contains(imageKey)) {
        QPixmap picture = QPixmap::fromImage(imgCatIcons.Item(imageKey));
        picture.setMask(picture.createMaskFromColor(imgCatIcons.MaskColour()));
        node->setIcon(0, QIcon(picture));
    }
    if (!isRoot && category->ForeColour() != directory::DirectoryTree::kNoForeColour)
        node->setForeground(0, ql::oleColourToQColor(category->ForeColour()));
    for (int16_t i = 1; i <= category->ChildCount(); ++i)
        addCategory(node, category->Child(i), false);
    node->setExpanded(true);
}

void frmSelectBulletin::UpdateDisplay()
{
    lvwBulletins->clear();
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->ADOConnection())
        return;

    QString sql = QStringLiteral("SELECT %1,%2,%3,%4 FROM %5")
                      .arg(q(B::Reference), q(B::Title), q(B::LastModified), q(B::UsedCount), q(B::Table));
    QVariantList numbers;
    bool byTitle = false;
    if (const QTreeWidgetItem *node = treeCategories->currentItem()) {
        directory::DirectoryTree::Ptr entry;
        const auto &root = db->BulletinCategories();
        if (!node->parent()) {
            entry = root;
        } else {
            collectNumbers(node, numbers);
            if (root)
                entry = root->FindItem(int16_t(numbers.first().toInt()));
            QStringList tests;
            for (qsizetype i = 0; i < numbers.size(); ++i)
                tests << q(B::Category) + QStringLiteral("=?");
            sql += QStringLiteral(" WHERE (") + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        byTitle = entry && entry->UserLong() == 1;
    }
    // Bulletins never saved with a date come first on every engine.
    sql += byTitle ? QStringLiteral(" ORDER BY %1").arg(q(B::Title))
                   : QStringLiteral(" ORDER BY CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(q(B::LastModified));
    sql += QStringLiteral(", %1").arg(q(B::Reference));

    database::Query rows = db->ADOConnection()->query(sql, numbers);
    if (!rows.isOk()) {
        qlGeneral::WriteTrace(QStringLiteral("The bulletins could not be listed: ") + rows.error(),
                              qlGeneral::kTraceStepLevel);
        return;
    }
    QList<QTreeWidgetItem *> items;
    while (rows.next()) {
        auto *row = new QTreeWidgetItem;
        row->setData(colTitle, kKeyRole, QStringLiteral("b") + QString::number(rows.value(0).toLongLong()));
        row->setText(colTitle, rows.value(1).toString());
        const QDateTime stored = rows.dateValue(2);
        const double utc = stored.isValid() ? ql::dateTimeToUtcOle(stored) : 0;
        if (utc != 0) {
            const double local = ql::dateUtility().UtcToLocal(utc);
            row->setText(colModifiedDate, QString::number(local, 'g', 15));
            const QDateTime wall = ql::oleToDateTime(local);
            row->setText(colModified, QLocale().toString(wall.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                          wall.time().toString(QStringLiteral("HH:mm")));
        } else {
            row->setText(colModifiedDate, QStringLiteral("0"));
        }
        const int used = rows.value(3).toInt();
        row->setText(colUsed, used > 0 ? QString::number(used) : QString());
        row->setTextAlignment(colModified, Qt::AlignCenter);
        row->setTextAlignment(colUsed, Qt::AlignCenter);
        items << row;
    }
    lvwBulletins->addTopLevelItems(items);
    // The dates take the room they need in the large text.
    lvwBulletins->resizeColumnToContents(colModified);
    if (lvwBulletins->columnWidth(colModified) < kModifiedWidth)
        lvwBulletins->setColumnWidth(colModified, kModifiedWidth);
    if (items.isEmpty()) {
        cmdOK->setEnabled(false);
        cmdDelete->setEnabled(false);
        return;
    }
    lvwBulletins->clearSelection();
    QTreeWidgetItem *last = items.last();
    lvwBulletins->setCurrentItem(last);
    last->setSelected(true);
    lvwBulletins->scrollToItem(last);
    rowClicked();
}

void frmSelectBulletin::rowClicked()
{
    cmdDelete->setEnabled(true);
    cmdOK->setEnabled(true);
}

void frmSelectBulletin::cmdOK_Click()
{
    const QTreeWidgetItem *row = lvwBulletins->currentItem();
    Tag = row && row->isSelected() ? QString::number(numberOfKey(row->data(colTitle, kKeyRole).toString()))
                                   : QStringLiteral("0");
    accept();
}

void frmSelectBulletin::cmdCancel_Click()
{
    Tag = QStringLiteral("0");
    reject();
}

void frmSelectBulletin::cmdDelete_Click()
{
    QList<int32_t> references;
    for (int i = 0; i < lvwBulletins->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwBulletins->topLevelItem(i);
        if (row->isSelected())
            references << numberOfKey(row->data(colTitle, kKeyRole).toString());
    }
    if (references.isEmpty())
        return;
    if (services::msgBox(QStringLiteral("Are you sure you want to delete the selected bulletin(s)?"),
                         services::vbYesNo | services::vbQuestion) != services::vbYes)
        return;
    if (const auto &db = newsProgram().NewsDB)
        for (const int32_t reference : references)
            if (!db->DeleteBulletin(reference))
                break; // the news database has said why
    UpdateDisplay();
}

void frmSelectBulletin::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // The close box ends with no choice; the opener unloads the window.
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        cmdCancel_Click();
    }
}

} // namespace desk
