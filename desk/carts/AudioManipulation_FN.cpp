#include "AudioManipulation_FN.h"

#include "run/ProgramObjects.h"
#include "vb/VbMath.h"

#include "audiostore/DuzoRazAudio.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

namespace AudioManipulation_FN {

bool CanEditCart(const QString &Cart, bool ShowMessage)
{
    const std::shared_ptr<directory::Directory> directory = desk::programObjects().Directory;
    if (!directory)
        return false;
    return CanEditCartInDirectory(directory.get(), Cart, ShowMessage);
}

bool CanEditCartInDirectory(const directory::Directory *directory, const QString &Cart, bool ShowMessage)
{
    if (Cart.isEmpty() || !directory)
        return false;
    const std::shared_ptr<directory::DirectoryUser> user = directory->CurrentUser();
    if (!user)
        return false;
    return CanUserEditCart(user.get(), Cart, ShowMessage);
}

bool CanUserEditCart(const directory::DirectoryUser *user, const QString &Cart, bool ShowMessage)
{
    if (Cart.isEmpty() || !user)
        return false;
    const bool allowed = user->CartRightsExempt() || user->CartRights().CanEditCart(ql::vbRoundToInt(ql::vbVal(Cart)));
    if (!allowed && ShowMessage)
        services::msgBox(QStringLiteral("You are not allowed to edit cart ") + Cart, services::vbExclamation);
    return allowed;
}

namespace {

NewsCartCheck &newsCartCheck()
{
    static NewsCartCheck check;
    return check;
}

} // namespace

void setNewsCartCheck(NewsCartCheck check)
{
    newsCartCheck() = std::move(check);
}

namespace {

// The first cart of the personal area the store gives as empty and no news
// audio item names: taken for this workstation, or only looked at.
QString nextFreePersonalCart(bool take)
{
    const desk::ProgramObjects &run = desk::programObjects();
    const std::shared_ptr<directory::DirectoryUser> user = run.Directory ? run.Directory->CurrentUser() : nullptr;
    if (!user || !run.DuzoRazAudio)
        return QString();
    audiostore::DuzoRazAudio &store = *run.DuzoRazAudio;
    const QString first = QString::number(user->CartRights().PersonalAreaFirst());
    const QString last = QString::number(user->CartRights().PersonalAreaLast());
    const NewsCartCheck &namedByNews = newsCartCheck();
    // A cart that a news audio item names is not free, even while it holds
    // no audio: the item would take the new audio's title.
    for (QString from = first; !from.isEmpty();) {
        const QString candidate = take ? store.GetNextEmptyCart(from, last) : store.FindNextEmptyCart(from);
        if (candidate.isEmpty() || !store.IsHDReferenceInRange(candidate, first, last))
            break;
        if (!namedByNews || !namedByNews(candidate))
            return candidate;
        if (take)
            store.ReleaseCart(candidate);
        from = store.GetNextCart(candidate);
    }
    services::msgBox(QStringLiteral("There are no free carts left inside your personal edit area. You should manually "
                                    "select a cart from another area on the DarirArer"),
                     services::vbInformation);
    return QString();
}

} // namespace

QString GetNextFreePersonalCart()
{
    return nextFreePersonalCart(true);
}

QString FindNextFreePersonalCart()
{
    return nextFreePersonalCart(false);
}

} // namespace AudioManipulation_FN
