#include "WriteGuard.h"

#include "directory/DirectoryUser.h"
#include "directory/UserRights.h"
#include "services/Interaction.h"

#include "trace/Trace.h"

namespace newscore::WriteGuard {

namespace {

using directory::UserRights;

struct Rule {
    bool (*allows)(const UserRights &);
    const char *message;
    const char *name;
};

bool editStories(const UserRights &r) { return r.EditStories(); }
bool createStories(const UserRights &r) { return r.CreateStories(); }
bool audio(const UserRights &r) { return r.CreateAudio(); }
bool editBulletins(const UserRights &r) { return r.EditBulletins(); }
bool createBulletins(const UserRights &r) { return r.CreateBulletins(); }
bool newsAdministration(const UserRights &r) { return r.NewsAdministration(); }

constexpr const char *kEditStories = "You have not been given the correct security permissions to edit/save Stories";
constexpr const char *kEditAudio = "You have not been given the correct security permissions to edit/save Audio items";
constexpr const char *kEditBulletins =
    "You have not been given the correct security permissions to edit/save Bulletins";

const Rule &ruleOf(GuardedWrite write)
{
    static const Rule rules[] = {
        {editStories, kEditStories, "saving a story"},
        {createStories, "You have not been given the correct security permissions to create new Stories",
         "making a new story"},
        {editStories, kEditStories, "deleting a story"},
        {editStories, kEditStories, "moving a story"},
        {editStories, kEditStories, "changing a story's priority"},
        {editStories, kEditStories, "changing a story's attachments"},
        {audio, kEditAudio, "saving an audio item"},
        {audio, "You have not been given the correct security permissions to create new carts",
         "making a new audio item"},
        {audio, kEditAudio, "deleting an audio item"},
        {audio, kEditAudio, "moving an audio item"},
        {editStories, kEditStories, "saving a bulletin"},
        {createBulletins, "You have not been given the correct security permissions to create new bulletins",
         "making a new bulletin"},
        {editBulletins, kEditBulletins, "deleting a bulletin"},
        {editBulletins, kEditBulletins, "locking a bulletin"},
        {editBulletins, kEditBulletins, "moving a bulletin"},
        {newsAdministration,
         "You have not been given the correct security permissions to change the Database Settings",
         "saving the database settings"},
    };
    static_assert(std::size(rules) == size_t(GuardedWrite::DatabaseSettings) + 1);
    return rules[size_t(write)];
}

} // namespace

bool Permits(const directory::Caller &caller, GuardedWrite write)
{
    // A named user is held to its rights, even when the system acts while
    // that user is logged on; the system alone may do everything.
    if (const auto &user = caller.user())
        return ruleOf(write).allows(user->Rights());
    return caller.isSystem();
}

QString RefusalMessage(GuardedWrite write)
{
    return QString::fromLatin1(ruleOf(write).message);
}

QString WriteName(GuardedWrite write)
{
    return QString::fromLatin1(ruleOf(write).name);
}

void ReportRefusal(GuardedWrite write, bool silent)
{
    qlGeneral::WriteTrace(QStringLiteral("Refused %1 - no permission").arg(WriteName(write)),
                          qlGeneral::kTraceStepLevel);
    if (!silent)
        services::msgBox(RefusalMessage(write), services::vbOKOnly | services::vbExclamation);
}

bool Check(const directory::Caller &caller, GuardedWrite write, bool silent)
{
    if (Permits(caller, write))
        return true;
    ReportRefusal(write, silent);
    return false;
}

} // namespace newscore::WriteGuard
