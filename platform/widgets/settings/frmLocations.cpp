#include "frmLocations.h"

#include "SettingsRows.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

namespace {

LocationValues valuesOf(audiostore::DuzoRazGeneral &general)
{
    return {general.LocationsProfile(), [&general](int32_t kind) { return general.GetLocation(kind); },
            [&general](int32_t kind, const QString &value) { general.SetLocation(kind, value); }};
}

} // namespace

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
    for (const Row &row : std::as_const(m_rows)) {
        const QString value = row.folder ? tidyFolder(row.edit->text()) : row.edit->text().trimmed();
        if (value == m_values.get(row.kind))
            continue;
        m_values.set(row.kind, value);
        m_changed = true;
    }
    accept();
    return true;
}

} // namespace settings
