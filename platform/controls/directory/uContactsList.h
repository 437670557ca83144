#pragma once
// The contacts of the directory under their category tree: name, company,
// telephone and e-mail of each contact of the selected category (every
// contact under the top item). The list opens nothing itself: it reports
// requests with the contact, in this order of its events: a double click,
// an open (Enter or the menu's "Open"), a selection, a print and an e-mail
// (the menu's "Print" and "E-Mail"). Contacts come with their details, so
// the e-mail addresses are there; not with their login parts.

#include "DirectoryList.h"

namespace directory {
class DirectoryUser;
}

namespace controls {

class uContactsList : public DirectoryList {
    Q_OBJECT
public:
    explicit uContactsList(QWidget *parent = nullptr);
    ~uContactsList() override;

    // The selected contact's number; 0 when none is selected.
    int32_t SelectedContact() const { return SelectedReference(); }
    // The contact shown in the row with that reference, or null.
    std::shared_ptr<directory::DirectoryUser> Contact(int32_t reference) const;

signals:
    void ContactDblClick(const std::shared_ptr<directory::DirectoryUser> &contact);
    void ContactOpen(const std::shared_ptr<directory::DirectoryUser> &contact);
    void ContactSelected(const std::shared_ptr<directory::DirectoryUser> &contact);
    void ContactPrint(const std::shared_ptr<directory::DirectoryUser> &contact);
    void ContactEMail(const std::shared_ptr<directory::DirectoryUser> &contact);

protected:
    std::shared_ptr<directory::DirectoryTree> readCategories(QString *error) override;
    bool readEntries(int16_t category, QString *error) override;
    // A contact saved or deleted through the directory (the contact window's
    // save) is read again at once while the list is on screen.
    void followDirectory(directory::Directory *previous, directory::Directory *current) override;
    void entryDoubleClicked(int32_t reference) override;
    void entryReturnPressed(int32_t reference) override;
    void entryMenu(int32_t reference, const QPoint &globalPos) override;

private:
    QList<std::shared_ptr<directory::DirectoryUser>> m_contacts;
};

} // namespace controls
