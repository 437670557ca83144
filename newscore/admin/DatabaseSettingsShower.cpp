// The engine's settings object shows its dialog through the window part of
// the engine: installed as this library loads, so the data part never
// includes a window.

#include "frmDatabaseSettings.h"

#include "newscore/settings/cNewsDBSettings.h"

namespace newscore::admin {

namespace {

const bool g_installed = [] {
    cNewsDBSettings::setSettingsDialogShower([](cNewsDBSettings *settings) {
        frmDatabaseSettings dialog;
        return dialog.DisplaySettings(settings);
    });
    return true;
}();

} // namespace

} // namespace newscore::admin
