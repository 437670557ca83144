#pragma once
// Who asks for an action that user rights govern. A person at a workstation
// acts as the logged-on user, or as nobody before a login, and nobody may do
// nothing that rights govern. The system acts on its own for unattended work
// (housekeeping, the audio store's callbacks), which runs whether or not
// anyone is logged on: with a user logged on it is held to that user's
// rights, with nobody logged on it acts with the rights of the system.
//
// The system is named by the caller, never inferred from a missing user, so
// a window reached before a login cannot pass for housekeeping: a program
// without a person (a tool, a test's fixture) names it to the news database
// and the directory (their setCaller), which otherwise act for the person
// logged on, or for nobody.

#include <memory>

namespace directory {

class DirectoryUser;

class Caller {
public:
    enum class Kind { Person, System };

    // A person at the workstation; `loggedOnUser` may be null (nobody).
    static Caller Person(std::shared_ptr<DirectoryUser> loggedOnUser);
    // The system's unattended work; `loggedOnUser` is the user logged on at
    // the workstation, if any.
    static Caller System(std::shared_ptr<DirectoryUser> loggedOnUser = nullptr);

    Kind kind() const { return m_kind; }
    bool isSystem() const { return m_kind == Kind::System; }
    // The logged-on user whose rights apply, or null.
    const std::shared_ptr<DirectoryUser> &user() const { return m_user; }
    // False for a person with nobody logged on.
    bool mayAct() const { return m_user || isSystem(); }

private:
    Caller(Kind kind, std::shared_ptr<DirectoryUser> user);

    Kind m_kind;
    std::shared_ptr<DirectoryUser> m_user;
};

} // namespace directory
