#pragma once
// One ICMP echo to a host: 32 bytes of "A", time-to-live 255, two seconds to
// answer. Linux lets a process send echoes through an unprivileged ICMP
// datagram socket when its group is in net.ipv4.ping_group_range; otherwise a
// raw socket is tried, which needs the right to open one.

#include <QString>
#include <cstdint>

namespace newscore {

// The round trip in milliseconds; -1 when no ICMP socket can be opened or the
// answer is not an echo reply; -255 when there is no answer in time or the
// name does not resolve (nothing is sent then).
int32_t pingHost(const QString &hostName);

} // namespace newscore
