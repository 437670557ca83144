#include "uContact.h"

#include "directory/Directory.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

namespace controls {

namespace {
// Where a contact's notes are kept among the entry's own values.
const QString kNotesValue = QStringLiteral("Contact.Notes");
constexpr int kHighestCart = 999999;

QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QSpinBox *cartBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, kHighestCart);
    box->setSpecialValueText(QStringLiteral("None"));
    return box;
}
} // namespace

uContact::uContact(QWidget *parent) : QWidget(parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabContact"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    createGeneral();
    createLogin();
    createSettings();
    createNotes();

    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, &uContact::edited);
    for (QPlainTextEdit *edit : findChildren<QPlainTextEdit *>())
        connect(edit, &QPlainTextEdit::textChanged, this, &uContact::edited);
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &uContact::edited);
    for (QSpinBox *box : findChildren<QSpinBox *>())
        connect(box, &QSpinBox::valueChanged, this, &uContact::edited);
    connect(comboCategory, &QComboBox::currentIndexChanged, this, &uContact::edited);
    connect(txtFullName, &QLineEdit::textChanged, this, [this](const QString &name) { emit DisplayNameChanged(name); });
    connect(txtLoginName, &QLineEdit::textChanged, this,
            [this](const QString &name) { emit LoginNameChanged(name.trimmed()); });
    setEnabled(false);
}

uContact::~uContact() = default;

void uContact::createGeneral()
{
    auto *page = new QWidget(m_tabs);
    auto *form = new QFormLayout(page);
    txtFullName = lineEdit(page, QStringLiteral("txtFullName"));
    txtJobTitle = lineEdit(page, QStringLiteral("txtJobTitle"));
    txtCompany = lineEdit(page, QStringLiteral("txtCompany"));
    comboCategory = new QComboBox(page);
    comboCategory->setObjectName(QStringLiteral("comboCategory"));
    txtAddress = new QPlainTextEdit(page);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setTabChangesFocus(true);
    txtAddress->setMinimumHeight(QFontMetrics(txtAddress->font()).lineSpacing() * 4);
    txtAddress->setMaximumHeight(QFontMetrics(txtAddress->font()).lineSpacing() * 5);
    txtTelephone1 = lineEdit(page, QStringLiteral("txtTelephone1"));
    txtTelephone2 = lineEdit(page, QStringLiteral("txtTelephone2"));
    txtFax = lineEdit(page, QStringLiteral("txtFax"));
    txtMobile = lineEdit(page, QStringLiteral("txtMobile"));
    txtEMail1 = lineEdit(page, QStringLiteral("txtEMail1"));
    txtEMail2 = lineEdit(page, QStringLiteral("txtEMail2"));
    txtEMail3 = lineEdit(page, QStringLiteral("txtEMail3"));
    txtWebsite1 = lineEdit(page, QStringLiteral("txtWebsite1"));
    txtWebsite2 = lineEdit(page, QStringLiteral("txtWebsite2"));

    auto pair = [page](QWidget *left, QWidget *right, const QString &rightLabel) {
        auto *row = new QWidget(page);
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(left, 1);
        h->addWidget(new QLabel(rightLabel, row));
        h->addWidget(right, 1);
        return row;
    };
    auto site = [this, page](QLineEdit *edit, QToolButton *&button, const QString &name) {
        auto *row = new QWidget(page);
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        button = new QToolButton(row);
        button->setObjectName(name);
        button->setText(QStringLiteral("Go"));
        button->setToolTip(QStringLiteral("Open this web site"));
        h->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, edit] { followLink(edit); });
        return row;
    };
    form->addRow(QStringLiteral("Full Name:"), txtFullName);
    form->addRow(QStringLiteral("Job Title:"), txtJobTitle);
    form->addRow(QStringLiteral("Company:"), txtCompany);
    form->addRow(QStringLiteral("Category:"), comboCategory);
    form->addRow(QStringLiteral("Address:"), txtAddress);
    form->addRow(QStringLiteral("Telephone:"), pair(txtTelephone1, txtTelephone2, QStringLiteral("2nd:")));
    form->addRow(QStringLiteral("Fax:"), pair(txtFax, txtMobile, QStringLiteral("Mobile:")));
    form->addRow(QStringLiteral("E-Mail:"), txtEMail1);
    form->addRow(QStringLiteral("E-Mail 2:"), txtEMail2);
    form->addRow(QStringLiteral("E-Mail 3:"), txtEMail3);
    form->addRow(QStringLiteral("Web Site:"), site(txtWebsite1, cmdWebsite1, QStringLiteral("cmdWebsite1")));
    form->addRow(QStringLiteral("Web Site 2:"), site(txtWebsite2, cmdWebsite2, QStringLiteral("cmdWebsite2")));
    m_tabs->addTab(page, QStringLiteral("General"));
}

