#pragma once
// The speech preview dialog: the caller loads it, gives it the text to hear
// and shows it modally over the main window.
#include <QString>

namespace desk {

class IfrmSpeechPreview {
public:
    virtual ~IfrmSpeechPreview() = default;
    // Into its text box `txtPreview`, before the dialog is shown.
    virtual void setPreviewText(const QString &text) = 0;
};

} // namespace desk
