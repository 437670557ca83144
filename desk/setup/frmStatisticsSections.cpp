// The four sections of the statistics window, their category rows and
// their counts. Every value travels into SQL bound.

#include "frmStatistics.h"

#include "frmStatisticsTexts.h"

#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "newscore/database/DatabaseSize.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <deque>
#include <stdexcept>

namespace setup {

namespace {

using database::Connection;
namespace schema = newscore::schema;

// A failed count ends the gathering with its reason.
[[noreturn]] void fail(const QString &what, const QString &why)
{
    // toStdString gives UTF-8, so whoever catches the error has to read what() as UTF-8 to get the
    // text back.
    throw std::runtime_error((what + QStringLiteral(": ") + why).toStdString());
}

// Runs a query whose first column is a count and returns that number. The entries of values fill
// the question marks in order. A query that fails or yields no row throws through fail, so a
// returned 0 means that nothing matched. The reason comes from the query's own error, or from the
// connection's last error when the query has none.
int64_t countOf(Connection &connection, const QString &sql, const QVariantList &values)
{
    database::Query count = connection.query(sql, values);
    if (!count.isOk() || !count.next())
        fail(QStringLiteral("counting"), count.error().isEmpty() ? connection.lastError() : count.error());
    return count.value(0).toLongLong();
}

// Gives the news database's connection only if it is there and open. A missing database, a missing
// connection and a closed one all come back as null, so callers need a single test before they
// count.
std::shared_ptr<Connection> openConnection(const std::shared_ptr<newscore::cNewsDB> &db)
{
    std::shared_ptr<Connection> connection = db ? db->ADOConnection() : nullptr;
    return connection && connection->isOpen() ? connection : nullptr;
}

// "DATA: 0Gb 12Mb.  LOG: 0Gb 1Mb."
QString serverSizeText(const newscore::DatabaseSize &size)
{
    // Each arg call fills the lowest marker still left, so the order of the four calls decides
    // which number lands where.
    return QStringLiteral("DATA: %1Gb %2Mb.  LOG: %3Gb %4Mb.")
        .arg(size.DataGb)
        .arg(size.DataMb)
        .arg(size.LogGb)
        .arg(size.LogMb);
}

// Running sums for one block of 1,000 cart numbers. Both start at zero, so a block without files
// still gives a valid row.
struct CartBlock {
    int64_t bytes = 0;
    int32_t files = 0;
};

} // namespace

void frmStatistics::AddGeneralInformation()
{
    addRow(QStringLiteral("General Information :"), QString(), true);
    addRow(QStringLiteral("Software"), QStringLiteral("%1 (v%2.%3.%4)")
                                           .arg(QString::fromLatin1(desk::kProductName))
                                           .arg(desk::kVersionMajor)
                                           .arg(desk::kVersionMinor)
                                           .arg(desk::kVersionRevision));
    repaintList();
    // Called directly rather than awaited, since timer signals are delivered by the event loop and
    // this code is holding the thread.
    tmrActivity_Timer();
}

// Without an open directory the section is a single row under its heading. Otherwise each figure
// is read from the directory in turn, with the strip moved between the reads. The size is the one
// figure taken from outside the directory object, either from the server or from the file system.
void frmStatistics::AddDirectoryStatistics()
{
    addBlankRow();
    addRow(QStringLiteral("Quenlow Directory :"), QString(), true);
    const std::shared_ptr<directory::Directory> dir = desk::programObjects().Directory;
    if (!dir) {
        addRow(QStringLiteral("No Directory Open"));
    } else {
        // The embedded directory is its SQLite file; a shared one is a
        // database on its server, sized there.
        const std::shared_ptr<Connection> connection = dir->DatabaseConnection();
        // Without a connection this is false and the name stays empty, so the size below is taken
        // as 0 bytes and the row reads "Not found.".
        const bool server = connection && connection->engine() != database::Engine::SQLite;
        const QString name = connection ? connection->databaseName() : QString();
        addRow(QStringLiteral("Database File name"), name);
        if (server) {
            const std::optional<newscore::DatabaseSizeResult> size = newscore::ReadDatabaseSize(*connection, name);
            addRow(QStringLiteral("Database File Size"),
                   size && size->found ? serverSizeText(size->size) : QStringLiteral("Not found."));
        } else {
            addRow(QStringLiteral("Database File Size"),
                   DirectoryFileSizeText(name.isEmpty() ? 0 : QFileInfo(name).size()));
        }
        tmrActivity_Timer();

        // An empty list can mean no contacts or a failed read. Only LastError tells them apart, so
        // it is looked at when the list is empty, and a failure ends the gathering instead of
        // showing 0.
        const auto contacts = dir->Contacts(0);
        if (contacts.isEmpty() && !dir->LastError().isEmpty())
            fail(QStringLiteral("reading the contacts"), dir->LastError());
        addRow(QStringLiteral("Number Contacts"), QString::number(contacts.size()));
        tmrActivity_Timer();
        addRow(QStringLiteral("Number Users"), QString::number(dir->Users().size()));
        tmrActivity_Timer();

        const std::shared_ptr<directory::DirectoryUser> user = dir->CurrentUser();
        addRow(QStringLiteral("Current User"),
               user ? user->FullName() + QStringLiteral(" (\"") + user->LoginName() + QStringLiteral("\")")
                    : QStringLiteral("Not logged in"));
        // Entries without an address are left out, so the figure can be lower than the number of
        // entries in the directory's list.
        int websites = 0;
        for (const directory::Website &site : dir->Websites())
            if (!site.Address().isEmpty())
                ++websites;
        addRow(QStringLiteral("Number Websites"), QString::number(websites));
    }
    repaintList();
    tmrActivity_Timer();
}

// Adds nothing at all, not even a heading, when no news database is open or its information is
// missing. The category trees must come before the total row, because walking the story tree is
// what adds up mlngTotalStories. The counts per top category further down use a query of their own
// and leave that total alone.
void frmStatistics::AddNewsDatabaseStatistics()
{
    const std::shared_ptr<newscore::cNewsDB> db = desk::newsProgram().NewsDB;
    if (!db || !db->DatabaseInfo())
        return;
    const std::shared_ptr<newscore::DatabaseInfo> info = db->DatabaseInfo();
    addBlankRow();
    addRow(QStringLiteral("News Database:"), QString(), true);
    addRow(QStringLiteral("Database File name"), info->DatabaseFileName());
    addRow(QStringLiteral("Database Title"), info->StationName());
    tmrActivity_Timer();

    if (db->ISSqlServer()) {
        newscore::DatabaseSize size;
        // The arguments run megabytes first, data before log, then gigabytes in the same order,
        // which differs from the order in which serverSizeText prints them. When the call reports
        // failure the size row is left out.
        if (db->GetSQLServerDBSize(info->DatabaseName(), size.DataMb, size.LogMb, size.DataGb, size.LogGb))
            addRow(QStringLiteral("Database File Size"), serverSizeText(size));
    } else {
        addRow(QStringLiteral("Database File Size"), NewsFileSizeText(QFileInfo(info->DatabaseFileName()).size()));
    }
    tmrActivity_Timer();
    // CountCategoryStories only ever adds to this field, so without the reset a second gathering
    // would start from the first one's total.
    mlngTotalStories = 0;

    const struct {
        const char *heading;
        directory::DirectoryTree::Ptr tree;
        Items items;
    } trees[] = {{"Story Categories", db->StoryCategories(), Items::Stories},
                 {"Audio Categories", db->AudioCategories(), Items::Audio},
                 {"Bulletin Categories", db->BulletinCategories(), Items::Bulletins}};
    // A tree that is missing still gets its heading, with "0 categories", and AddCategoryRows then
    // adds no rows for it. The total row belongs to the story tree alone and is written right
    // after its walk.
    for (const auto &tree : trees) {
        addBlankRow();
        addRow(QString::fromLatin1(tree.heading),
               CategoryCountText(tree.tree ? int(tree.tree->ItemNumbers().size()) : 0), true);
        AddCategoryRows(nullptr, 0, tree.tree, tree.items);
        if (tree.items == Items::Stories) {
            addBlankRow();
            tmrActivity_Timer();
            addRow(QStringLiteral("Total Number Stories"), CountText(mlngTotalStories));
        }
    }
    tmrActivity_Timer();

    addBlankRow();
    addRow(QStringLiteral("News Stories:"), QString(), true);
    repaintList();
    const std::shared_ptr<Connection> connection = openConnection(db);
    const directory::DirectoryTree::Ptr stories = db->StoryCategories();
    // Without an open connection, or without the story tree, the heading stands with no rows
    // beneath it.
    if (connection && stories) {
        // Stories in the category or in one of its direct sub-categories.
        const QString sql = QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3 = ? OR %3 IN "
                                           "(SELECT %4 FROM %5 WHERE %6 = ?)")
                                .arg(Connection::quote(schema::Stories::Reference),
                                     Connection::quote(schema::Stories::Table),
                                     Connection::quote(schema::Stories::Category),
                                     Connection::quote(schema::CategoryTables::ItemNumber),
                                     Connection::quote(schema::CategoryTables::StoryCategories.Table),
                                     Connection::quote(schema::CategoryTables::ParentItemNumber));
        // Child numbers start at 1. The loop covers just the top categories, as the query itself
        // takes in one level of sub-categories. With 3 stories in a category, 2 in a child and 4
        // in a grandchild, the row shows 5.
        for (int16_t i = 1; i <= stories->ChildCount(); ++i) {
            const directory::DirectoryTree::Ptr child = stories->Child(i);
            const QString label = child->Description().isEmpty()
                                      ? QStringLiteral("(Category %1)").arg(i)
                                      : child->Description();
            // The same number is bound twice, once for the category itself and once as the parent
            // of its sub-categories.
            const int64_t count = countOf(*connection, sql, {int(child->ItemNumber()), int(child->ItemNumber())});
            tmrActivity_Timer();
            // A category is left out only when it has neither stories nor a description. One
            // without a description but with stories appears under its position, such as
            // "(Category 3)".
            if (count != 0 || !child->Description().isEmpty()) {
                addRow(label, CountText(count));
                repaintList();
            }
            tmrActivity_Timer();
        }
    }