void uContact::createLogin()
{
    auto *page = new QWidget(m_tabs);
    auto *form = new QFormLayout(page);
    txtLoginName = lineEdit(page, QStringLiteral("txtLoginName"));
    txtLoginName->setMaxLength(64);
    txtPassword = lineEdit(page, QStringLiteral("txtPassword"));
    txtPasswordAgain = lineEdit(page, QStringLiteral("txtPasswordAgain"));
    for (QLineEdit *edit : {txtPassword, txtPasswordAgain}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(QStringLiteral("(unchanged)"));
    }
    txtSystemAccount = lineEdit(page, QStringLiteral("txtSystemAccount"));
    chkDisabled = checkBox(page, QStringLiteral("chkDisabled"), QStringLiteral("This user may not log in"));
    auto *note = new QLabel(QStringLiteral("A contact with a login name is a user who can log in. Type a new "
                                           "password twice to change it; the password is never shown."),
                            page);
    note->setWordWrap(true);
    form->addRow(note);
    form->addRow(QStringLiteral("Login Name:"), txtLoginName);
    form->addRow(QStringLiteral("New Password:"), txtPassword);
    form->addRow(QStringLiteral("Type it again:"), txtPasswordAgain);
    form->addRow(QStringLiteral("Computer Account:"), txtSystemAccount);
    form->addRow(QString(), chkDisabled);
    m_tabs->addTab(page, QStringLiteral("Login"));
}

void uContact::createSettings()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    auto *rights = new QGroupBox(QStringLiteral("Rights"), page);
    auto *grid = new QGridLayout(rights);
    chkDirectoryAdministration =
        checkBox(rights, QStringLiteral("chkDirectoryAdministration"), QStringLiteral("Administer the Directory and its Users"));
    chkCreateContacts = checkBox(rights, QStringLiteral("chkCreateContacts"), QStringLiteral("Create and edit Contacts"));
    chkCreateWebSites = checkBox(rights, QStringLiteral("chkCreateWebSites"), QStringLiteral("Create Web Sites"));
    chkNewsAdministration = checkBox(rights, QStringLiteral("chkNewsAdministration"), QStringLiteral("News administration"));
    chkCreateStories = checkBox(rights, QStringLiteral("chkCreateStories"), QStringLiteral("Create Stories"));
    chkEditStories = checkBox(rights, QStringLiteral("chkEditStories"), QStringLiteral("Edit Stories"));
    chkCreateBulletins = checkBox(rights, QStringLiteral("chkCreateBulletins"), QStringLiteral("Create Bulletins"));
    chkEditBulletins = checkBox(rights, QStringLiteral("chkEditBulletins"), QStringLiteral("Edit Bulletins"));
    chkSaveSharedInstantCarts =
        checkBox(rights, QStringLiteral("chkSaveSharedInstantCarts"), QStringLiteral("Save shared Instant Carts"));
    spinAudioRights = new QSpinBox(rights);
    spinAudioRights->setObjectName(QStringLiteral("spinAudioRights"));
    spinAudioRights->setRange(0, 255);
    const QList<QCheckBox *> boxes{chkDirectoryAdministration, chkCreateContacts, chkCreateWebSites,
                                   chkNewsAdministration,      chkCreateStories,  chkEditStories,
                                   chkCreateBulletins,         chkEditBulletins,  chkSaveSharedInstantCarts};
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i / 2, i % 2);
    auto *audio = new QHBoxLayout;
    audio->addWidget(new QLabel(QStringLiteral("Audio rights (0: no new audio):"), rights));
    audio->addWidget(spinAudioRights);
    audio->addStretch();
    grid->addLayout(audio, int(boxes.size() + 1) / 2, 0, 1, 2);

    auto *carts = new QGroupBox(QStringLiteral("Personal Edit Area"), page);
    auto *h = new QHBoxLayout(carts);
    spinAreaFirst = cartBox(carts, QStringLiteral("spinAreaFirst"));
    spinAreaLast = cartBox(carts, QStringLiteral("spinAreaLast"));
    h->addWidget(new QLabel(QStringLiteral("From cart"), carts));
    h->addWidget(spinAreaFirst);
    h->addWidget(new QLabel(QStringLiteral("to"), carts));
    h->addWidget(spinAreaLast);
    h->addStretch();
    chkCartRightsExempt = checkBox(page, QStringLiteral("chkCartRightsExempt"),
                                   QStringLiteral("May edit any cart, whatever the personal edit area"));
    layout->addWidget(rights);
    layout->addWidget(carts);
    layout->addWidget(chkCartRightsExempt);
    layout->addStretch();
    m_tabs->addTab(page, QStringLiteral("Settings"));
}

