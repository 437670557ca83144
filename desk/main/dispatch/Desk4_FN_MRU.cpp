#include "Desk4_FN.h"

#include "MRUList.h"

#include "frmMain/frmMain.h"

#include "run/ProgramObjects.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

namespace desk::Desk4_FN {

namespace {
void addToList(const char *preference, const QString &item, int32_t bit)
{
    const auto &directory = programObjects().Directory;
    const auto user = directory ? directory->CurrentUser() : nullptr;
    if (!user || item.isEmpty())
        return;
    auto &preferences = user->Preferences();
    const QString name = QString::fromLatin1(preference);
    const QString list = preferences.GetValue(name, QString()).toString();
    preferences.SetValue(name, UpdateMRUList(item, list), QString());
    if (frmMain *window = MainWindow())
        window->UpdateMRU(bit);
}
} // namespace

void AddToMRUStories(int32_t StoryReference)
{
    if (StoryReference != 0)
        addToList("MRUStories", QString::number(StoryReference), frmMain::kMRUStories);
}

void AddToMRUAudio(const QString &Cart) { addToList("MRUAudio", Cart, frmMain::kMRUAudio); }

void AddToMRUContacts(int32_t ContactReference)
{
    if (ContactReference != 0)
        addToList("MRUContacts", QString::number(ContactReference), frmMain::kMRUContacts);
}

void AddToMRUWebsites(int32_t WebsiteReference)
{
    if (WebsiteReference != 0)
        addToList("MRUWebsites", QString::number(WebsiteReference), frmMain::kMRUWebsites);
}

} // namespace desk::Desk4_FN
