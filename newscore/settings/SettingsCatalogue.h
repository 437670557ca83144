#pragma once
// The catalogue of database-wide settings: every [Settings] row the settings
// object loads and saves, in the order of both, with its stored form, its
// default (in stored form, the same for reading and writing), its range and
// where its value lives (the settings object, its fonts or the publisher).

#include "SettingForms.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace newscore {

class cNewsDBSettings;

struct SettingKey {
    // Empty for the one step without a row: the publisher's folders.
    QString key;
    SettingForm form = SettingForm::Text;
    QVariant defaultValue;
    int64_t minimum = 0;
    int64_t maximum = 0;
    // The value as held (bool, a number or a text) and its store.
    QVariant (*get)(cNewsDBSettings &settings) = nullptr;
    void (*set)(cNewsDBSettings &settings, const QVariant &value) = nullptr;
};

struct SettingsCatalogue {
    static const std::vector<SettingKey> &keys();
    // The row outside the catalogue that stamps each save.
    static inline const QString LastChanged = QStringLiteral("Settings.LastChanged");
    static inline const QString ReloadSettingsPrompt = QStringLiteral("Settings.ReloadSettingsPrompt");
    // How long a save, deletion or move waits for an item another
    // workstation is writing before it gives up, in seconds (kept outside
    // the catalogue: no settings page shows it).
    static inline const QString SaveWaitSeconds = QStringLiteral("Database.SaveWaitSeconds");
    static constexpr int kDefaultSaveWaitSeconds = 10;
    // How long any statement waits for a server that says nothing at all
    // (a stopped or hung server) before it gives up, in seconds (kept
    // beside the save wait, outside the catalogue).
    static inline const QString AnswerWaitSeconds = QStringLiteral("Database.AnswerWaitSeconds");
    static constexpr int kDefaultAnswerWaitSeconds = 30;

private:
    static std::vector<SettingKey> makeKeys();
};

} // namespace newscore