    addBlankRow();
    addRow(QStringLiteral("News Bulletins:"), QString(), true);
    // With no open connection the count is taken as 0 and the row is still written. This counts
    // the whole bulletin table, so it can differ from the sum of the rows in the bulletin tree.
    const int64_t bulletins =
        connection ? countOf(*connection,
                             QStringLiteral("SELECT COUNT(%1) FROM %2")
                                 .arg(Connection::quote(schema::Bulletins::Reference),
                                      Connection::quote(schema::Bulletins::Table)),
                             {})
                   : 0;
    tmrActivity_Timer();
    addRow(QStringLiteral("Total Number Bulletins"), CountText(bulletins));
    repaintList();
    tmrActivity_Timer();
}

// Writes one row for the node, then calls itself for each child, so the rows come out parent first
// and in child order. Depth shows as four blanks per level: a node at level 2 is indented by
// eight. Returns the node's row, or null for a missing node.
QTreeWidgetItem *frmStatistics::AddCategoryRows(QTreeWidgetItem *ParentRow, int16_t Level,
                                                const directory::DirectoryTree::Ptr &Node, Items items)
{
    if (!Node)
        return nullptr;
    QTreeWidgetItem *row = addRow(QString(Level * 4, QLatin1Char(' ')) + Node->Description());
    // Only the root is called without a parent row, so it gets no count. Items filed under the
    // root's own number are therefore neither shown nor added to the story total.
    if (ParentRow)
        row->setText(1, ItemCountText(countCategoryItems(items, Node->ItemNumber())));
    for (int16_t i = 1; i <= Node->ChildCount(); ++i)
        AddCategoryRows(row, int16_t(Level + 1), Node->Child(i), items);
    return row;
}

