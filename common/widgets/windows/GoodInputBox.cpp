/*
 * Runs a modal or non-modal input box and turns what the form holds afterwards into a return value
 * and an output argument. Both entry points take the same path: loadInputBox builds the form, the
 * caller fills it, showAndWait blocks, the answer is read from the form's fields, and unload
 * disposes of it. The owner may be destroyed during the wait, so it is followed through a QPointer
 * and the form is not touched again when it went too.
 */
#include "GoodInputBox.h"

#include "frmGoodInputBox.h"
#include "services/Interaction.h"
#include "vb/OleColour.h"
#include "vb/VbMath.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <memory>

namespace ql {

namespace {

// Leading and trailing spaces go; other white space stays, as typed.
QString trimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

std::unique_ptr<frmGoodInputBox> loadInputBox(QWidget *owner, const QIcon &icon, int32_t backColour)
{
    auto form = std::make_unique<frmGoodInputBox>(owner);
    // The caller's icon comes first, then the owner's; with neither, the form keeps what it has.
    if (!icon.isNull())
        form->setWindowIcon(icon);
    else if (owner)
        form->setWindowIcon(owner->windowIcon());
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, oleColourToQColor(backColour));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    return form;
}

// The form leaves its cancel mark as a number in the text of CancelL; anything above 0 means
// cancelled.
bool wasCancelled(const frmGoodInputBox &form)
{
    return vbVal(form.CancelL->text()) > 0;
}

// Shows the box and waits for its answer; false when the owner went
// meanwhile, taking the box along (nothing of either is touched then, and the
// answer counts as a Cancel).
bool showAndWait(std::unique_ptr<frmGoodInputBox> &form, bool modal)
{
    // The form is a child of the owner and is deleted with it. The unique_ptr cannot notice that,
    // so without this guard and the release below the form would be deleted twice.
    const QPointer<frmGoodInputBox> alive(form.get());
    form->ShowAndWait(modal);
    if (alive)
        return true;
    (void)form.release(); // freed with its owner
    return false;
}

// Takes over the form, so the answer must have been read before this call.
void unload(std::unique_ptr<frmGoodInputBox> form, const QPointer<QWidget> &owner)
{
    form->Unload();
    form.reset();
    // The owner comes back to the front.
    if (owner)
        owner->show();
}

} // namespace

bool GoodInputBox(const QString &Prompt, const QString &Title, const QString &Default, int32_t MaxLength,
                  QString &Text, QWidget *OwnerForm, const QString &PasswordChar, bool Modal, int32_t BackColour,
                  const QIcon &Icon)
{
    const QPointer<QWidget> owner(OwnerForm);
    auto form = loadInputBox(OwnerForm, Icon, BackColour);
    form->setWindowTitle(trimSpaces(Title));
    form->lblCaption->setText(trimSpaces(Prompt));
    // The default goes in whole before the limit is set, so a default longer
    // than the limit is shown whole.
    form->Text1->setText(Default);
    form->TLength->setText(QString::number(MaxLength));
    if (!PasswordChar.isEmpty())
        form->setPasswordChar(PasswordChar.at(0));
    if (!showAndWait(form, Modal)) {
        Text.clear();
        return true;
    }
    const bool cancelled = wasCancelled(*form);
    // Tag is copied out while the form still exists; unload destroys it on the next line.
    Text = cancelled ? QString() : form->Tag;
    unload(std::move(form), owner);
    return cancelled;
}

bool GoodListInputBox(const QString &Prompt, const StringArray &Items, int16_t &SelectedIndex, const QString &Title,
                      QWidget *OwnerForm, bool Modal, int16_t DefaultIndex, int32_t BackColour, const QIcon &Icon)
{
    const QPointer<QWidget> owner(OwnerForm);
    auto form = loadInputBox(OwnerForm, Icon, BackColour);
    const QString title = trimSpaces(Title);
    form->setWindowTitle(title.isEmpty() ? services::applicationTitle() : title);
    form->lblCaption->setText(trimSpaces(Prompt));
    form->listMultiNonSel->clear();
    form->listMultiNonSel->addItems(Items.Items);
    const int count = form->listMultiNonSel->count();
    const bool zeroBased = Items.LowerBound == 0;
    // List rows count from 0. In a five-entry array with lower bound 1, DefaultIndex 3 selects row
    // 2; an index out of range leaves -1, meaning no row.
    int preselect = -1;
    if (zeroBased && DefaultIndex >= 0 && DefaultIndex < count)
        preselect = DefaultIndex;
    else if (!zeroBased && DefaultIndex > 0 && DefaultIndex <= count)
        preselect = DefaultIndex - 1;
    if (preselect >= 0)
        form->listMultiNonSel->setCurrentRow(preselect);
    else
        form->listMultiNonSel->clearSelection();
    form->ReturnMultiListNonSel = true;
    if (!showAndWait(form, Modal)) {
        SelectedIndex = 0;
        return true;
    }
    const bool cancelled = wasCancelled(*form);
    if (cancelled) {
        SelectedIndex = 0;
    } else {
        // Tag is read as a position counting from 1, with 0 for no choice. "3" gives 2 for a
        // 0-based array and 3 for any other; 0 gives -1 or 0.
        const int position = static_cast<int>(vbVal(form->Tag));
        SelectedIndex = static_cast<int16_t>(zeroBased ? position - 1 : position);
    }
    unload(std::move(form), owner);
    return cancelled;
}

} // namespace ql
