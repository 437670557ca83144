/*
 * Keeps the titles of the network sets and the descriptions and lengths of their cart groups, as
 * told by text messages from the on-air controller. ApplyOnAirMessage takes a message apart,
 * stores what is usable and returns which kind of data it dealt with. Numbers count from 1 and
 * slot 0 of both tables stays unused. The tables are program-wide and have no lock of their own.
 */
#include "InstantCartsNetwork.h"

#include "text/Parameters.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include "playout/OnAirController.h"

#include <QStringList>
#include <cmath>

namespace InstantCartsFN {

namespace {

// A group plays for at most a day.
constexpr double kLongestGroup = 86400.0;

// A controller's text without its control characters, which no title shows.
QString withoutControls(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

// Control characters go before the general clean-up, and the trim comes last to catch spaces
// either step leaves at the ends.
QString cleaned(const QString &value)
{
    return ql::globalUtility().CleanUpValue(withoutControls(value)).trimmed();
}

std::optional<float> lengthOf(double seconds)
{
    // The finite test is needed for NaN, which would pass both comparisons. No value, instead of
    // 0, lets each caller choose its own substitute.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestGroup)
        return std::nullopt;
    return float(seconds);
}

// The text as a length in seconds when it is one: a finite number from 0 to
// a day ("inf" and "nan" are no lengths).
std::optional<float> numeric(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? lengthOf(value) : std::nullopt;
}

// The message branches store groups through here, so the checks on text and number hold for each
// of them. A refused entry leaves the old one as it was.
bool setGroup(int32_t group, const QString &description, float length)
{
    const QString shown = withoutControls(description).trimmed();
    if (shown.isEmpty() || group < 1 || group > kNetworkGroups)
        return false;
    NetworkCartGroups()[size_t(group)] = {shown, length};
    return true;
}

bool isOneOf(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::array<QString, kNetworkSets + 1> &NetworkGroupNames()
{
    static std::array<QString, kNetworkSets + 1> names;
    return names;
}

std::array<NetworkCartGroup, kNetworkGroups + 1> &NetworkCartGroups()
{
    static std::array<NetworkCartGroup, kNetworkGroups + 1> groups;
    return groups;
}

// Twenty groups to a set: set 3 gives "Groups 41 to 60".
QString DefaultNetworkSetTitle(int set)
{
    return QStringLiteral("Groups %1 to %2").arg(20 * (set - 1) + 1).arg(20 * set);
}

QString NetworkSetTitle(int set)
{
    // The range is tested before the table is indexed; a number outside it still gets a default
    // title.
    if (set >= 1 && set <= kNetworkSets && !NetworkGroupNames()[size_t(set)].isEmpty())
        return NetworkGroupNames()[size_t(set)];
    return DefaultNetworkSetTitle(set);
}

// Sorts a message by its first word, then by the second, then by the first item of the comma list.
// Whatever fits no branch changes nothing and returns Nothing.
NetworkMessageResult ApplyOnAirMessage(const QString &MessageText)
{
    if (MessageText.startsWith(QLatin1Char('+')) || MessageText.startsWith(QLatin1Char('-')))
        return NetworkMessageResult::Nothing;
    const QString first = MessageText.section(QLatin1Char(' '), 0, 0).toUpper();
    if (first == QLatin1String("CARTGROUP_INFO")) {
        const auto value = [&](const char *name) {
            return qlGeneral::ExtractParameter(MessageText, QString::fromLatin1(name), QStringLiteral("="), true);
        };
        const int32_t group = ql::vbRoundToInt(ql::vbVal(value("Group")));
        // A length that is negative, not finite or longer than a day becomes 0, and the
        // description is still stored.
        const float length = lengthOf(ql::vbVal(value("Length"))).value_or(0.0f);
        const QString description = value("Description");
        // A description that only repeats the group number tells nothing and would overwrite a
        // real one, as in Group=7 with Description=7.
        if (description == value("Group").trimmed() || description == QString::number(group))
            return NetworkMessageResult::Nothing;
        return setGroup(group, description, length) ? NetworkMessageResult::GroupsQuietly
                                                    : NetworkMessageResult::Nothing;
    }
    if (!isOneOf(first, {"SET", "CG", "CARTGROUP", "LOG"}))
        return NetworkMessageResult::Nothing;
    const QStringList words = MessageText.split(QLatin1Char(' '));
    const QString w2 = words.size() > 1 ? words[1] : QString();
    // The words from the third on are joined again with the spaces they were split at, so names
    // with spaces survive.
    const QString rest = words.size() > 2 ? words.mid(2).join(QLatin1Char(' ')).trimmed() : QString();
    if (rest.isEmpty() || first != QLatin1String("SET"))
        return NetworkMessageResult::Nothing;
    const QStringList list = rest.split(QLatin1Char(','));
    const QString l0 = list[0].trimmed();
    if (isOneOf(w2, {"CARTGROUPRANGE", "CGR"}) && isOneOf(l0, {"INFOS", "INS"})) {
        // Item 0 is the keyword, so the entries start at 1. In "SET CGR INS,2|News" the entry
        // "2|News" offers the title News for set 2. An unusable entry is passed over and the rest
        // still count.
        for (int i = 1; i < list.size(); ++i) {
            const QStringList items = list[i].split(QLatin1Char('|'));
            if (list[i].isEmpty() || items.size() < 2)
                continue;
            const int32_t n = ql::vbRoundToInt(ql::vbVal(items[0]));
            const QString name = cleaned(items[1]);
            if (!name.isEmpty() && n >= 1 && n <= kNetworkSets)
                NetworkGroupNames()[size_t(n)] = name;
        }
        return NetworkMessageResult::Names;
    }
    if (!isOneOf(w2, {"CARTGROUP", "CG"}))
        return NetworkMessageResult::Nothing;
    if (isOneOf(l0, {"INFOS", "INS"})) {
        for (int i = 1; i < list.size(); ++i) {
            const QStringList items = list[i].split(QLatin1Char('|'));
            if (list[i].isEmpty() || items.size() < 4)
                continue;
            const int32_t n = ql::vbRoundToInt(ql::vbVal(items[0]));
            // An entry "12|x|30.5|Jingles" gives group 12 the length 30.5 and the description
            // Jingles; its second field is not read. The result of setGroup is ignored, so one bad
            // entry does not stop the list.
            setGroup(n, cleaned(items[3]), numeric(items[2]).value_or(0.0f));
        }
        return NetworkMessageResult::Groups;
    }
    // The form for a single group, with commas between the fields: "SET CG
    // INFO,12,x,30.5,Jingles". An unreadable length is stored as -1 here, where the list form
    // stores 0.
    if (isOneOf(l0, {"LENGTH", "GL", "INFO", "IN"}) && list.size() >= 4) {
        const int32_t n = ql::vbRoundToInt(ql::vbVal(list[1]));
        const QString description = list.size() > 4 ? list[4].trimmed() : QString();
        return setGroup(n, description, numeric(list[3]).value_or(-1.0f)) ? NetworkMessageResult::GroupsQuietly
                                                                           : NetworkMessageResult::Nothing;
    }
    return NetworkMessageResult::Nothing;
}

// Hands out the one shared pointer itself, so an assignment through the reference replaces the
// controller for every user. It is empty until something is assigned, so test it before use.
std::shared_ptr<playout::OnAirController> &OnAirInterface()
{
    static std::shared_ptr<playout::OnAirController> controller;
    return controller;
}

} // namespace InstantCartsFN