void uContact::createNotes()
{
    txtNotes = new QPlainTextEdit(m_tabs);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    m_tabs->addTab(txtNotes, QStringLiteral("Notes"));
}

void uContact::setDirectory(std::shared_ptr<directory::Directory> directory)
{
    m_directory = std::move(directory);
    const bool wasLoading = m_loading;
    m_loading = true;
    fillCategories();
    m_loading = wasLoading;
}

void uContact::fillCategories()
{
    const int16_t shown = m_contact ? m_contact->Category() : 0;
    comboCategory->clear();
    comboCategory->addItem(QStringLiteral("(None)"), 0);
    if (m_directory) {
        const std::function<void(const directory::DirectoryTree &, int)> add =
            [&](const directory::DirectoryTree &item, int depth) {
                for (int16_t i = 1; i <= item.ChildCount(); ++i) {
                    const auto child = item.SortedItem(i);
                    comboCategory->addItem(QString(depth * 3, QLatin1Char(' ')) + child->Description(),
                                           int(child->ItemNumber()));
                    add(*child, depth + 1);
                }
            };
        if (const auto root = m_directory->ContactCategories())
            add(*root, 0);
    }
    const int index = comboCategory->findData(int(shown));
    comboCategory->setCurrentIndex(index >= 0 ? index : 0);
}

void uContact::setContact(std::shared_ptr<directory::DirectoryUser> contact)
{
    m_contact = std::move(contact);
    setEnabled(m_contact != nullptr);
    showContact();
}

void uContact::showContact()
{
    m_loading = true;
    const directory::ContactDetails none;
    const directory::ContactDetails &d = m_contact ? m_contact->Details() : none;
    txtFullName->setText(m_contact ? m_contact->FullName() : QString());
    txtJobTitle->setText(d.JobTitle);
    txtCompany->setText(d.Company);
    fillCategories();
    txtAddress->setPlainText(d.Address);
    txtTelephone1->setText(d.Telephone1);
    txtTelephone2->setText(d.Telephone2);
    txtFax->setText(d.Fax);
    txtMobile->setText(d.Mobile);
    txtEMail1->setText(d.EMail1);
    txtEMail2->setText(d.EMail2);
    txtEMail3->setText(d.EMail3);
    txtWebsite1->setText(d.Website1);
    txtWebsite2->setText(d.Website2);

    txtLoginName->setText(m_contact ? m_contact->LoginName() : QString());
    txtPassword->clear();
    txtPasswordAgain->clear();
    txtSystemAccount->setText(m_contact ? m_contact->SystemAccount() : QString());
    chkDisabled->setChecked(m_contact && m_contact->Disabled());

    const directory::UserRights noRights;
    const directory::UserRights &r = m_contact ? m_contact->Rights() : noRights;
    chkDirectoryAdministration->setChecked(r.DirectoryAdministration());
    chkCreateContacts->setChecked(r.CreateContacts());
    chkCreateWebSites->setChecked(r.CreateWebSites());
    chkNewsAdministration->setChecked(r.NewsAdministration());
    chkCreateStories->setChecked(r.CreateStories());
    chkCreateBulletins->setChecked(r.CreateBulletins());
    chkEditStories->setChecked(r.EditStories());
    chkEditBulletins->setChecked(r.EditBulletins());
    chkSaveSharedInstantCarts->setChecked(r.SaveSharedInstantCarts());
    spinAudioRights->setValue(r.AudioRights());
    spinAreaFirst->setValue(m_contact ? m_contact->CartRights().PersonalAreaFirst() : 0);
    spinAreaLast->setValue(m_contact ? m_contact->CartRights().PersonalAreaLast() : 0);
    chkCartRightsExempt->setChecked(m_contact && m_contact->CartRightsExempt());

    txtNotes->setPlainText(m_contact && m_contact->Reference() > 0
                               ? m_contact->Preferences().GetValue(kNotesValue, QString()).toString()
                               : QString());
    m_loading = false;
    m_changed = false;
    emit DisplayNameChanged(txtFullName->text());
    emit LoginNameChanged(txtLoginName->text().trimmed());
    emit EditStateChanged(false);
}

