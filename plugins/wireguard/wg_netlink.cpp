/*
 * Builds generic netlink requests, exchanges them with the kernel and folds the reply buffers into
 * one result. A client first asks the controller for the id of the WireGuard family, keeps it, and
 * then dumps one device to find the newest handshake among its peers. Each question takes a new
 * sequence number, by which the parser tells its answer from leftovers of an earlier one. The
 * socket opens on first use and is closed when sending, waiting or receiving fails, so the next
 * question starts on a new one. The socket, counter and cached id have no lock, so calls on one
 * client must not overlap.
 */
#include "wg_netlink.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/time_types.h>
#include <linux/wireguard.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace WgNetlink {

namespace {

// Applies to each wait for a buffer, not to the exchange as a whole.
constexpr int replyTimeoutMs = 1000;

[[noreturn]] void failWith(const char* what, int error) {
    throw std::runtime_error(std::string(what) + " (errno " + std::to_string(error) + ")");
}

// The length field counts header and payload but not the padding. The 10 bytes of "wireguard" with
// its NUL give a length of 14, followed by 2 zero bytes, so the next attribute starts at 16.
void appendAttribute(QByteArray& out, quint16 type, const QByteArray& payload) {
    const nlattr attribute{quint16(NLA_HDRLEN + payload.size()), type};
    out.append(reinterpret_cast<const char*>(&attribute), sizeof attribute);
    out.append(payload);
    out.append(QByteArray(NLA_ALIGN(payload.size()) - payload.size(), '\0'));
}

QByteArray message(quint16 type, quint16 flags, quint32 sequence, quint8 command, quint8 version,
                   const QByteArray& attributes) {
    nlmsghdr header{};
    // For the "wireguard" family request this is 16 + 4 + 16 = 36 bytes.
    header.nlmsg_len = quint32(NLMSG_HDRLEN + GENL_HDRLEN + attributes.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    const genlmsghdr generic{command, version, 0};
    QByteArray out(reinterpret_cast<const char*>(&header), sizeof header);
    out.append(reinterpret_cast<const char*>(&generic), sizeof generic);
    out.append(attributes);
    return out;
}

// QByteArray does not count its own closing NUL in size(), so one is added to become part of the
// payload.
QByteArray nulTerminated(const QByteArray& text) {
    return text + '\0';
}

// Walks one level of attributes; nested ones are read by calling it again on the value. Headers
// are copied out because the view need not be aligned for a direct cast. Fewer than 4 bytes left
// over at the end are ignored.
template <typename Visit> void forEachAttribute(QByteArrayView data, Visit visit) {
    qsizetype offset = 0;
    while (offset + NLA_HDRLEN <= data.size()) {
        nlattr attribute;
        std::memcpy(&attribute, data.data() + offset, sizeof attribute);
        // A length below the header size must be refused: a zero would leave the offset in place
        // and loop for ever.
        if (attribute.nla_len < NLA_HDRLEN || offset + attribute.nla_len > data.size())
            throw std::runtime_error("malformed netlink attribute");
        // The mask strips the nested and byte-order flags, which would otherwise spoil the
        // comparison with the plain type numbers.
        visit(attribute.nla_type & NLA_TYPE_MASK,
              data.sliced(offset + NLA_HDRLEN, attribute.nla_len - NLA_HDRLEN));
        offset += NLA_ALIGN(attribute.nla_len);
    }
}

// Goes down three levels: the peer list, each peer in it, and that peer's fields. Entries of the
// list are told apart by position, so their type is ignored. Peers with times 0, 50 and 70 give
// 70, and a device without peers gives 0.
qint64 newestHandshake(QByteArrayView deviceAttributes) {
    qint64 latest = 0;
    forEachAttribute(deviceAttributes, [&](int type, QByteArrayView peers) {
        if (type != WGDEVICE_A_PEERS) return;
        forEachAttribute(peers, [&](int, QByteArrayView peer) {
            forEachAttribute(peer, [&](int field, QByteArrayView value) {
                if (field != WGPEER_A_LAST_HANDSHAKE_TIME) return;
                if (value.size() < qsizetype(sizeof(__kernel_timespec)))
                    throw std::runtime_error("malformed handshake time");
                __kernel_timespec time;
                std::memcpy(&time, value.data(), sizeof time);
                latest = std::max<qint64>(latest, time.tv_sec);
            });
        });
    });
    return latest;
}

std::optional<quint16> familyId(QByteArrayView attributes) {
    std::optional<quint16> id;
    forEachAttribute(attributes, [&](int type, QByteArrayView value) {
        if (type != CTRL_ATTR_FAMILY_ID || value.size() < qsizetype(sizeof(quint16))) return;
        quint16 family;
        std::memcpy(&family, value.data(), sizeof family);
        id = family;
    });
    return id;
}

} // namespace

QByteArray familyRequest(quint32 sequence, const QByteArray& familyName) {
    QByteArray attributes;
    appendAttribute(attributes, CTRL_ATTR_FAMILY_NAME, nulTerminated(familyName));
    return message(GENL_ID_CTRL, NLM_F_REQUEST, sequence, CTRL_CMD_GETFAMILY, 1, attributes);
}

// The family id is assigned by the kernel at run time, so it has to be resolved first. A dump is
// requested because the peers may not fit in one message.
QByteArray deviceRequest(quint16 family, quint32 sequence, const QString& interfaceName) {
    QByteArray attributes;
    appendAttribute(attributes, WGDEVICE_A_IFNAME, nulTerminated(interfaceName.toLatin1()));
    return message(family, NLM_F_REQUEST | NLM_F_DUMP, sequence, WG_CMD_GET_DEVICE, WG_GENL_VERSION,
                   attributes);
}

// Kernel errors are returned in the reply, while only broken framing throws. The result covers
// this buffer alone, and without `done` the caller must read on.
Reply parse(const QByteArray& buffer, quint32 sequence) {
    Reply reply;
    qsizetype offset = 0;
    while (offset + qsizetype(NLMSG_HDRLEN) <= buffer.size()) {
        nlmsghdr header;
        std::memcpy(&header, buffer.constData() + offset, sizeof header);
        if (header.nlmsg_len < NLMSG_HDRLEN || offset + qsizetype(header.nlmsg_len) > buffer.size())
            throw std::runtime_error("malformed netlink message");
        const QByteArrayView body(buffer.constData() + offset + NLMSG_HDRLEN,
                                  qsizetype(header.nlmsg_len - NLMSG_HDRLEN));
        // Advanced before the branches below, so that a skipped message is not read again.
        offset += NLMSG_ALIGN(header.nlmsg_len);
        if (header.nlmsg_seq != sequence || header.nlmsg_type == NLMSG_NOOP) continue;
        if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR) {
            // Both start with the error code; an error of 0 is a plain acknowledgement.
            int error = 0;
            if (body.size() >= qsizetype(sizeof error)) std::memcpy(&error, body.data(), sizeof error);
            // The first error is kept; a closing message with code 0 does not wipe it out.
            reply.error = reply.error ? reply.error : error;
            reply.done = true;
            continue;
        }
        if (body.size() < qsizetype(GENL_HDRLEN)) throw std::runtime_error("malformed netlink message");
        const QByteArrayView attributes = body.sliced(GENL_HDRLEN);
        if (header.nlmsg_type == GENL_ID_CTRL) {
            if (const auto id = familyId(attributes)) reply.family = id;
        } else {
            reply.latestHandshake = std::max(reply.latestHandshake, newestHandshake(attributes));
        }
        // Parts of a dump carry the multi flag and end with NLMSG_DONE, whereas a message without
        // it is a complete answer, as for the family request.
        if (!(header.nlmsg_flags & NLM_F_MULTI)) reply.done = true;
    }
    return reply;
}

