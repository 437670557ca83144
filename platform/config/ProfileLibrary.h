#pragma once
// The list of playout profiles and the choice among them. Profiles are the
// sub-keys of "Software\Quenlow\Orvella v3\Profiles" in the user scope, each
// naming one workstation set-up (its locations are in the machine scope,
// ProfileLocations.h). With none or one listed, the suggested (or only)
// profile is taken and listed; with several, the person picks one through
// the interaction service's list choice, the suggested one offered first.
//
// A profile name becomes a folder name, so only names of letters, digits,
// blanks, "-", "_" and "." (not starting with "."), 1 to 64 characters, are
// profiles; anything else is refused wherever a name comes from outside.

#include <QString>
#include <QStringList>

namespace config {

class ProfileLibrary {
public:
    static bool IsValidProfileName(const QString &name);

    // The profile suggested to the person (the one used last).
    QString SuggestedProfile() const { return m_suggested; }
    void setSuggestedProfile(const QString &profile) { m_suggested = profile; }

    // The profiles listed under `profilesKey` of the user scope (its
    // sub-keys), in the order they were listed, valid names only.
    QStringList ListProfiles(const QString &profilesKey) const;
    // Lists a profile under `profilesKey`; false when refused.
    bool AddProfile(const QString &profilesKey, const QString &profile);

    // The profile to run: see above. "" when the person cancels the choice,
    // or when there is no valid profile to take.
    QString ChooseProfile(const QString &profilesKey);

private:
    QString m_suggested;
};

} // namespace config
