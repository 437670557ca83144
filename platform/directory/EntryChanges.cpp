/*
 * Compares two states of an entry, once as flags and once as words. CompareEntries yields the
 * flags that needsAdministrator and any work on, while DescribeRightsChange builds the text for
 * the event log. Both take records by const reference and keep no state.
 */
#include "EntryChanges.h"

namespace directory {

namespace {

struct RightName {
    bool (UserRights::*get)() const;
    const char *name;
};

// DescribeRightsChange names on/off rights from this table alone, in this order. A right without a
// row here would change without being mentioned in the text.
const RightName kRights[] = {
    {&UserRights::DirectoryAdministration, "Directory administration"},
    {&UserRights::CreateContacts, "Create and edit contacts"},
    {&UserRights::CreateWebSites, "Create web sites"},
    {&UserRights::NewsAdministration, "News administration"},
    {&UserRights::CreateStories, "Create stories"},
    {&UserRights::EditStories, "Edit stories"},
    {&UserRights::CreateBulletins, "Create bulletins"},
    {&UserRights::EditBulletins, "Edit bulletins"},
    {&UserRights::SaveSharedInstantCarts, "Save shared instant carts"},
};

QString yesNo(bool value)
{
    return value ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

EntryChanges CompareEntries(const UserRecord *stored, const UserRecord &next, bool withLoginName)
{
    // A default record stands in for a missing one, so a new entry is flagged only where it
    // differs from the defaults: a plain contact with no login name, account or rights yields no
    // change.
    const UserRecord none;
    const UserRecord &before = stored ? *stored : none;
    // Flags start false, so loginName stays false for a stored entry when the save does not write
    // the name, even if the two names differ.
    EntryChanges changes;
    // A new entry is written with its login name whatever the save.
    if (withLoginName || !stored)
        changes.loginName = before.LoginName != next.LoginName;
    changes.account = before.SystemAccount != next.SystemAccount;
    changes.disabled = before.Disabled != next.Disabled;
    changes.exempt = before.CartRightsExempt != next.CartRightsExempt;
    changes.rights = !(before.Rights == next.Rights);
    changes.personalArea = !(before.CartRights == next.CartRights);
    return changes;
}

bool IsAdministrator(const UserRecord &record)
{
    // The right alone is not enough: a contact without a login name or a disabled user may hold it
    // and still not count.
    return !record.LoginName.isEmpty() && !record.Disabled && record.Rights.DirectoryAdministration();
}

// Returns "" when none of the compared parts differ. A changed login name is not among them, so it
// leaves no trace in this text.
QString DescribeRightsChange(const UserRecord &before, const UserRecord &after)
{
    QStringList parts;
    for (const RightName &right : kRights) {
        // The parentheses around the member access are required, because a call binds tighter than
        // .* does.
        const bool was = (before.Rights.*right.get)();
        const bool is = (after.Rights.*right.get)();
        if (was != is)
            parts << QString::fromLatin1(right.name) + (is ? QStringLiteral(" granted") : QStringLiteral(" taken away"));
    }
    if (before.Rights.AudioRights() != after.Rights.AudioRights())
        parts << QStringLiteral("audio rights %1 to %2").arg(before.Rights.AudioRights()).arg(after.Rights.AudioRights());
    if (before.Disabled != after.Disabled)
        parts << (after.Disabled ? QStringLiteral("disabled") : QStringLiteral("enabled"));
    if (before.CartRightsExempt != after.CartRightsExempt)
        parts << QStringLiteral("free of cart rights ") + yesNo(after.CartRightsExempt);
    // Gives only the new range; the old one is not recorded.
    if (!(before.CartRights == after.CartRights))
        parts << QStringLiteral("personal edit area %1-%2")
                     .arg(after.CartRights.PersonalAreaFirst())
                     .arg(after.CartRights.PersonalAreaLast());
    if (before.SystemAccount != after.SystemAccount)
        parts << (after.SystemAccount.isEmpty() ? QStringLiteral("no direct login")
                                                : QStringLiteral("direct login for account '%1'").arg(after.SystemAccount));
    return parts.join(QStringLiteral("; "));
}

} // namespace directory