Client::~Client() {
    close();
}

void Client::open() {
    if (m_fd >= 0) return;
    m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_GENERIC);
    if (m_fd < 0) failWith("cannot open a netlink socket", errno);
}

void Client::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

// Sends one request and merges buffers until the parser reports the end. Buffers holding only
// other sequence numbers add nothing, and the wait goes on.
Reply Client::exchange(const QByteArray& request, quint32 sequence) {
    open();
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(m_fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) != request.size()) {
        // Saved first, because closing the socket may overwrite errno.
        const int error = errno;
        close();
        failWith("cannot send to netlink", error);
    }
    Reply total;
    QByteArray buffer(65536, Qt::Uninitialized);
    while (!total.done) {
        pollfd ready{m_fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, replyTimeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            close();
            failWith("no answer from netlink", polled == 0 ? ETIMEDOUT : errno);
        }
        // MSG_TRUNC makes recv return the real length of the datagram, so one larger than the
        // buffer shows up as an error instead of being cut short unnoticed.
        const ssize_t got = ::recv(m_fd, buffer.data(), size_t(buffer.size()), MSG_TRUNC);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || got > buffer.size()) {
            const int error = got < 0 ? errno : EMSGSIZE;
            close();
            failWith("cannot read from netlink", error);
        }
        const Reply part = parse(buffer.first(got), sequence);
        total.done = part.done;
        total.error = total.error ? total.error : part.error;
        if (part.family) total.family = part.family;
        total.latestHandshake = std::max(total.latestHandshake, part.latestHandshake);
    }
    return total;
}

// Only ENOENT means that the family does not exist; other kernel errors throw, so a caller does
// not mistake them for a missing module.
std::optional<quint16> Client::resolveFamily(const QByteArray& familyName) {
    const quint32 sequence = ++m_sequence;
    const Reply reply = exchange(familyRequest(sequence, familyName), sequence);
    if (reply.error == -ENOENT) return std::nullopt;
    if (reply.error) failWith("cannot resolve the netlink family", -reply.error);
    if (!reply.family) throw std::runtime_error("the netlink family has no id");
    return reply.family;
}

// The id is looked up on the first call and reused. A kernel error drops it and throws without a
// retry, so it is the next call that resolves it again.
qint64 Client::latestHandshake(const QString& interfaceName) {
    if (!m_wireguard) m_wireguard = resolveFamily(WG_GENL_NAME);
    if (!m_wireguard) throw std::runtime_error("the kernel has no WireGuard");
    const quint32 sequence = ++m_sequence;
    const Reply reply = exchange(deviceRequest(*m_wireguard, sequence, interfaceName), sequence);
    if (reply.error) {
        // The module may have been reloaded under another id.
        m_wireguard.reset();
        failWith("cannot read the WireGuard device", -reply.error);
    }
    return reply.latestHandshake;
}

} // namespace WgNetlink
