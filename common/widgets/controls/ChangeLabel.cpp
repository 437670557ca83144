/*
 * Stores the new text before emitting Change, and ignores an equal text.
 */
#include "ChangeLabel.h"

namespace ql {

void ChangeLabel::setText(const QString &text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit Change();
}

} // namespace ql