// Counts the stories filed directly in one category and also adds them to mlngTotalStories.
// Because of that side effect it must run once per category in a gathering; a second call for the
// same number would count its stories twice in the total.
int32_t frmStatistics::CountCategoryStories(int32_t CategoryNumber)
{
    const std::shared_ptr<Connection> connection = openConnection(desk::newsProgram().NewsDB);
    if (!connection)
        return 0;
    const auto count = int32_t(countOf(*connection,
                                       QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3 = ?")
                                           .arg(Connection::quote(schema::Stories::Reference),
                                                Connection::quote(schema::Stories::Table),
                                                Connection::quote(schema::Stories::Category)),
                                       {CategoryNumber}));
    mlngTotalStories += count;
    return count;
}

// Picks the table that belongs to the tree being walked. Stories go through CountCategoryStories
// so that they reach the total. Each call is one query, so a tree costs as many queries as it has
// nodes below the root.
int64_t frmStatistics::countCategoryItems(Items items, int32_t category)
{
    if (items == Items::Stories)
        return CountCategoryStories(category);
    // The audio and bulletin trees count their own items, apart from the
    // stories' total.
    const std::shared_ptr<Connection> connection = openConnection(desk::newsProgram().NewsDB);
    if (!connection)
        return 0;
    // Anything that is not audio is taken as bulletins here, since stories have already returned.
    // A further kind of item would need its own branch.
    const bool audio = items == Items::Audio;
    return countOf(*connection,
                   QStringLiteral("SELECT COUNT(%1) FROM %2 WHERE %3 = ?")
                       .arg(Connection::quote(audio ? schema::Audio::Reference : schema::Bulletins::Reference),
                            Connection::quote(audio ? schema::Audio::Table : schema::Bulletins::Table),
                            Connection::quote(audio ? schema::Audio::Category : schema::Bulletins::Category)),
                   {category});
}

