/*
 * Keeps four text details in the registry for the current user and lets the person edit them.
 * EditDetails runs the whole round: Load fills the object, an editor works on a copy, and a
 * confirmed copy is taken over and passed to Save. The editor is either showDialog or a
 * replacement held once for the whole program.
 */
#include "SupportPersonalDetails.h"

#include "config/RegistryUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace supportfile {

namespace {

const QString kDetailsKey = QStringLiteral("Software\\Quenlow\\Support");

// Empty until SetDetailsEditor fills it, and empty means showDialog. Being a local static, it is
// built on first use, so it can be set even while other statics are being built.
SupportPersonalDetails::Editor &editorHook()
{
    static SupportPersonalDetails::Editor editor;
    return editor;
}

bool showDialog(SupportPersonalDetails &details, int32_t backColour)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Personal Details"));
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, ql::oleColourToQColor(backColour));
    dialog.setPalette(palette);
    // The boxes are made without a parent; adding them to the dialog's own layout makes the dialog
    // their owner, and they go when it leaves scope.
    auto *form = new QFormLayout(&dialog);
    auto *name = new QLineEdit(details.Name);
    auto *email = new QLineEdit(details.Email);
    auto *telephone = new QLineEdit(details.Telephone);
    auto *station = new QLineEdit(details.Station);
    form->addRow(QStringLiteral("&Name:"), name);
    form->addRow(QStringLiteral("&E-mail address:"), email);
    form->addRow(QStringLiteral("&Telephone:"), telephone);
    form->addRow(QStringLiteral("&Station:"), station);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    dialog.resize(420, dialog.sizeHint().height());
    // Cancel and closing the window leave details as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    details.Name = name->text().trimmed();
    details.Email = email->text().trimmed();
    details.Telephone = telephone->text().trimmed();
    details.Station = station->text().trimmed();
    return true;
}

} // namespace

void SupportPersonalDetails::Load()
{
    const config::RegistryUtility &registry = ql::registryUtility();
    const auto user = config::RegistryRoot::CurrentUser;
    Name = registry.ReadString(user, kDetailsKey, QStringLiteral("Name"));
    Email = registry.ReadString(user, kDetailsKey, QStringLiteral("Email"));
    Telephone = registry.ReadString(user, kDetailsKey, QStringLiteral("Telephone"));
    Station = registry.ReadString(user, kDetailsKey, QStringLiteral("Station"));
}

bool SupportPersonalDetails::Save() const
{
    config::RegistryUtility &registry = ql::registryUtility();
    const auto user = config::RegistryRoot::CurrentUser;
    // The first write that fails ends the chain: if Email fails, Name is already written and
    // Telephone and Station are not tried.
    return registry.WriteString(user, kDetailsKey, QStringLiteral("Name"), Name) &&
           registry.WriteString(user, kDetailsKey, QStringLiteral("Email"), Email) &&
           registry.WriteString(user, kDetailsKey, QStringLiteral("Telephone"), Telephone) &&
           registry.WriteString(user, kDetailsKey, QStringLiteral("Station"), Station);
}

bool SupportPersonalDetails::Complete() const
{
    // A Name of blanks alone counts as missing; Load does not trim what it reads.
    return !Name.trimmed().isEmpty() && !Email.trimmed().isEmpty();
}

void SupportPersonalDetails::EditDetails(bool, int32_t &backColour, bool &confirmed)
{
    Load();
    SupportPersonalDetails edited = *this;
    const Editor &hook = editorHook();
    // A replacement editor is not given the colour; backColour itself is read here and not
    // changed.
    confirmed = hook ? hook(edited) : showDialog(edited, backColour);
    if (!confirmed)
        return;
    *this = edited;
    Save();
}

void SupportPersonalDetails::SetDetailsEditor(Editor editor)
{
    editorHook() = std::move(editor);
}

} // namespace supportfile