void uContact::setChanged(bool changed)
{
    if (m_changed == changed)
        return;
    m_changed = changed;
    emit EditStateChanged(changed);
}

void uContact::edited()
{
    if (!m_loading && m_contact)
        setChanged(true);
}

QString uContact::Notes() const
{
    return txtNotes->toPlainText();
}

bool uContact::refuse(const QString &reason, bool showMessages)
{
    m_validationError = reason;
    if (showMessages)
        services::msgBox(reason, services::vbOKOnly | services::vbExclamation);
    return false;
}

bool uContact::Validate(bool showMessages)
{
    m_validationError.clear();
    if (!m_contact)
        return refuse(QStringLiteral("There is no Contact to save."), showMessages);
    if (txtFullName->text().trimmed().isEmpty() && txtLoginName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter the Contact's full name."), showMessages);
    const QString login = txtLoginName->text().trimmed();
    if (!login.isEmpty() && m_directory) {
        const auto other = m_directory->FindUser(login);
        if (other && other->Reference() != m_contact->Reference())
            return refuse(QStringLiteral("The Login Name '%1' is already used by %2. Please choose another.")
                              .arg(login, other->FullName().trimmed().isEmpty() ? other->LoginName() : other->FullName()),
                          showMessages);
        if (!other && !m_directory->LastError().isEmpty())
            return refuse(m_directory->LastError(), showMessages);
    }
    if (!txtPassword->text().isEmpty() || !txtPasswordAgain->text().isEmpty()) {
        if (txtPassword->text() != txtPasswordAgain->text())
            return refuse(QStringLiteral("The two passwords you typed are not the same. Please type the new "
                                         "password again in both boxes."),
                          showMessages);
        if (login.isEmpty())
            return refuse(QStringLiteral("A password needs a Login Name."), showMessages);
    }
    if (spinAreaFirst->value() > spinAreaLast->value())
        return refuse(QStringLiteral("The first cart of the Personal Edit Area must not be above its last cart."),
                      showMessages);
    if (leavesAdministrator())
        return refuse(QStringLiteral("At least one user must be able to administer the Directory. Give another "
                                     "user that right first."),
                      showMessages);
    return true;
}

// Whether the edits take the directory's last administration right away: the
// entry holds it as stored, the edits drop it (or the login, or disable the
// user), and no other enabled user holds it.
bool uContact::leavesAdministrator() const
{
    if (!m_directory || m_contact->Reference() <= 0)
        return false;
    const bool keeps = chkDirectoryAdministration->isChecked() && !chkDisabled->isChecked() &&
                       !txtLoginName->text().trimmed().isEmpty();
    if (keeps)
        return false;
    const auto stored = m_directory->Entry(m_contact->Reference(), false, true);
    if (!stored || !stored->IsUser() || stored->Disabled() || !stored->Rights().DirectoryAdministration())
        return false;
    for (const auto &user : m_directory->Users())
        if (user->Reference() != m_contact->Reference() && !user->Disabled() &&
            user->Rights().DirectoryAdministration())
            return false;
    return true;
}

void uContact::StoreEdits()
{
    if (!m_contact)
        return;
    directory::DirectoryUser &c = *m_contact;
    c.setFullName(txtFullName->text());
    directory::ContactDetails &d = c.Details();
    d.JobTitle = txtJobTitle->text();
    d.Company = txtCompany->text();
    d.Category = int16_t(comboCategory->currentData().toInt());
    d.Address = txtAddress->toPlainText();
    d.Telephone1 = txtTelephone1->text();
    d.Telephone2 = txtTelephone2->text();
    d.Fax = txtFax->text();
    d.Mobile = txtMobile->text();
    d.EMail1 = txtEMail1->text();
    d.EMail2 = txtEMail2->text();
    d.EMail3 = txtEMail3->text();
    d.Website1 = txtWebsite1->text();
    d.Website2 = txtWebsite2->text();
    c.setLoginName(txtLoginName->text());
    c.setSystemAccount(txtSystemAccount->text());
    c.setDisabled(chkDisabled->isChecked());
    directory::UserRights &r = c.Rights();
    r.setDirectoryAdministration(chkDirectoryAdministration->isChecked());
    r.setCreateContacts(chkCreateContacts->isChecked());
    r.setCreateWebSites(chkCreateWebSites->isChecked());
    r.setNewsAdministration(chkNewsAdministration->isChecked());
    r.setCreateStories(chkCreateStories->isChecked());
    r.setCreateBulletins(chkCreateBulletins->isChecked());
    r.setEditStories(chkEditStories->isChecked());
    r.setEditBulletins(chkEditBulletins->isChecked());
    r.setSaveSharedInstantCarts(chkSaveSharedInstantCarts->isChecked());
    r.setAudioRights(spinAudioRights->value());
    c.CartRights().setPersonalArea(spinAreaFirst->value(), spinAreaLast->value());
    c.setCartRightsExempt(chkCartRightsExempt->isChecked());
}

bool uContact::StorePassword(QString *error)
{
    if (!m_contact)
        return false;
    const QString password = txtPassword->text();
    if (!password.isEmpty()) {
        if (!m_directory || !m_directory->SetPassword(*m_contact, password)) {
            if (error)
                *error = m_directory ? m_directory->LastError() : QStringLiteral("There is no Directory.");
            return false;
        }
        txtPassword->clear();
        txtPasswordAgain->clear();
    }
    const QString notes = txtNotes->toPlainText();
    if (m_contact->Reference() > 0 && notes != m_contact->Preferences().GetValue(kNotesValue, QString()).toString() &&
        !m_contact->Preferences().SetValue(kNotesValue, notes, QString())) {
        if (error)
            *error = m_contact->Preferences().LastError();
        return false;
    }
    setChanged(false);
    return true;
}

void uContact::followLink(QLineEdit *site)
{
    const QString address = site->text().trimmed();
    if (address.isEmpty())
        return;
    bool cancel = false;
    emit LinkClicked(address, cancel);
    if (!cancel)
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

QWidget *uContact::focusedEditor() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus) ? focus : nullptr;
}

void uContact::Cut()
{
    if (auto *edit = qobject_cast<QLineEdit *>(focusedEditor())) {
        edit->cut();
        edited();
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(focusedEditor())) {
        text->cut();
    }
}

void uContact::Copy()
{
    if (auto *edit = qobject_cast<QLineEdit *>(focusedEditor()))
        edit->copy();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(focusedEditor()))
        text->copy();
}

void uContact::Paste()
{
    if (auto *edit = qobject_cast<QLineEdit *>(focusedEditor())) {
        edit->paste();
        edited();
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(focusedEditor())) {
        text->paste();
    }
}

void uContact::Delete()
{
    if (auto *edit = qobject_cast<QLineEdit *>(focusedEditor())) {
        edit->del();
        edited();
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(focusedEditor())) {
        text->textCursor().removeSelectedText();
    }
}

} // namespace controls