void frmStatistics::AddLocationRows(const QString &locations)
{
    // Empty parts are kept by the split, so "A||B" gives three rows with a blank one in the
    // middle.
    const QStringList parts =
        (locations.isEmpty() ? QStringLiteral("(Unknown)") : locations).split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); ++i)
        addRow(i == 0 ? QStringLiteral("File Location(s)") : QString(), parts[i]);
}

// Sums the audio files by cart number. The table of blocks is sized from the lowest and highest
// cart, the files found are added to their blocks, and only then are the rows written. Without an
// audio store the section is left out entirely.
void frmStatistics::AddDarirArerStatistics()
{
    const desk::ProgramObjects &run = desk::programObjects();
    const std::shared_ptr<audiostore::DuzoRazAudio> store = run.DuzoRazAudio;
    if (!store)
        return;
    addBlankRow();
    addRow(QStringLiteral("Audio Wall:"), QString(), true);
    addRow(QStringLiteral("Number of Carts"), store->GetMaxCartNumber(QString()));
    // The folder is asked of the general object's store when there is one, and of the program's
    // own store otherwise.
    const std::shared_ptr<audiostore::DuzoRazAudio> general =
        run.DuzoRazGeneral ? run.DuzoRazGeneral->DuzoRazAudio() : nullptr;
    AddLocationRows((general ? general : store)->AudioStoreFolder());
    tmrActivity_Timer();

    addBlankRow();
    addRow(QStringLiteral("Cart Summary:"), QString(), true);
    const int64_t first = store->GetMinCartNumber().toLongLong();
    const int64_t last = store->GetMaxCartNumber(QString()).toLongLong();
    // One entry per block of 1,000 cart numbers, from the first cart's block
    // to the last cart's; a cart outside them widens the table.
    int64_t lowBlock = (first - 1) / 1000;
    std::deque<CartBlock> blocks(size_t(std::max<int64_t>(0, (last - 1) / 1000 - lowBlock + 1)));
    int64_t totalBytes = 0;
    int32_t filesFound = 0;
    int64_t walked = 0;
    // Every cart's audio file found at once (one catalogue read, one listing
    // of the folder), then each measured.
    QList<QPair<QString, QString>> found;
    if (!store->GetAudioFiles(QString::number(first), QString::number(last), &found))
        fail(QStringLiteral("reading the carts"), QStringLiteral("the audio store's database did not answer as it should"));
    for (const auto &[cart, file] : std::as_const(found)) {
        // Counted before the file is looked at, so entries without a file also keep the strip
        // moving, one step for every 50 entries.
        if (++walked % 50 == 0)
            tmrActivity_Timer();
        const QFileInfo audio(file);
        // A path that leads to no file adds neither to the file count nor to the bytes.
        if (!audio.isFile())
            continue;
        bool whole = false;
        const int64_t number = cart.toLongLong(&whole);
        if (!whole)
            fail(QStringLiteral("reading cart ") + cart, QStringLiteral("it is no cart number"));
        const int64_t b = (number - 1) / 1000;
        // Each entry put in front lowers lowBlock by one, so blocks[0] keeps standing for block
        // lowBlock. Both lines must stay together, or the sums would land in the wrong rows.
        while (b < lowBlock) {
            blocks.push_front(CartBlock());
            --lowBlock;
        }
        while (b >= lowBlock + int64_t(blocks.size()))
            blocks.push_back(CartBlock());
        // Taken after both loops, when b is certain to lie inside the table.
        CartBlock &block = blocks[size_t(b - lowBlock)];
        block.bytes += audio.size();
        ++block.files;
        totalBytes += audio.size();
        ++filesFound;
    }
    // Blocks without files are listed too, with a file count of 0. Block 2 is labelled "Carts 2001
    // to 3000", the reverse of the division above.
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int64_t b = lowBlock + int64_t(i);
        addRow(QStringLiteral("Carts %1 to %2").arg(1000 * b + 1).arg(1000 * b + 1000),
               QStringLiteral("%1    (%2)").arg(blocks[i].files).arg(CartSizeText(blocks[i].bytes)));
    }
    addRow(QStringLiteral("Total"), QStringLiteral("%1   (%2)").arg(filesFound).arg(CartSizeText(totalBytes)), true);
    repaintList();
}

} // namespace setup
