#pragma once
// The audio import wizard.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace desk {

class IfrmImportAudio {
public:
    virtual ~IfrmImportAudio() = default;
    // Shows the wizard modally over ParentForm with the CD (1) or files (2)
    // source preselected, the first-cart box set to InitialHDRef, the files
    // of FileNames preloaded in their order (a name is whole, whatever
    // characters it holds) and PathToScan scanned; refuses when already
    // shown, when the audio objects are missing or when the user may not add
    // carts. Answers the number of items imported (0 when it refused).
    virtual int32_t DisplayWizard(QWidget *ParentForm, int32_t ImportAudioType, const QString &InitialHDRef,
                                  const QStringList &FileNames, const QString &PathToScan,
                                  int32_t ImportWizardFlags) = 0;
    // True while the wizard is shown.
    virtual bool Active() const = 0;
};

} // namespace desk
