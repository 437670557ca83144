// The File menu's recently used items: rebuilt from the logged-on user's
// lists, and opened again from there.
#include "frmMain.h"

#include "newscore/controls/HandlerError.h"

#include "dispatch/Desk4_FN.h"
#include "startup/NewsProgram.h"

#include "run/ProgramObjects.h"

#include "vb/VbMath.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/Website.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "widgets/windows/MainWindowServices.h"

#include <QAction>
#include <QMenu>

namespace desk {

frmMain *MainWindow() { return dynamic_cast<frmMain *>(ql::mainWindowServices()); }

namespace {
// A stored entry as the number its menu entry keeps ("00123" -> "123").
QString entryTag(const QString &entry) { return QString::number(ql::vbRoundToInt(ql::vbVal(entry))); }
int32_t tagNumber(const QAction *entry) { return ql::vbRoundToInt(ql::vbVal(entry->data().toString())); }
} // namespace

QList<QAction *> &frmMain::mruEntries(int32_t bit)
{
    switch (bit) {
    case kMRUStories:
        return mnuMRUStory;
    case kMRUAudio:
        return mnuMRUAudio;
    case kMRUContacts:
        return mnuMRUContact;
    default:
        return mnuMRUWebsite;
    }
}

QAction *frmMain::mruEntry(int32_t bit, int index)
{
    static const QHash<int32_t, const char *> parents = {{kMRUStories, "mnuRecentStories"},
                                                         {kMRUAudio, "mnuRecentAudio"},
                                                         {kMRUContacts, "mnuRecentContacts"},
                                                         {kMRUWebsites, "mnuRecentWebsites"}};
    QList<QAction *> &entries = mruEntries(bit);
    while (entries.size() < index) {
        QAction *design = entries.first();
        QAction *entry = m_menus.menu(QString::fromLatin1(parents.value(bit)))->addAction(QString());
        entry->setObjectName(design->objectName());
        const int number = int(entries.size()) + 1;
        connect(entry, &QAction::triggered, this, [this, bit, number] { mnuMRU_Click(bit, number); });
        entries.append(entry);
    }
    return entries[index - 1];
}

void frmMain::UpdateMRU(int32_t which)
{
    const auto &directory = programObjects().Directory;
    const auto user = directory ? directory->CurrentUser() : nullptr;
    if (!user)
        return;
    struct List {
        int32_t bit;
        const char *preference;
        const char *parent;
    };
    const List lists[] = {{kMRUStories, "MRUStories", "mnuRecentStories"},
                          {kMRUAudio, "MRUAudio", "mnuRecentAudio"},
                          {kMRUContacts, "MRUContacts", "mnuRecentContacts"},
                          {kMRUWebsites, "MRUWebsites", "mnuRecentWebsites"}};
    const auto &db = newsProgram().NewsDB;
    const auto &store = programObjects().DuzoRazAudio;
    for (const List &list : lists) {
        if (!(which & list.bit))
            continue;
        const QString text = user->Preferences().GetValue(QString::fromLatin1(list.preference), QString()).toString();
        bool Found = false;
        int shown = 0;
        const bool looked = !text.isEmpty() && (list.bit != kMRUStories || db);
        if (looked) {
            const QStringList entries = text.split(QLatin1Char('|'));
            for (int i = 0; i < entries.size() && i <= 10; ++i) {
                const QString &entry = entries[i];
                QString caption;
                bool exists = false;
                switch (list.bit) {
                case kMRUStories:
                    if (const auto story = db->GetStoryDisplay(ql::vbRoundToInt(ql::vbVal(entry)))) {
                        exists = true;
                        caption = story->Title();
                    }
                    break;
                case kMRUAudio:
                    if (const auto item = store ? store->GetHDItem(store->NormaliseCart(entry.trimmed())) : nullptr;
                        item && !(item->Length() < 0 && item->AudioFileLength() < 0)) {
                        exists = true;
                        caption = entry.trimmed() + QLatin1Char(':') + item->Title();
                    }
                    break;
                case kMRUContacts:
                    if (const auto contact = directory->Entry(ql::vbRoundToInt(ql::vbVal(entry)), false, false)) {
                        exists = true;
                        caption = contact->FullName().isEmpty() ? contact->Name() : contact->FullName();
                    }
                    break;
                default: {
                    directory::Website site;
                    if (directory->FindWebsite(ql::vbRoundToInt(ql::vbVal(entry)), site)) {
                        exists = true;
                        caption = site.Title();
                    }
                }
                }
                if (!exists)
                    continue; // a deleted item leaves no gap
                Found = true;
                QAction *menuEntry = mruEntry(list.bit, ++shown);
                menuEntry->setVisible(true);
                menuEntry->setText(caption);
                menuEntry->setData(entryTag(entry));
            }
            QList<QAction *> &menuEntries = mruEntries(list.bit);
            for (int index = std::max(2, shown + 1); index <= menuEntries.size(); ++index) {
                menuEntries[index - 1]->setVisible(false);
                menuEntries[index - 1]->setText(QString());
                menuEntries[index - 1]->setData(QStringLiteral("0"));
            }
        }
        mnu(QString::fromLatin1(list.parent))->setEnabled(Found);
    }
    mnu(QStringLiteral("mnuRecentBulletins"))->setVisible(false);
}

void frmMain::mnuMRU_Click(int32_t bit, int index)
{
    const QList<QAction *> &entries = mruEntries(bit);
    if (index < 1 || index > entries.size())
        return;
    const int32_t number = tagNumber(entries[index - 1]);
    const auto &directory = programObjects().Directory;
    switch (bit) {
    case kMRUStories:
        newscore::runReporting(QStringLiteral("opening the recent story"), [&] {
            if (const auto &db = newsProgram().NewsDB)
                if (const auto story = db->GetStory(number))
                    Desk4_FN::OpenStory(story);
        });
        break;
    case kMRUAudio:
        // The main window takes no cart-saved calls; the editor needs none.
        Desk4_FN::OpenAudioEditor(nullptr, QString::number(number));
        break;
    case kMRUContacts:
        if (const auto contact = directory ? directory->Entry(number, true, true) : nullptr)
            Desk4_FN::OpenContact(contact);
        break;
    default: {
        directory::Website site;
        if (directory && directory->FindWebsite(number, site))
            Desk4_FN::OpenWebsite(&site);
    }
    }
}

} // namespace desk
