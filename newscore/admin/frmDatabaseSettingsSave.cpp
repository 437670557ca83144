// The save of an accepted database settings dialog. The trees, the
// priorities, the send-to locations and every setting are written in one
// transaction, so a failure half-way leaves the database as it was; the
// SoundEx rewrite of the stories follows in a transaction of its own.

#include "frmDatabaseSettings.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DirectoryFNShared.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/SettingsCatalogue.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "newscore/storage/SendToStore.h"
#include "newscore/storage/StoryTextChecks.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "database/Transaction.h"
#include "errors/ErrorReporting.h"
#include "listsettings/uListSettings.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"


namespace newscore::admin {

namespace {

namespace C = schema::CategoryTables;
namespace St = schema::Stories;

QString appTitle()
{
    return ql::globalUtility().ApplicationTitle();
}

} // namespace

// Gives an empty code when the value is empty or its option is off; RewriteSoundEx stores that
// too, which clears an old code. A longer code is cut to kTextSize.
QString frmDatabaseSettings::SoundExOfField(const QString &value, bool option)
{
    if (value.isEmpty() || !option)
        return QString();
    return ql::globalUtility().SoundEx(value, true).left(schema::kTextSize);
}

// Takes the plain text first, so that markup does not get into the code. Unlike SoundExOfField it
// asks for no option and cuts nothing.
QString frmDatabaseSettings::SoundExOfHTML(const QString &html)
{
    if (html.isEmpty())
        return QString();
    return ql::globalUtility().SoundEx(StoryTextChecks::PlainText(html), true);
}

// Needed after a save of either outcome: on success the category trees were saved from the
// dialog's copies, and on failure the priority tree holds edits the database did not take.
void frmDatabaseSettings::readLiveTreesAgain()
{
    m_newsDB->UpdateCategoryTree();
    m_newsDB->UpdatePriorityTree();
}

// Goes from the permission check to the fields, the transaction and the rereading of the trees,
// and asks about SoundEx last. The rewrite comes after the commit, so neither the answer nor a
// failed rewrite alters the returned result.
bool frmDatabaseSettings::SaveSettings()
{
    qlGeneral::TraceScope scope("frmDatabaseSettings", "SaveSettings");
    if (!m_settings || !m_newsDB || !m_newsDB->ADOConnection())
        return false;
    // The trees, the send-to list and the settings are the administrator's,
    // whoever opened the dialog: asked before the transaction begins.
    if (!WriteGuard::Check(m_newsDB->Caller(), GuardedWrite::DatabaseSettings, false)) {
        scope.exit(QStringLiteral("No permission"));
        return false;
    }
    database::Connection &connection = *m_newsDB->ADOConnection();

    bool soundExSwitchedOn = false;
    // Runs after the permission check, so for a refused caller no field is stored. Its argument
    // brings back whether the stories' SoundEx codes need the rewrite offered below.
    StoreFields(soundExSwitchedOn);

    QString problem;
    {
        // The block ends the busy pointer and the transaction before a message box opens and
        // before RewriteSoundEx begins a transaction of its own.
        services::BusyPointer hourglass;
        database::Transaction transaction(connection);
        bool ok = transaction.isOpen();
        // Despite its name it hands back its argument, true for success. On false it keeps the
        // connection's error at once, before a later database call can replace it, unless an
        // earlier problem is already held.
        const auto failed = [&](bool done) {
            if (!done && problem.isEmpty())
                problem = connection.lastError();
            return done;
        };
        try {
            const struct {
                TreeKind kind;
                const C::Names &table;
            } trees[] = {{StoryCategories, C::StoryCategories},
                         {AudioCategories, C::AudioCategories},
                         {BulletinCategories, C::BulletinCategories},
                         {Destinations, C::Destinations}};
            // The test of ok stops at the first tree that fails; those after it are not attempted.
            for (const auto &tree : trees)
                ok = ok && failed(DirectoryFNShared::SaveDirectory(&connection, tree.table, 0, m_trees[tree.kind].copy,
                                                                   false, true));
            if (ok) {
                const directory::DirectoryTree::Ptr priorities = m_newsDB->StoryPriorities();
                // The grid goes into the tree that m_newsDB hands out, which is why a failed save
                // has to read the trees again.
                WritePrioritiesTo(priorities);
                ok = failed(
                    DirectoryFNShared::SaveDirectory(&connection, C::StoryPriorities, 0, priorities, true, false));
            }
            if (ok) {
                // A value here means failure, and its action and error make up the message; an
                // empty result means the list was written.
                if (const auto sendTo = SendToStore::ReplaceAll(connection, m_sendTo)) {
                    problem = sendTo->action() + QStringLiteral(": ") + sendTo->error;
                    ok = false;
                }
            }
            if (ok)
                ok = failed(m_settings->setDatabaseSetting(
                    SettingsCatalogue::ReloadSettingsPrompt, 1,
                    ctlAdvanced->ItemState(QStringLiteral("ReloadSettingsPrompt")) > 0 ? 1 : 0));
            if (ok && !m_settings->SaveSettings(true)) {
                problem = m_settings->LastSaveProblem();
                ok = false;
            }
        } catch (const EngineError &error) {
            problem = error.Description();
            ok = false;
        }
        if (ok)
            ok = failed(transaction.commit());
        if (!ok) {
            // A transaction that did not open has put no text in problem yet, so the connection is
            // asked, and before the rollback.
            if (problem.isEmpty())
                problem = connection.lastError();
            transaction.rollback();
        }
    }
    if (!problem.isEmpty()) {
        // What the dialog changed in memory goes back to what is stored.
        readLiveTreesAgain();
        m_settings->LoadSettings();
        qlGeneral::ReportProblem(QStringLiteral("saving the database settings"),
                                 problem + QStringLiteral(". Nothing was saved."), false);
        scope.exit(QStringLiteral("Save failed"));
        return false;
    }
    readLiveTreesAgain();

    // Asked after the commit, so a No costs none of the saved settings.
    if (soundExSwitchedOn &&
        services::msgBox(tr("Because of the changes to the story text settings, the SoundEx codes stored in the "
                            "database need to be updated") +
                             QStringLiteral("\n\n") +
                             tr("Do you want to do this now (this may take several minutes)?"),
                         services::vbYesNo | services::vbQuestion, appTitle()) == services::vbYes)
        RewriteSoundEx();

    services::msgBox(tr("NOTE: If you have any other Orvella News or Orvella News Capture workstations, you should "
                        "restart them now so they can read the new settings from the database."),
                     services::vbInformation, appTitle());
    return true;
}

// Reads all the stories into memory, then updates them one by one in a single transaction, so that
// all codes change or none. m_settings, m_newsDB and its connection must be set, as SaveSettings
// has checked before calling.
void frmDatabaseSettings::RewriteSoundEx()
{
    qlGeneral::TraceScope scope("frmDatabaseSettings", "RewriteSoundEx");
    database::Connection &connection = *m_newsDB->ADOConnection();
    const cNewsDBSettings &s = *m_settings;
    const auto q = [](database::Identifier name) { return database::Connection::quote(name); };

    struct Row {
        // Kept as read, so that the WHERE compares the key in the type the database gave.
        QVariant key;
        QString title, body, webBody, webTitle, webSubTitle, webBodyShort, notes;
    };
    QList<Row> rows;
    {
        // The query has a block of its own, so it is gone before the updates start on the same
        // connection.
        database::Query read = connection.query(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9")
                .arg(q(St::Reference), q(St::Title), q(St::Body), q(St::WebBody), q(St::WebTitle), q(St::WebSubTitle),
                     q(St::WebBodyShort), q(St::Notes), q(St::Table)));
        while (read.isOk() && read.next())
            rows.append({read.value(0), read.value(1).toString(), read.value(2).toString(), read.value(3).toString(),
                         read.value(4).toString(), read.value(5).toString(), read.value(6).toString(),
                         read.value(7).toString()});
        // The loop ends both after the last row and on an error; this test tells them apart, so a
        // partial list is not written.
        if (!read.isOk()) {
            qlGeneral::ReportProblem(QStringLiteral("updating the SoundEx codes of the stories"), read.error(), false);
            return;
        }
    }
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ?, %8 = ? WHERE %9 = ?")
            .arg(q(St::Table), q(St::TitleSoundEx), q(St::BodySoundEx), q(St::WebBodySoundEx), q(St::WebTitleSoundEx),
                 q(St::WebSubTitleSoundEx), q(St::WebBodyShortSoundEx), q(St::NotesSoundEx), q(St::Reference));
    services::BusyPointer hourglass;
    database::Transaction transaction(connection);
    bool ok = transaction.isOpen();
    for (const Row &row : rows) {
        if (!ok)
            break;
        // The values go to the question marks by position: seven codes in the column order of the
        // update text, then the key. With SoundExWebTitle off, for instance, the web title code
        // becomes empty, while the body code depends on no option.
        ok = connection.exec(update, {SoundExOfField(row.title, s.SoundExTitle()), SoundExOfHTML(row.body),
                                      SoundExOfHTML(row.webBody), SoundExOfField(row.webTitle, s.SoundExWebTitle()),
                                      SoundExOfField(row.webSubTitle, s.SoundExWebSubTitle()),
                                      SoundExOfHTML(row.webBodyShort), SoundExOfHTML(row.notes), row.key});
    }
    if (ok)
        ok = transaction.commit();
    if (!ok) {
        // Read before the rollback, which works on the same connection and could replace the text.
        const QString why = connection.lastError();
        transaction.rollback();
        qlGeneral::ReportProblem(QStringLiteral("updating the SoundEx codes of the stories"),
                                 why + QStringLiteral(". The stored codes are as they were."), false);
    }
}

} // namespace newscore::admin
