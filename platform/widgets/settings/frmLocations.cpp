#include "frmLocations.h"

#include "SettingsRows.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "database/DatabaseAddress.h"
#include "directory/DirectoryConfiguration.h"
#include "services/Interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

namespace {

LocationValues valuesOf(audiostore::DuzoRazGeneral &general)
{
    return {general.LocationsProfile(), [&general](int32_t kind) { return general.GetLocation(kind); },
            [&general](int32_t kind, const QString &value) { general.SetLocation(kind, value); }, true};
}

bool holdsSqliteFile(const QString &folder, const char *name)
{
    return QFileInfo(QDir(folder).filePath(database::DatabaseAddress::sqliteFileName(QString::fromLatin1(name))))
        .isFile();
}

// A news databases folder holds one folder per database; an embedded one
// holds its file "<name>.sqlite" in it.
bool holdsNewsDatabases(const QString &folder, bool onServer)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (onServer || QFileInfo(dir.filePath(name + QLatin1Char('/') +
                                               database::DatabaseAddress::sqliteFileName(name)))
                            .isFile())
            return true;
    }
    return false;
}

} // namespace

QString frmLocations::emptyFolderQuestion(int32_t kind, const QString &folder) const
{
    const QString quoted = QLatin1Char('\'') + folder + QLatin1Char('\'');
    switch (kind) {
    case config::plDirectoryFolder:
        // A directory on a server keeps nothing in the folder.
        if (!m_values.get(config::plDirectoryConnection).trimmed().isEmpty() ||
            holdsSqliteFile(folder, directory::kDirectoryDatabaseName))
            return QString();
        return quoted + QStringLiteral(" holds no directory of users. Use it and start a new one?");
    case config::plNewsDatabaseLocation: {
        const QString server =
            txtNewsConnection ? txtNewsConnection->text() : m_values.get(config::plNewsDatabaseConnection);
        if (holdsNewsDatabases(folder, !server.trimmed().isEmpty()))
            return QString();
        return quoted + QStringLiteral(" holds no news databases. Use it and start new ones?");
    }
    case config::plAudioStoreFolder:
        if (holdsSqliteFile(folder, audiostore::kCatalogueName))
            return QString();
        return quoted + QStringLiteral(" holds no audio store. Use it and start a new one?");
    default:
        return QString();
    }
}

frmLocations::frmLocations(audiostore::DuzoRazGeneral &general, int32_t mask, QWidget *parent)
    : frmLocations(valuesOf(general), mask, parent)
{
}

frmLocations::frmLocations(LocationValues values, int32_t mask, QWidget *parent)
    : QDialog(parent)
    , m_values(std::move(values))
{
    setObjectName(QStringLiteral("frmLocations"));
    setWindowTitle(QStringLiteral("Orvella File Locations"));
    auto *grid = new QGridLayout(this);
    auto *intro = new QLabel(QStringLiteral("Locations of profile '%1':").arg(m_values.profile), this);
    grid->addWidget(intro, 0, 0, 1, 3);
    struct Shown {
        int32_t bit;
        int32_t kind;
        const char *caption;
        const char *name;
        Browse browse;
        const char *chooser;
        QLineEdit **box;
    };
    const Shown shown[] = {
        {lmDataFolder, config::plDataFolder, "&Data folder:", "txtDataLocation", Browse::Folder,
         "Select the Data Location folder", &txtDataLocation},
        {lmNewsDatabaseConnection, config::plNewsDatabaseConnection, "News database &server:", "txtNewsConnection",
         Browse::None, "", &txtNewsConnection},
        {lmNewsDatabaseLocation, config::plNewsDatabaseLocation, "&News databases folder:", "txtNewsLocation",
         Browse::Folder, "Select the folder of the news databases", &txtNewsLocation},
        {lmAudioStoreFolder, config::plAudioStoreFolder, "&Vedovidav folder:", "txtAudioStoreLocation", Browse::Folder,
         "Select the DarirArer Location folder", &txtAudioStoreLocation},
        {lmDirectoryFolder, config::plDirectoryFolder, "&Quenlow Directory folder:", "txtDirectoryLocation",
         Browse::Folder, "Select the Quenlow Directory's folder", &txtDirectoryLocation},
    };
    for (const Shown &s : shown) {
        if ((mask & s.bit) == 0)
            continue;
        TextRow row = addTextRow(grid, QString::fromUtf8(s.caption), QString::fromLatin1(s.name), s.browse,
                                 QString::fromUtf8(s.chooser));
        row.edit->setText(m_values.get(s.kind));
        row.edit->setCursorPosition(0);
        row.edit->setMinimumWidth(420);
        *s.box = row.edit;
        m_rows.append({s.kind, row.edit, s.browse == Browse::Folder});
        if (row.browse)
            m_browseButtons.append(row.browse);
    }
    if (txtNewsConnection) {
        addConfigureButton(grid, txtNewsConnection);
        txtNewsConnection->setPlaceholderText(QStringLiteral("empty: news databases as files in the folder below"));
        txtNewsConnection->setToolTip(
            QStringLiteral("PostgreSQL settings such as \"host=newsdb port=5432 user=news\".\n"
                           "Never a password: keep it in PostgreSQL's password file."));
    }
    const DialogButtons buttons = addDialogButtons(this, grid, 3);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

bool frmLocations::DisplayLocations(audiostore::DuzoRazGeneral &general, int32_t mask, bool allowBrowse, bool,
                                    QWidget *owner)
{
    return DisplayLocations(valuesOf(general), mask, allowBrowse, owner);
}

bool frmLocations::DisplayLocations(LocationValues values, int32_t mask, bool allowBrowse, QWidget *owner)
{
    frmLocations dialog(std::move(values), mask, owner);
    for (QPushButton *button : std::as_const(dialog.m_browseButtons))
        button->setVisible(allowBrowse);
    dialog.exec();
    return dialog.Changed();
}

bool frmLocations::cmdOK_Click()
{
    if (txtNewsConnection) {
        if (const QString why = connectionTextProblem(txtNewsConnection->text()); !why.isEmpty()) {
            refuse(QStringLiteral("The news database server settings"), why);
            txtNewsConnection->setFocus();
            return false;
        }
    }
    // A changed folder that holds none of what the old one held is most
    // often a slip of the keyboard: used, it would start a new, empty
    // directory, set of news databases or store. It is asked about first,
    // No being the answer that keeps everything as it was. A location set
    // for the first time, or in a set-up, is not asked about.
    QList<QPair<const Row *, QString>> changed;
    for (const Row &row : std::as_const(m_rows)) {
        const QString value = row.folder ? tidyFolder(row.edit->text()) : row.edit->text().trimmed();
        const QString before = m_values.get(row.kind);
        if (value == before)
            continue;
        if (m_values.foldersInUse && row.folder && !before.trimmed().isEmpty() && !value.isEmpty()) {
            if (const QString question = emptyFolderQuestion(row.kind, value);
                !question.isEmpty() &&
                services::msgBox(question, services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) !=
                    services::vbYes) {
                row.edit->setFocus();
                row.edit->selectAll();
                return false;
            }
        }
        changed.append({&row, value});
    }
    for (const auto &[row, value] : std::as_const(changed)) {
        m_values.set(row->kind, value);
        m_changed = true;
    }
    accept();
    return true;
}

} // namespace settings
