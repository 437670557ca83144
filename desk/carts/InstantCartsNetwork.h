#pragma once
// Network split sets: while the workstation holds on-air control of a
// networked playout, 20 group sets of 20 cart groups each (400 groups), named
// and described by the on-air controller's messages. Not stored anywhere; the
// names are emptied when control ends, the groups are kept for the run.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace playout {
class OnAirController;
}

namespace InstantCartsFN {

inline constexpr int kNetworkSets = 20;
inline constexpr int kNetworkGroups = 400;

struct NetworkCartGroup {
    QString Description;
    float Length = 0.0f;
};

// Elements 1 to 20 and 1 to 400 (index 0 unused).
std::array<QString, kNetworkSets + 1> &NetworkGroupNames();
std::array<NetworkCartGroup, kNetworkGroups + 1> &NetworkCartGroups();

// "Groups 21 to 40" for set 2.
QString DefaultNetworkSetTitle(int set);
// The name of group set n, else its default title.
QString NetworkSetTitle(int set);

// What a controller message changed.
enum class NetworkMessageResult { Nothing, Names, Groups, GroupsQuietly };
// Applies one controller message to the names and groups (keywords in any
// letter case); Names and Groups ask the window to show the titles again.
NetworkMessageResult ApplyOnAirMessage(const QString &MessageText);

// The program-wide on-air controller action 11 attaches; null while the
// playout system offers none.
std::shared_ptr<playout::OnAirController> &OnAirInterface();

} // namespace InstantCartsFN
