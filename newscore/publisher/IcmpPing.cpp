/*
 * Sends one ICMP echo request to the IPv4 address of a host and waits for the matching reply. The
 * result is the round trip in milliseconds, -255 when the name does not resolve or no answer comes
 * in time, and -1 when the socket or the send fails or another ICMP message is taken as the
 * answer. The kind of socket obtained decides how replies are read, because a raw one delivers
 * more than a datagram one.
 */
#include "IcmpPing.h"

#include <QElapsedTimer>
#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace newscore {

namespace {

constexpr int kPayloadSize = 32;
constexpr int kTimeToLive = 255;
constexpr int kTimeoutMs = 2000;

// The Internet checksum: adds 16-bit big-endian words, folds the carries back in and inverts. The
// words 0x8000 and 0x9000 add up to 0x11000, fold to 0x1001 and give 0xEFFE. The result is already
// in network byte order.
uint16_t checksum(const unsigned char *data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (length % 2)
        sum += uint32_t(data[length - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return htons(uint16_t(~sum));
}

bool resolve(const QString &hostName, in_addr &address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    if (hostName.isEmpty() || getaddrinfo(hostName.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // The cast holds because the hints ask for AF_INET only. Where a name has several addresses,
    // the first is used.
    address = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

class Socket {
public:
    Socket()
    {
        // An ICMP datagram socket needs no root rights where the system allows it, so it is tried
        // before the raw one, which does need privilege.
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (m_fd < 0) {
            m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            m_raw = m_fd >= 0;
        }
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    bool raw() const { return m_raw; }

private:
    int m_fd = -1;
    bool m_raw = false;
};

} // namespace

int32_t pingHost(const QString &hostName)
{
    in_addr target{};
    // An unknown name is not pinged at 0.0.0.0, which is this machine and
    // would answer.
    if (!resolve(hostName, target))
        return -255;
    Socket socket;
    if (socket.fd() < 0)
        return -1;
    const int ttl = kTimeToLive;
    setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);

    static uint16_t sequence = 0;
    // A new number for each ping keeps a late reply to an earlier one from being taken for this
    // one. It wraps from 65535 to 0.
    const uint16_t seq = ++sequence;
    const uint16_t id = uint16_t(getpid());
    unsigned char packet[sizeof(icmphdr) + kPayloadSize];
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(seq);
    std::memcpy(packet, &header, sizeof header);
    std::memset(packet + sizeof header, 'A', kPayloadSize);
    // Must be computed while the checksum field in the packet is still zero, then copied in
    // without another htons.
    const uint16_t sum = checksum(packet, sizeof packet);
    std::memcpy(packet + offsetof(icmphdr, checksum), &sum, sizeof sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    QElapsedTimer timer;
    timer.start();
    if (::sendto(socket.fd(), packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0)
        return -1;

    while (true) {
        // Each pass waits only for the time left, so skipped packets cannot stretch the limit:
        // after 300 ms, 1700 remain.
        const qint64 left = kTimeoutMs - timer.elapsed();
        if (left <= 0)
            return -255;
        pollfd waiting{socket.fd(), POLLIN, 0};
        if (::poll(&waiting, 1, int(left)) <= 0)
            return -255;
        unsigned char reply[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got =
            ::recvfrom(socket.fd(), reply, sizeof reply, 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (got <= 0)
            continue;
        size_t offset = 0;
        // The low four bits of the first byte give the IP header length in 32-bit words: 0x45
        // gives 5, so the ICMP part starts at byte 20.
        if (socket.raw()) {
            // A raw socket hands over the IP header too, and every ICMP
            // message of the machine: keep only the answer to this echo.
            offset = size_t(reply[0] & 0x0f) * 4;
        }
        if (size_t(got) < offset + sizeof(icmphdr))
            continue;
        icmphdr answer;
        std::memcpy(&answer, reply + offset, sizeof answer);
        if (answer.type == ICMP_ECHO)
            continue; // our own echo seen on the loopback by a raw socket
        if (answer.type == ICMP_ECHOREPLY) {
            // The identifier is compared only on a raw socket, since for a datagram socket the
            // kernel puts in its own.
            if (ntohs(answer.un.echo.sequence) != seq || (socket.raw() && ntohs(answer.un.echo.id) != id))
                continue;
            // Whole milliseconds, so a reply in under 1 ms returns 0, which is a success.
            return int32_t(timer.elapsed());
        }
        // Unreachable and time-exceeded messages may come from a router on the way, so they count
        // even when the sender is not the target.
        if (socket.raw() && from.sin_addr.s_addr != target.s_addr &&
            answer.type != ICMP_DEST_UNREACH && answer.type != ICMP_TIME_EXCEEDED)
            continue;
        return -1;
    }
}

} // namespace newscore
