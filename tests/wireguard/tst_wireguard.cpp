// The tunnel helper's small parts that need no tunnel: interface names, the netlink messages of
// the kernel WireGuard reader (and a real round trip to the kernel's netlink controller), and the
// answers of the userspace socket.
#include "tunnel_paths.h"
#include "wg_netlink.h"
#include "wg_uapi.h"

#include <QFileInfo>
#include <QTest>

#include <cstring>
#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/time_types.h>
#include <linux/wireguard.h>

namespace {

// Copies the value's memory as it lies, in the machine's byte order and with any padding. Meant
// for plain structs and integers; a type holding pointers would yield addresses, not contents.
template <typename T> QByteArray bytesOf(const T& value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length field counts header and payload but not the padding, while the next attribute starts
// at a multiple of four. A two-byte family number gives a length of 6 and then two zero bytes, 8
// in all.
QByteArray attribute(quint16 type, const QByteArray& payload) {
    const nlattr header{quint16(NLA_HDRLEN + payload.size()), type};
    QByteArray out = bytesOf(header) + payload;
    return out + QByteArray(NLA_ALIGN(out.size()) - out.size(), '\0');
}

// The flag is the top bit of the type field, so a reader has to mask it off before comparing the
// type.
QByteArray nested(quint16 type, const QByteArray& attributes) {
    return attribute(type | NLA_F_NESTED, attributes);
}

// The length covers the 16-byte header as well. Nothing is padded here: the payloads used are
// multiples of four already, which is what lets two messages simply be joined into one buffer.
QByteArray message(quint16 type, quint16 flags, quint32 sequence, const QByteArray& payload) {
    nlmsghdr header{};
    header.nlmsg_len = quint32(NLMSG_HDRLEN + payload.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    return bytesOf(header) + payload;
}

QByteArray generic(quint8 command, const QByteArray& attributes) {
    return bytesOf(genlmsghdr{command, 1, 0}) + attributes;
}

// The index serves as the attribute type of the list entry. Zero seconds stands for a peer that
// has not completed a handshake; the 5 is nanoseconds, which the expected results leave out.
QByteArray peer(quint16 index, qint64 handshake) {
    const __kernel_timespec time{handshake, 5};
    return nested(index, attribute(WGPEER_A_PUBLIC_KEY, QByteArray(WG_KEY_LEN, 'k')) +
                             attribute(WGPEER_A_LAST_HANDSHAKE_TIME, bytesOf(time)));
}

// The error is passed as a negative errno, the way the kernel sends it. The copy of the failed
// request's header that follows it is left zeroed.
QByteArray errorMessage(quint32 sequence, int error) {
    return message(NLMSG_ERROR, 0, sequence, bytesOf(nlmsgerr{error, {}}));
}

} // namespace

class WireguardTest : public QObject {
    Q_OBJECT
private slots:
    void interfaceNames_data();
    void interfaceNames();
    void netlinkRequests();
    void netlinkReplies_data();
    void netlinkReplies();
    void malformedNetlinkReplyThrows();
    void kernelResolvesFamilies();
    void uapiAnswers_data();
    void uapiAnswers();
};

// The kernel's name buffer holds 16 bytes with the closing zero, hence fifteen characters at most.
// Names also turn up as path components, where ".", ".." and a slash would point elsewhere, and as
// command arguments, where a leading dash would read as an option.
void WireguardTest::interfaceNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "dovuvevude" << true;
    QTest::newRow("all allowed signs") << "a_b=c+d.e-f" << true;
    QTest::newRow("dash inside") << "wg-0" << true;
    QTest::newRow("fifteen") << QString(15, 'x') << true;
    QTest::newRow("sixteen") << QString(16, 'x') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading dash") << "-wg0" << false;
    QTest::newRow("option-like") << "--help" << false;
    QTest::newRow("lone dash") << "-" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("space") << "wg 0" << false;
}

void WireguardTest::interfaceNames() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(TunnelPaths::isValidInterfaceName(name), valid);
    qputenv("PELMORA_TUNNEL_INTERFACE", name.toUtf8());
    // A refused name is no error for the caller: interfaceName falls back to the built-in one.
    QCOMPARE(TunnelPaths::interfaceName(), valid ? name : QString::fromLatin1(TunnelPaths::tunnelName));
    // Removed again so that the name does not carry over into whatever runs next in this process.
    qunsetenv("PELMORA_TUNNEL_INTERFACE");
}

