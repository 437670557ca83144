// The configure dialog of a database connection: the four boxes show and
// set the server settings, the connection's other settings are kept, and
// a value the driver could not use is refused with the dialog left open.

#include "widgets/settings/frmDatabaseConnection.h"
#include "widgets/settings/frmDirectorySettings.h"

#include "TestEnvironment.h"
#include "WindowDriver.h"

#include "database/DatabaseConnection.h"
#include "services/ScriptedInteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using database::DatabaseConnection;
using settings::frmDatabaseConnection;

TEST(DatabaseConnectionDialog, ShowsAndSetsTheServerKeepingTheOtherSettings)
{
    testsupport::freshAnswerer();
    DatabaseConnection connection =
        DatabaseConnection::FromLocation("host=newsdb port=5433 dbname=admin user=news sslmode=require");
    frmDatabaseConnection dialog(connection);
    EXPECT_EQ(dialog.txtHost->text(), "newsdb");
    EXPECT_EQ(dialog.txtPort->text(), "5433");
    EXPECT_EQ(dialog.txtDatabase->text(), "admin");
    EXPECT_EQ(dialog.txtUser->text(), "news");
    EXPECT_EQ(dialog.findChildren<QLineEdit *>().size(), 4); // no password box

    dialog.txtHost->setText(" studio-db ");
    dialog.txtPort->clear();
    dialog.txtDatabase->clear();
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(connection.CurrentText(), "host='studio-db' user='news' sslmode='require'");
    EXPECT_EQ(connection.DisplayText(), "studio-db:5432 (user news, sslmode=require)");
}

TEST(DatabaseConnectionDialog, RefusesWhatTheDriverCannotUseAndCancelKeepsTheSettings)
{
    const struct {
        const char *box;
        const char *value;
        const char *reason;
    } cases[] = {
        {"txtPort", "70000", "A port is a number from 1 to 65535."},
        {"txtPort", "0", "A port is a number from 1 to 65535."},
        {"txtPort", "54x", "A port is a number from 1 to 65535."},
        {"txtHost", "db;host", "holds a ';'"},
        {"txtUser", "a;b", "holds a ';'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        auto &answerer = testsupport::freshAnswerer();
        DatabaseConnection connection = DatabaseConnection::FromLocation("host=newsdb");
        frmDatabaseConnection dialog(connection);
        dialog.findChild<QLineEdit *>(QString::fromLatin1(c.box))->setText(QString::fromUtf8(c.value));
        EXPECT_FALSE(dialog.cmdOK_Click());
        ASSERT_EQ(answerer.shown("msgbox").size(), 1);
        EXPECT_TRUE(answerer.shown("msgbox").first().prompt.contains(QString::fromUtf8(c.reason)))
            << answerer.shown("msgbox").first().prompt.toStdString();
        EXPECT_EQ(connection.CurrentText(), "host=newsdb");
        dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(connection.CurrentText(), "host=newsdb");
    }

    // Every box emptied: the connection proposes its default server again.
    DatabaseConnection connection = DatabaseConnection::FromLocation("host=newsdb");
    frmDatabaseConnection dialog(connection);
    dialog.txtHost->clear();
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_EQ(connection.CurrentText(), connection.DefaultText());
}

TEST(DatabaseConnectionDialog, ASettingsDialogsServerBoxIsConfiguredInIt)
{
    testsupport::freshAnswerer();
    QString folder = "/srv/directory";
    QString server = "host=old sslmode=require";
    settings::frmDirectorySettings dialog("Profile1", folder, server);
    testwindows::whenShown<frmDatabaseConnection>([](frmDatabaseConnection *connection) {
        EXPECT_EQ(connection->txtHost->text(), "old");
        connection->txtHost->setText("directory");
        connection->txtUser->setText("desk");
        connection->cmdOK->click();
    });
    dialog.findChild<QPushButton *>("txtDirectoryConnectionConfigure")->click();
    EXPECT_EQ(dialog.txtDirectoryConnection->text(), "directory:5432 (user desk, sslmode=require)");
    EXPECT_EQ(dialog.ConnectionText(), "host='directory' user='desk' sslmode='require'");
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(server, "host='directory' user='desk' sslmode='require'");
    EXPECT_EQ(folder, "/srv/directory");
}
