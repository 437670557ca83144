/*
 * Builds a Caller through two named factories, so each place that makes one must say whether a
 * person or the system asks.
 */
#include "Caller.h"

#include "DirectoryUser.h"

namespace directory {

Caller::Caller(Kind kind, std::shared_ptr<DirectoryUser> user)
    : m_kind(kind), m_user(std::move(user))
{
}

Caller Caller::Person(std::shared_ptr<DirectoryUser> loggedOnUser)
{
    return Caller(Kind::Person, std::move(loggedOnUser));
}

Caller Caller::System(std::shared_ptr<DirectoryUser> loggedOnUser)
{
    return Caller(Kind::System, std::move(loggedOnUser));
}

} // namespace directory