void WireguardTest::netlinkRequests() {
    // Header (length, type, flags, sequence, port), generic header (command, version, reserved),
    // then the attribute (length, type, value, padding to four bytes), all little-endian.
    QCOMPARE(WgNetlink::familyRequest(7, "wireguard").toHex(' '),
             QByteArray::fromHex("24000000 1000 0100 07000000 00000000"
                                 "03 01 0000"
                                 "0e00 0200 776972656775617264 00 0000")
                 .toHex(' '));
    // A dump request (flags request | dump) for one device by name.
    QCOMPARE(WgNetlink::deviceRequest(0x1b, 9, QStringLiteral("wg0")).toHex(' '),
             QByteArray::fromHex("1c000000 1b00 0103 09000000 00000000"
                                 "00 01 0000"
                                 "0800 0200 776730 00")
                 .toHex(' '));
}

void WireguardTest::netlinkReplies_data() {
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("family");
    QTest::addColumn<qint64>("handshake");

    // The newest handshake belongs to the middle peer, so a reader that keeps the first or the
    // last value instead of the largest gives a wrong answer.
    const QByteArray device =
        attribute(WGDEVICE_A_IFNAME, "wg0\0") +
        nested(WGDEVICE_A_PEERS, peer(0, 1700000000) + peer(1, 1700000123) + peer(2, 0));
    const QByteArray part = message(0x1b, NLM_F_MULTI, 9, generic(WG_CMD_GET_DEVICE, device));
    const QByteArray done = message(NLMSG_DONE, NLM_F_MULTI, 9, bytesOf(0));
    QTest::newRow("dump with its end") << part + done << true << 0 << -1 << qint64(1700000123);
    // Without the closing message the reply is not done although a handshake was found, since
    // further peers may follow in the next buffer.
    QTest::newRow("dump continues") << part << false << 0 << -1 << qint64(1700000123);
    QTest::newRow("no handshake yet")
        << message(0x1b, NLM_F_MULTI, 9, generic(WG_CMD_GET_DEVICE, nested(WGDEVICE_A_PEERS, peer(0, 0)))) +
               done
        << true << 0 << -1 << qint64(0);
    // The same content under sequence 8 while the test asks for 9: it must neither end the reply
    // nor leave a handshake behind.
    QTest::newRow("another sequence is left out")
        << message(0x1b, NLM_F_MULTI, 8, generic(WG_CMD_GET_DEVICE, device)) << false << 0 << -1 << qint64(0);
    QTest::newRow("no such device") << errorMessage(9, -ENODEV) << true << -ENODEV << -1 << qint64(0);
    const quint16 id = 0x1b;
    // Sent without the multi flag, so this one message is the complete answer and no closing
    // message is awaited.
    QTest::newRow("family") << message(GENL_ID_CTRL, 0, 9,
                                       generic(CTRL_CMD_NEWFAMILY,
                                               attribute(CTRL_ATTR_FAMILY_NAME, "wireguard\0") +
                                                   attribute(CTRL_ATTR_FAMILY_ID, bytesOf(id))))
                            << true << 0 << 0x1b << qint64(0);
    QTest::newRow("no such family") << errorMessage(9, -ENOENT) << true << -ENOENT << -1 << qint64(0);
}

