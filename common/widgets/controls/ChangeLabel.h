#pragma once
// A label that reports every change of its text, in the caller's own call:
// windows that take a value through a label's text (a hidden progress label,
// a length limit) act on it at once.

#include <QLabel>

namespace ql {

class ChangeLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Sets the text and, when it differs, raises Change before returning.
    void setText(const QString &text);

signals:
    void Change();
};

} // namespace ql
