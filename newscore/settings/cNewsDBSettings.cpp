#include "cNewsDBSettings.h"

#include "HighlightMarker.h"
#include "SettingsCatalogue.h"
#include "SiteSecret.h"
#include "StoryStyleSheet.h"

#include "newscore/database/SaveScope.h"
#include "newscore/database/SettingsTable.h"
#include "newscore/general/CoreTextRoutines.h"
#include "newscore/publisher/cNewsWKX.h"
#include "newscore/rights/WriteGuard.h"

#include "database/Connection.h"
#include "errors/ErrorReporting.h"
#include "services/Clock.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include <algorithm>

namespace newscore {

namespace {

bool isPasswordKey(const SettingKey &entry)
{
    return entry.form == SettingForm::Secret;
}

// Minute changes of the wall clock from `earlier` to `later`, seconds
// ignored: 10:00:59 to 10:05:00 counts 5.
qint64 clockMinutesBetween(const QDateTime &earlier, const QDateTime &later)
{
    auto wallMinute = [](const QDateTime &t) {
        const qint64 wallSeconds = t.toSecsSinceEpoch() + t.offsetFromUtc();
        return wallSeconds >= 0 ? wallSeconds / 60 : (wallSeconds - 59) / 60;
    };
    return wallMinute(later) - wallMinute(earlier);
}

constexpr qint64 kHighlightWordsFreshMinutes = 5;
const QString kHighlightWordsKey = QStringLiteral("Stories.HighlightWords");

cNewsDBSettings::SettingsDialogShower &installedShower()
{
    static cNewsDBSettings::SettingsDialogShower shower;
    return shower;
}

} // namespace

void cNewsDBSettings::setSettingsDialogShower(SettingsDialogShower shower)
{
    installedShower() = std::move(shower);
}

bool cNewsDBSettings::DisplaySettings()
{
    qlGeneral::TraceScope scope("cNewsDBSettings", "DisplaySettings");
    if (installedShower())
        return installedShower()(this);
    // A program built without the engine's windows cannot show it.
    qlGeneral::ReportProblem(QStringLiteral("showing the database settings"),
                             QStringLiteral("The database settings window is not available in this version"),
                             m_source.silentMode);
    return false;
}

QVariant cNewsDBSettings::DatabaseSetting(const QString &itemName, const QVariant &defaultValue) const
{
    database::Connection *connection = m_source.connection.get();
    if (!connection)
        return {};
    return ADO_DatabaseFunctions::ReadSettingFromTableADO(connection, itemName, defaultValue);
}

bool cNewsDBSettings::setDatabaseSetting(const QString &itemName, const QVariant &defaultValue, const QVariant &value)
{
    database::Connection *connection = m_source.connection.get();
    if (!connection)
        return false;
    return ADO_DatabaseFunctions::WriteSettingToTableADO(connection, itemName, value, defaultValue) == 0;
}

bool cNewsDBSettings::ReloadSettingsPrompt() const
{
    const QVariant stored = DatabaseSetting(SettingsCatalogue::ReloadSettingsPrompt, 1);
    if (!stored.isValid())
        return false;
    QString error;
    return ReadStoredForm(SettingForm::Flag, stored.toString(), 0, 0, &error).toBool();
}

namespace {

// A stored number of seconds between `least` and 600; `fallback` when none
// or unreadable.
int storedSeconds(const QVariant &stored, int least, int fallback)
{
    bool whole = false;
    const int seconds = stored.toString().trimmed().toInt(&whole);
    return whole && seconds >= least && seconds <= 600 ? seconds : fallback;
}

} // namespace

int cNewsDBSettings::SaveWaitSeconds() const
{
    return storedSeconds(DatabaseSetting(SettingsCatalogue::SaveWaitSeconds, SettingsCatalogue::kDefaultSaveWaitSeconds),
                         1, SettingsCatalogue::kDefaultSaveWaitSeconds);
}

int cNewsDBSettings::AnswerWaitSeconds() const
{
    const int seconds =
        storedSeconds(DatabaseSetting(SettingsCatalogue::AnswerWaitSeconds, SettingsCatalogue::kDefaultAnswerWaitSeconds),
                      2, SettingsCatalogue::kDefaultAnswerWaitSeconds);
    return std::max(seconds, SaveWaitSeconds() + 2);
}

void cNewsDBSettings::setReloadSettingsPrompt(bool on)
{
    setDatabaseSetting(SettingsCatalogue::ReloadSettingsPrompt, 1, on ? 1 : 0);
}

void cNewsDBSettings::setUpPublisherFolders()
{
    cNewsWKX *wkx = m_source.publisher;
    const auto &info = m_source.databaseInfo;
    const QString folder = info ? info->DatabaseLocation() : QString();
    wkx->setTemplatePath(folder + QStringLiteral("/HTMLDocs"));
    wkx->setPreparationPath(folder + QStringLiteral("/HTMLPreparation"));
    if (folder.isEmpty())
        return;
    ql::fileSystemUtility().CreateFolder(wkx->TemplatePath(), 0);
    ql::fileSystemUtility().CreateFolder(wkx->PreparationPath(), 0);
}

void cNewsDBSettings::loadSecret(const QString &key, QString &clear)
{
    clear.clear();
    const QString stored = DatabaseSetting(key, QString()).toString();
    if (stored.isEmpty())
        return;
    QString error;
    if (!SiteSecret::Decrypt(stored, &clear, &error))
        qlGeneral::ReportProblem(QStringLiteral("reading the database setting \"%1\"").arg(key),
                                 error + QStringLiteral(". The stored password is kept unchanged."),
                                 m_source.silentMode);
}

bool cNewsDBSettings::saveSecret(const QString &key, const QString &clear, const QString &loadedClear)
{
    // A password row changes only when a new clear value was set: a workstation
    // that could not read it keeps the stored row as it is.
    if (clear == loadedClear)
        return true;
    database::Connection *connection = m_source.connection.get();
    if (clear.isEmpty())
        return ADO_DatabaseFunctions::WriteSettingToTableADO(connection, key, QString(), QString()) == 0;
    QString stored, error;
    if (!SiteSecret::Encrypt(clear, &stored, &error)) {
        connection->setLastError(error);
        return false;
    }
    return ADO_DatabaseFunctions::WriteSettingToTableADO(connection, key, stored, QString()) == 0;
}

void cNewsDBSettings::setReadHighlightWords(const QString &words)
{
    m_highlightWords = words;
    m_highlightWordsRead = services::nowLocal();
}

QString cNewsDBSettings::HighlightWords()
{
    if (!m_highlightWordsRead.isValid() ||
        clockMinutesBetween(m_highlightWordsRead, services::nowLocal()) >= kHighlightWordsFreshMinutes)
        // Without a database the list reads empty and is held as fresh.
        setReadHighlightWords(DatabaseSetting(kHighlightWordsKey, QString()).toString());
    return m_highlightWords;
}

bool cNewsDBSettings::MarkHighlightWords(QString &Text)
{
    qlGeneral::TraceScope scope("cNewsDBSettings", "MarkHighlightWords");
    const QString words = HighlightWords();
    if (words.isEmpty()) {
        scope.closeWith(QStringLiteral("Finish cNewsDBSettings:MarkHighlightWords (No highlight words)"));
        return false;
    }
    const QStringList entries = words.split(u'|');
    qlGeneral::WriteTrace(QStringLiteral("Checking for %1 words").arg(entries.size()), 5);
    QString working = Text;
    bool found = false;
    // Each entry searches the text as the earlier ones left it; an empty entry
    // (two separators in a row, or one at an end) marks nothing.
    for (const QString &entry : entries)
        found = MarkHighlightEntry(working, entry) || found;
    qlGeneral::WriteTrace(QStringLiteral("Setting text with new highlit text"), 5);
    Text = working;
    return found;
}

bool cNewsDBSettings::SetupHTMLDoc(QTextDocument *HDocument)
{
    if (!HDocument)
        return false;
    AddStoryStyleRules(*HDocument, m_bodyFont, m_highlightFont);
    return true;
}

bool cNewsDBSettings::LoadSettings()
{
    if (!m_source.connection.get())
        return false;
    const bool silent = m_source.silentMode;
    for (const SettingKey &entry : SettingsCatalogue::keys()) {
        if (entry.key.isEmpty()) {
            setUpPublisherFolders();
            continue;
        }
        if (isPasswordKey(entry)) {
            QString clear;
            loadSecret(entry.key, clear);
            entry.set(*this, clear);
            if (entry.key.startsWith(QLatin1String("Email.")))
                m_loadedEmailPassword = clear;
            else
                m_loadedPublisherPassword = clear;
            continue;
        }
        const QVariant stored = DatabaseSetting(entry.key, entry.defaultValue);
        QString error;
        QVariant value = ReadStoredForm(entry.form, stored.isNull() ? QString() : stored.toString(), entry.minimum,
                                        entry.maximum, &error);
        if (!value.isValid()) {
            // One unreadable row must not stop the load (and the open with it):
            // it takes its default, and the person is told which key.
            qlGeneral::ReportProblem(QStringLiteral("reading the database setting \"%1\"").arg(entry.key),
                                     error + QStringLiteral("; its default is used."), silent);
            value = ReadStoredForm(entry.form, entry.defaultValue.toString(), entry.minimum, entry.maximum, &error);
        }
        entry.set(*this, value);
    }
    CheckSettingsUpdated();
    return true;
}

bool cNewsDBSettings::SaveSettings(bool StampLastChanged)
{
    database::Connection *connection = m_source.connection.get();
    if (!connection)
        return false;
    const bool silent = m_source.silentMode;
    m_lastSaveProblem.clear();
    if (!WriteGuard::Permits(m_source.caller, GuardedWrite::DatabaseSettings)) {
        m_lastSaveProblem = WriteGuard::RefusalMessage(GuardedWrite::DatabaseSettings);
        // Inside a caller's transaction the caller shows it, once it has
        // rolled its own back.
        WriteGuard::ReportRefusal(m_source.caller, GuardedWrite::DatabaseSettings, silent || connection->inTransaction());
        return false;
    }

    const ql::DayAndTime nowLocal = ql::dateUtility().DateToDayAndTime(ql::dateUtility().CurrentDateTime());
    const QString stamp = FormatXMLDateTime(nowLocal, true, true);

    QString failedKey;
    {
        SaveScope transaction(*connection, database::Identifier("SettingsSave"));
        bool ok = transaction.isOpen();
        for (const SettingKey &entry : SettingsCatalogue::keys()) {
            if (!ok)
                break;
            if (entry.key.isEmpty())
                continue;
            if (isPasswordKey(entry)) {
                const bool email = entry.key.startsWith(QLatin1String("Email."));
                ok = saveSecret(entry.key, entry.get(*this).toString(),
                                email ? m_loadedEmailPassword : m_loadedPublisherPassword);
            } else {
                ok = ADO_DatabaseFunctions::WriteSettingToTableADO(
                         connection, entry.key, WriteStoredForm(entry.form, entry.get(*this)), entry.defaultValue) == 0;
            }
            if (!ok)
                failedKey = entry.key;
        }
        if (ok && StampLastChanged) {
            ok = ADO_DatabaseFunctions::WriteSettingToTableADO(connection, SettingsCatalogue::LastChanged, stamp,
                                                               QString()) == 0;
            if (!ok)
                failedKey = SettingsCatalogue::LastChanged;
        }
        if (ok)
            ok = transaction.commit();
        if (!ok) {
            const QString why = connection->lastError();
            const bool nested = transaction.isNested();
            transaction.rollback();
            m_lastSaveProblem = failedKey.isEmpty() ? why : QStringLiteral("\"%1\": %2").arg(failedKey, why);
            // Inside a caller's transaction the caller reports, once it has
            // rolled its own back.
            if (!nested)
                qlGeneral::ReportProblem(QStringLiteral("saving the database settings"),
                                         m_lastSaveProblem + QStringLiteral(". Nothing was saved."), silent);
            return false;
        }
    }
    // What was saved is now what this workstation knows.
    m_loadedEmailPassword = m_EmailPassword;
    m_loadedPublisherPassword = m_source.publisher->Password();
    // The change seen is the stamp's own moment, in UTC, so the next check
    // compares like with like whatever the zone.
    m_lastChangeSeenUtc = DayAndSecondsToDate(ql::dateUtility().ParseIsoDateTime(stamp));
    return true;
}

bool cNewsDBSettings::CheckSettingsUpdated()
{
    if (!m_source.connection.get())
        return false;
    if (!ReloadSettingsPrompt())
        return false;
    const QString stamp = DatabaseSetting(SettingsCatalogue::LastChanged, QString()).toString();
    if (stamp.isEmpty())
        return false;
    const ql::DayAndTime moment = ql::dateUtility().ParseIsoDateTime(stamp);
    if (moment.Day == -1)
        return false;
    const double changedUtc = DayAndSecondsToDate(moment);
    if (changedUtc > m_lastChangeSeenUtc) {
        m_lastChangeSeenUtc = changedUtc;
        return true;
    }
    return false;
}

} // namespace newscore
