#pragma once
// The audio import wizard.
#include <QString>
#include <cstdint>

class QWidget;

namespace desk {

class IfrmImportAudio {
public:
    virtual ~IfrmImportAudio() = default;
    // Shows the wizard modally over ParentForm with the CD (1) or files (2)
    // source preselected; refuses when already shown, when the audio objects
    // are missing or when the user may not add carts.
    virtual void DisplayWizard(QWidget *ParentForm, int32_t ImportAudioType, const QString &InitialHDRef,
                               const QString &strFileNames, const QString &PathToScan,
                               int32_t ImportWizardFlags) = 0;
    // True while the wizard is shown.
    virtual bool Active() const = 0;
};

} // namespace desk
