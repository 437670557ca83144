/*
 * Fills a combo box with entries whose number lives in the item data, and reads or selects entries
 * by that number instead of by position. The key-search flag acts in two places: the key handler
 * uses it for a fixed list, the completer for an editable one.
 */
#include "uComboImageBox.h"

#include <QCompleter>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

namespace ql {

uComboImageBox::uComboImageBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setIconSize(QSize(16, 16));
    // An editable box never adds what is typed as an entry of its own.
    setInsertPolicy(QComboBox::NoInsert);
}

void uComboImageBox::AddItem(const QString &text, int itemNumber, const QString &imageKey)
{
    QImage picture;
    // Without a list or a key the picture stays null, which the other overload turns into an empty
    // icon.
    if (m_images && !imageKey.isEmpty())
        picture = m_images->Item(imageKey);
    AddItem(text, itemNumber, picture);
}

void uComboImageBox::AddItem(const QString &text, int itemNumber, const QImage &picture)
{
    addItem(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)), text, itemNumber);
}

int uComboImageBox::ItemNumber(int index, int none) const
{
    if (index < 0 || index >= count())
        return none;
    bool ok = false;
    const int number = itemData(index).toInt(&ok);
    // Item data that does not convert to an integer also yields `none`.
    return ok ? number : none;
}

void uComboImageBox::SelectItemNumber(int itemNumber)
{
    // findData returns the first match, or -1, which clears the selection.
    setCurrentIndex(findData(itemNumber));
}

void uComboImageBox::setKeysearching(bool on)
{
    m_keySearching = on;
    updateCompleter();
}

void uComboImageBox::keyPressEvent(QKeyEvent *event)
{
    // Without key searching a letter typed into a closed, fixed list
    // chooses nothing; the arrow keys still move.
    if (!m_keySearching && !isEditable() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void uComboImageBox::updateCompleter()
{
    // A fixed list has no line edit to complete, so only the flag is kept.
    if (!isEditable())
        return;
    if (m_keySearching) {
        // An existing completer is kept; a new one is needed only after searching was switched
        // off.
        if (!completer()) {
            auto *c = new QCompleter(model(), this);
            c->setCaseSensitivity(Qt::CaseInsensitive);
            c->setCompletionMode(QCompleter::InlineCompletion);
            setCompleter(c);
        }
    } else {
        setCompleter(nullptr);
    }
}

} // namespace ql
