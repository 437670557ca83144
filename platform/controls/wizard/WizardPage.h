#pragma once
// One page of a wizard: its number (which the host's page rules read), its
// heading and sub-heading, and the frame holding its controls. The wizard
// owns its pages; the frame stays its host's.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace controls {

class WizardPage {
public:
    int32_t PageNumber = 0;
    QString Title;
    QString Description;
    QPointer<QWidget> Container;
};

} // namespace controls
