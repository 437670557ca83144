#include "AudioManipulation_FN.h"

#include "run/ProgramObjects.h"
#include "vb/VbMath.h"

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

} // namespace AudioManipulation_FN
