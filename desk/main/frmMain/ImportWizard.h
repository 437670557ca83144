#pragma once
// The audio import wizard as the main window opens it: from the window
// catalogue, or the not-available notice while no area of this build makes
// one.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace desk {

// The wizard shown over `owner` with the source preselected (1 CD, 2 files),
// `firstCart` as its first cart, the files preloaded and the folder scanned.
// False, after the notice, when there is no wizard.
bool DisplayImportWizard(QWidget *owner, int32_t source, const QString &firstCart, const QStringList &files,
                         const QString &pathToScan);

} // namespace desk
