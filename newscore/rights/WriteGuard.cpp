#include "WriteGuard.h"

#include "directory/DirectoryUser.h"
#include "directory/UserRights.h"
#include "services/Interaction.h"

#include "trace/Trace.h"

namespace newscore::WriteGuard {

namespace {

using directory::UserRights;

// One right a write needs, and the words a person without it is shown.
struct Need {
    bool (*allows)(const UserRights &) = nullptr;
    const char *message = nullptr;
};

// A write needs its first right and, where it has one, a second; a person
// lacking both is shown the first's words.
struct Rule {
    Need first;
    const char *name;
    Need second = {};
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
constexpr const char *kCreateBulletins =
    "You have not been given the correct security permissions to create new bulletins";

const Rule &ruleOf(GuardedWrite write)
{
    static const Rule rules[] = {
        {{editStories, kEditStories}, "saving a story"},
        {{createStories, "You have not been given the correct security permissions to create new Stories"}, "making a new story"},
        {{editStories, kEditStories}, "deleting a story"},
        {{editStories, kEditStories}, "moving a story"},
        {{editStories, kEditStories}, "changing a story's priority"},
        {{editStories, kEditStories}, "changing a story's attachments"},
        {{audio, kEditAudio}, "saving an audio item"},
        {{audio, "You have not been given the correct security permissions to create new carts"}, "making a new audio item"},
        {{audio, kEditAudio}, "deleting an audio item"},
        {{audio, kEditAudio}, "moving an audio item"},
        // A stored bulletin is the bulletin right's to change, a new one the
        // create right's; a bulletin holds stories, so the story right is
        // needed as well, as the editor has always asked.
        {{editBulletins, kEditBulletins}, "saving a bulletin", {editStories, kEditStories}},
        {{createBulletins, kCreateBulletins}, "making a new bulletin", {editStories, kEditStories}},
        {{editBulletins, kEditBulletins}, "deleting a bulletin"},
        {{editBulletins, kEditBulletins}, "locking a bulletin"},
        {{editBulletins, kEditBulletins}, "moving a bulletin"},
        {{newsAdministration, "You have not been given the correct security permissions to change the Database Settings"}, "saving the database settings"},
    };
    static_assert(std::size(rules) == size_t(GuardedWrite::DatabaseSettings) + 1);
    return rules[size_t(write)];
}

// The need a named user lacks for the write, or null when it has them all.
const Need *unmet(const UserRights &rights, GuardedWrite write)
{
    const Rule &rule = ruleOf(write);
    if (!rule.first.allows(rights))
        return &rule.first;
    if (rule.second.allows && !rule.second.allows(rights))
        return &rule.second;
    return nullptr;
}

} // namespace

bool Permits(const directory::Caller &caller, GuardedWrite write)
{
    // A named user is held to its rights, even when the system acts while
    // that user is logged on; the system alone may do everything.
    if (const auto &user = caller.user())
        return !unmet(user->Rights(), write);
    return caller.isSystem();
}

QString RefusalMessage(GuardedWrite write)
{
    return QString::fromLatin1(ruleOf(write).first.message);
}

QString RefusalMessage(const directory::Caller &caller, GuardedWrite write)
{
    if (const auto &user = caller.user())
        if (const Need *need = unmet(user->Rights(), write))
            return QString::fromLatin1(need->message);
    return RefusalMessage(write);
}

QString WriteName(GuardedWrite write)
{
    return QString::fromLatin1(ruleOf(write).name);
}

void ReportRefusal(const directory::Caller &caller, GuardedWrite write, bool silent)
{
    qlGeneral::WriteTrace(QStringLiteral("Refused %1 - no permission").arg(WriteName(write)),
                          qlGeneral::kTraceStepLevel);
    if (!silent)
        services::msgBox(RefusalMessage(caller, write), services::vbOKOnly | services::vbExclamation);
}

bool Check(const directory::Caller &caller, GuardedWrite write, bool silent)
{
    if (Permits(caller, write))
        return true;
    ReportRefusal(caller, write, silent);
    return false;
}

} // namespace newscore::WriteGuard