void WireguardTest::netlinkReplies() {
    QFETCH(QByteArray, buffer);
    QFETCH(bool, done);
    QFETCH(int, error);
    QFETCH(int, family);
    QFETCH(qint64, handshake);
    const WgNetlink::Reply reply = WgNetlink::parse(buffer, 9);
    QCOMPARE(reply.done, done);
    QCOMPARE(reply.error, error);
    // An absent family is shown as -1, a value that no 16-bit family number can take.
    QCOMPARE(reply.family ? int(*reply.family) : -1, family);
    QCOMPARE(reply.latestHandshake, handshake);
}

void WireguardTest::malformedNetlinkReplyThrows() {
    QByteArray overlong =
        message(0x1b, NLM_F_MULTI, 9, generic(WG_CMD_GET_DEVICE, nested(WGDEVICE_A_PEERS, peer(0, 1))));
    // The peers attribute claims more than the message holds.
    const qsizetype peersLength = NLMSG_HDRLEN + GENL_HDRLEN;
    // Offset 20 is the low byte of the attribute's length on a little-endian machine. It turns 64
    // into 255, while only 64 bytes of the message remain.
    overlong[peersLength] = char(0xff);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WgNetlink::parse(overlong, 9));
    QByteArray cut = message(0x1b, 0, 9, generic(WG_CMD_GET_DEVICE, {}));
    // The header still announces 20 bytes but 18 are left, as when a message is cut off in
    // transit.
    cut.chop(2);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WgNetlink::parse(cut, 9));
}

void WireguardTest::kernelResolvesFamilies() {
    WgNetlink::Client client;
    // The controller is the one family with a fixed number, so its answer can be compared with a
    // constant.
    QCOMPARE(client.resolveFamily("nlctrl"), std::optional<quint16>(GENL_ID_CTRL));
    // An unknown family is an ordinary result, an empty optional, and not an exception.
    QCOMPARE(client.resolveFamily("pelmora-none"), std::nullopt);
    const auto wireguard = client.resolveFamily(WG_GENL_NAME);
    // Looked up after the query on purpose of order: asking for the family can make the kernel
    // load the module, and the directory would then appear only afterwards.
    QCOMPARE(wireguard.has_value(), QFileInfo::exists(QStringLiteral("/sys/module/wireguard")));
}

// An answer counts only if it ends with errno=0 and a blank line. "cut short" already holds a
// valid handshake time and must still be refused, because later peers could have a newer one.
void WireguardTest::uapiAnswers_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<qint64>("handshake");
    QTest::addColumn<bool>("throws");
    const QByteArray device = "private_key=" + QByteArray(64, 'a') + "\nlisten_port=51820\n";
    const QByteArray peerA = "public_key=" + QByteArray(64, 'b') +
                             "\nendpoint=10.0.0.1:51820\nlast_handshake_time_sec=1700000000\n"
                             "last_handshake_time_nsec=5\nallowed_ip=10.232.0.0/24\n";
    const QByteArray peerB = "public_key=" + QByteArray(64, 'c') + "\nlast_handshake_time_sec=1700000123\n";
    QTest::newRow("two peers") << device + peerA + peerB + "errno=0\n\n" << qint64(1700000123) << false;
    // A device without peers is a valid answer and gives 0, the same value as peers that never
    // shook hands.
    QTest::newRow("no peers") << device + "errno=0\n\n" << qint64(0) << false;
    QTest::newRow("refused") << QByteArray("errno=19\n\n") << qint64(0) << true;
    QTest::newRow("cut short") << device + peerA << qint64(0) << true;
    QTest::newRow("no errno") << device + "\n" << qint64(0) << true;
}

void WireguardTest::uapiAnswers() {
    QFETCH(QByteArray, answer);
    QFETCH(qint64, handshake);
    QFETCH(bool, throws);
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, WgUapi::latestHandshake(answer));
    } else {
        QCOMPARE(WgUapi::latestHandshake(answer), handshake);
    }
    QCOMPARE(WgUapi::socketPath(QStringLiteral("wg0")), QStringLiteral("/var/run/wireguard/wg0.sock"));
}

QTEST_GUILESS_MAIN(WireguardTest)
#include "tst_wireguard.moc"
