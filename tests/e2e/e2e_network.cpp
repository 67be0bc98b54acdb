/*
 * Builds a small private network for end-to-end tests: two Linux network namespaces joined by a
 * veth pair, with a WireGuard peer, the exit, in one of them. runInClientNamespace drives it: it
 * creates the network, puts its names into the environment and runs the same program again inside
 * the client namespace. There fromEnvironment restores the description, and the other methods act
 * on the exit from the client's side. Building steps throw when a command fails, while tear-down
 * ignores failures. It all needs root, so unavailableReason is the question to ask first.
 */
#include "e2e_network.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Runs one command to its end and answers its exit code, or -1 if it could not start, crashed or
// took over 20 s. The list must not be empty, as its first entry is the program. On a timeout or
// failed start the output is left untouched; otherwise it gets the trimmed standard output, even
// when the exit code is not 0.
int runCommand(const QStringList& command, QByteArray* output) {
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(20000)) {
        process.kill();
        return -1;
    }
    if (output) *output = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

namespace {

// For steps that later ones build on: any result but 0 becomes an exception naming the whole
// command.
void must(const QStringList& command, QByteArray* output = nullptr) {
    if (runCommand(command, output) != 0)
        throw std::runtime_error("failed: " + command.join(' ').toStdString());
}

// Prefixes a command so that it runs in the given namespace: {"wg", "show"} becomes "ip netns exec
// <ns> wg show".
QStringList inNs(const QString& ns, QStringList command) {
    return QStringList{"ip", "netns", "exec", ns} + command;
}

} // namespace

// Answers the first thing that is missing, or an empty string when the checks pass.
QString E2eNetwork::unavailableReason() {
    if (::geteuid() != 0) return QStringLiteral("needs root to create network namespaces");
    if (!QFileInfo::exists(QStringLiteral("/dev/net/tun")))
        return QStringLiteral("no /dev/net/tun on this machine");
    for (const char* tool : {"ip", "wg", "wg-quick", "ping"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    // Either implementation will do: the kernel module, seen by its directory in /sys/module, or
    // the wireguard-go program.
    if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard")) &&
        QStandardPaths::findExecutable(QStringLiteral("wireguard-go")).isEmpty())
        return QStringLiteral("no WireGuard implementation");
    return {};
}

E2eNetwork E2eNetwork::create() {
    const QString tag = QString::number(QCoreApplication::applicationPid() % 100000);
    const int subnet = int(QCoreApplication::applicationPid() % 200) + 20;
    E2eNetwork net;
    net.exitNs = QStringLiteral("pel-exit-") + tag;
    net.clientNs = QStringLiteral("pel-cli-") + tag;
    // Linux allows 15 characters in an interface name; the 4-letter prefix and at most 5 digits
    // stay below that.
    net.exitInterface = QStringLiteral("pelx") + tag;
    const QString exitVeth = QStringLiteral("pve") + tag;
    const QString clientVeth = QStringLiteral("pvc") + tag;
    const QString linkNet = QStringLiteral("10.231.%1.").arg(subnet);
    net.exitEndpoint = linkNet + QStringLiteral("1:51820");
    net.exitTunnelAddress = QStringLiteral("10.232.%1.1").arg(subnet);
    net.addressPool = QStringLiteral("10.232.%1.0/24").arg(subnet);

    must({"ip", "netns", "add", net.exitNs});
    must({"ip", "netns", "add", net.clientNs});
    // Creates both ends of the pair directly in their namespaces, so both must exist by now and
    // neither end appears in the host's own network.
    must({"ip", "link", "add", exitVeth, "netns", net.exitNs, "type", "veth", "peer", "name", clientVeth,
          "netns", net.clientNs});
    must(inNs(net.exitNs, {"ip", "link", "set", "lo", "up"}));
    must(inNs(net.clientNs, {"ip", "link", "set", "lo", "up"}));
    // A /30 has exactly two usable host addresses: .1 for the exit and .2 for the client.
    must(inNs(net.exitNs, {"ip", "addr", "add", linkNet + "1/30", "dev", exitVeth}));
    must(inNs(net.clientNs, {"ip", "addr", "add", linkNet + "2/30", "dev", clientVeth}));
    must(inNs(net.exitNs, {"ip", "link", "set", exitVeth, "up"}));
    must(inNs(net.clientNs, {"ip", "link", "set", clientVeth, "up"}));

    if (QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
        must(inNs(net.exitNs, {"ip", "link", "add", net.exitInterface, "type", "wireguard"}));
    } else {
        QProcess go;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD"), QStringLiteral("1"));
        go.setProcessEnvironment(env);
        // QProcess takes the program apart from its arguments, so mid(1) drops the leading "ip"
        // that inNs put there. wireguard-go moves itself to the background, which is why waiting
        // for the started process to finish is right here.
        go.start(QStringLiteral("ip"), inNs(net.exitNs, {"wireguard-go", net.exitInterface}).mid(1));
        if (!go.waitForFinished(20000) || go.exitCode() != 0)
            throw std::runtime_error("wireguard-go did not start");
    }
    const auto [privateKey, publicKey] = generateKeyPair();
    net.exitPublicKey = publicKey;
    QProcess set;
    // wg reads the private key from its standard input, so the key is not part of the command
    // line. Closing the write channel marks the end of the input.
    set.start(QStringLiteral("ip"), inNs(net.exitNs, {"wg", "set", net.exitInterface, "listen-port", "51820",
                                                      "private-key", "/dev/stdin"})
                                        .mid(1));
    set.write(privateKey.toLatin1() + '\n');
    set.closeWriteChannel();
    if (!set.waitForFinished(5000) || set.exitCode() != 0)
        throw std::runtime_error("wg set on the exit peer failed");
    // The /24 also gives the exit a route to the whole pool through the tunnel, so replies to
    // client addresses find their way.
    must(inNs(net.exitNs, {"ip", "addr", "add", net.exitTunnelAddress + "/24", "dev", net.exitInterface}));
    must(inNs(net.exitNs, {"ip", "link", "set", net.exitInterface, "up"}));
    return net;
}

// Cuts the exit off by dropping the UDP packets that arrive on its WireGuard port, while interface
// and peers stay as they are. The table is deleted first in either case, so repeated calls do not
// stack rules; that delete may fail when there is no table, and its result is ignored.
void E2eNetwork::setExitReachable(bool reachable) const {
    const QStringList nft{"ip", "netns", "exec", exitNs, "nft"};
    runCommand(nft + QStringList{"delete", "table", "inet", "pelmora_exit_gone"});
    if (reachable) return;
    const QString port = exitEndpoint.section(':', -1);
    const QString chain =
        QStringLiteral("add chain inet pelmora_exit_gone in { type filter hook input priority 0; }");
    // The order is fixed: the chain needs its table and the rule needs its chain.
    if (runCommand(nft + QStringList{"add", "table", "inet", "pelmora_exit_gone"}) != 0 ||
        runCommand(nft + QStringList{chain}) != 0 ||
        runCommand(nft + QStringList{"add", "rule", "inet", "pelmora_exit_gone", "in", "udp", "dport", port,
                                     "drop"}) != 0)
        throw std::runtime_error("cannot cut the exit off");
}

// Replaces the exit's interface with a new one that has the same key, port, peers and address, so
// clients keep a valid configuration but the sessions are gone. Key and peers must be read before
// the delete, because they exist only in the interface.
void E2eNetwork::restartExit() const {
    QByteArray key;
    QByteArray peers;
    must(inNs(exitNs, {"wg", "show", exitInterface, "private-key"}), &key);
    must(inNs(exitNs, {"wg", "show", exitInterface, "allowed-ips"}), &peers);
    must(inNs(exitNs, {"ip", "link", "delete", exitInterface}));
    if (QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
        must(inNs(exitNs, {"ip", "link", "add", exitInterface, "type", "wireguard"}));
    } else {
        qputenv("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD", "1");
        must(inNs(exitNs, {"wireguard-go", exitInterface}));
    }
    // The key goes through a file because runCommand does not feed standard input. The directory
    // is removed when this object goes out of scope, so it has to live until wg has read the file.
    QTemporaryDir keyDir;
    QFile keyFile(keyDir.filePath(QStringLiteral("key")));
    if (!keyFile.open(QIODevice::WriteOnly) || keyFile.write(key) < 0)
        throw std::runtime_error("cannot keep the exit's key");
    // Closing flushes the key to disk; wg, a separate process, could otherwise read an empty file.
    keyFile.close();
    must(inNs(exitNs, {"wg", "set", exitInterface, "listen-port", exitEndpoint.section(':', -1),
                       "private-key", keyFile.fileName()}));
    // Each line is a peer's public key, a tab and its allowed addresses. With no peers the output
    // is empty, and split still gives one empty line; the check for two fields skips it.
    for (const QByteArray& line : peers.split('\n'))
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 2)
            must(inNs(exitNs, {"wg", "set", exitInterface, "peer", QString::fromLatin1(fields.at(0)),
                               "allowed-ips", QString::fromLatin1(fields.at(1))}));
    must(inNs(exitNs, {"ip", "addr", "add", exitTunnelAddress + "/24", "dev", exitInterface}));
    must(inNs(exitNs, {"ip", "link", "set", exitInterface, "up"}));
}

// Uses runCommand and not must, so one failed step does not keep the later ones from running.
void E2eNetwork::destroy() const {
    runCommand(inNs(exitNs, {"ip", "link", "delete", exitInterface}));
    // What still runs in the namespaces (a wireguard-go a failed case left up) is this run's own;
    // it would keep its namespace alive.
    for (const QString& ns : {clientNs, exitNs}) {
        QByteArray pids;
        runCommand({"ip", "netns", "pids", ns}, &pids);
        // An empty namespace gives empty output, which split turns into one empty entry; without
        // the check, kill would run with no process id.
        for (const QByteArray& pid : pids.split('\n'))
            if (!pid.trimmed().isEmpty()) runCommand({"kill", QString::fromLatin1(pid.trimmed())});
    }
    // The veth pair disappears with its namespaces, so it needs no delete of its own.
    runCommand({"ip", "netns", "delete", clientNs});
    runCommand({"ip", "netns", "delete", exitNs});
}

// Changes this process's own environment, which children started later inherit. The names must
// match those in fromEnvironment.
void E2eNetwork::exportToEnvironment() const {
    qputenv("PELMORA_E2E_EXIT_NS", exitNs.toUtf8());
    qputenv("PELMORA_E2E_CLIENT_NS", clientNs.toUtf8());
    qputenv("PELMORA_E2E_EXIT_IF", exitInterface.toUtf8());
    qputenv("PELMORA_E2E_EXIT_ENDPOINT", exitEndpoint.toUtf8());
    qputenv("PELMORA_E2E_EXIT_KEY", exitPublicKey.toUtf8());
    qputenv("PELMORA_E2E_EXIT_ADDRESS", exitTunnelAddress.toUtf8());
    qputenv("PELMORA_E2E_POOL", addressPool.toUtf8());
}

// The values are assigned by position, so their order must follow the fields of the struct. All
// are strings, so the compiler would not notice two that were swapped. A variable that is not set
// gives an empty string.
E2eNetwork E2eNetwork::fromEnvironment() {
    return {qEnvironmentVariable("PELMORA_E2E_EXIT_NS"),  qEnvironmentVariable("PELMORA_E2E_CLIENT_NS"),
            qEnvironmentVariable("PELMORA_E2E_EXIT_IF"),  qEnvironmentVariable("PELMORA_E2E_EXIT_ENDPOINT"),
            qEnvironmentVariable("PELMORA_E2E_EXIT_KEY"), qEnvironmentVariable("PELMORA_E2E_EXIT_ADDRESS"),
            qEnvironmentVariable("PELMORA_E2E_POOL")};
}

QString E2eNetwork::addClient() const {
    const auto [privateKey, publicKey] = generateKeyPair();
    const QString address = exitTunnelAddress.section('.', 0, 2) + QStringLiteral(".2");
    must(inNs(exitNs, {"wg", "set", exitInterface, "peer", publicKey, "allowed-ips", address + "/32"}));
    return QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = %2/32\n\n[Peer]\nPublicKey = %3\n"
                          "Endpoint = %4\nAllowedIPs = %5\nPersistentKeepalive = 25\n")
        .arg(privateKey, address, exitPublicKey, exitEndpoint, addressPool);
}

// Adds or removes the client at the exit, given the configuration text from addClient. That text
// holds no public key of the client, so it is derived again from the private key with "wg pubkey".
// The "Address" value already ends in /32 and serves unchanged as the allowed address.
void E2eNetwork::setClientKnown(const QString& config, bool known) const {
    const QRegularExpression privateKey(QStringLiteral("PrivateKey = (\\S+)"));
    const QRegularExpression address(QStringLiteral("Address = (\\S+)"));
    QProcess pub;
    pub.start(QStringLiteral("wg"), {QStringLiteral("pubkey")});
    pub.write(privateKey.match(config).captured(1).toLatin1() + '\n');
    pub.closeWriteChannel();
    if (!pub.waitForFinished(5000) || pub.exitCode() != 0) throw std::runtime_error("wg pubkey failed");
    const QString publicKey = QString::fromLatin1(pub.readAllStandardOutput().trimmed());
    must(inNs(exitNs, known ? QStringList{"wg", "set", exitInterface, "peer", publicKey, "allowed-ips",
                                          address.match(config).captured(1)}
                            : QStringList{"wg", "set", exitInterface, "peer", publicKey, "remove"}));
}

bool E2eNetwork::insideClientNamespace() {
    return !qEnvironmentVariableIsEmpty("PELMORA_E2E_CLIENT_NS");
}

int E2eNetwork::runInClientNamespace(const QStringList& arguments, int timeoutMs) {
    E2eNetwork net;
    try {
        net = create();
    } catch (const std::exception& failure) {
        net.destroy();
        qCritical("could not build the test network: %s", failure.what());
        return 1;
    }
    // Has to come before the start, since the child gets its copy of the environment at that
    // moment.
    net.exportToEnvironment();
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(QStringLiteral("ip"), QStringList{QStringLiteral("netns"), QStringLiteral("exec"),
                                                   net.clientNs, QCoreApplication::applicationFilePath()} +
                                           arguments);
    // On a timeout the child is killed and then waited for, so that it is gone before its
    // namespace is taken down. A killed child does not count as a normal exit, so the result is 1.
    if (!client.waitForFinished(timeoutMs)) {
        qCritical("the client side did not finish in time");
        client.kill();
        client.waitForFinished(5000);
    }
    net.destroy();
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : 1;
}

// runCommand trims the private key, so the newline is added back when the key is passed on to "wg
// pubkey".
std::pair<QString, QString> generateKeyPair() {
    QByteArray privateKey;
    must({"wg", "genkey"}, &privateKey);
    QProcess pub;
    pub.start(QStringLiteral("wg"), {QStringLiteral("pubkey")});
    pub.write(privateKey + '\n');
    pub.closeWriteChannel();
    if (!pub.waitForFinished(5000) || pub.exitCode() != 0) throw std::runtime_error("wg pubkey failed");
    return {QString::fromLatin1(privateKey), QString::fromLatin1(pub.readAllStandardOutput().trimmed())};
}

// Gives this process its own /etc/resolv.conf by mounting a temporary file over it in a new mount
// namespace. The directory is static because the mounted file has to last as long as the process
// uses it. Answers false as soon as one step fails.
bool E2eNetwork::ownResolvConf(const QByteArray& content) {
    static QTemporaryDir files;
    QFile fake(files.filePath(QStringLiteral("resolv.conf")));
    if (!files.isValid() || !fake.open(QIODevice::WriteOnly) || fake.write(content) != content.size())
        return false;
    fake.close();
    // The order matters: first a mount namespace of its own, then all mounts in it made private,
    // and only then the bind mount. Without the middle step a shared root would pass the mount on
    // to the host, whose resolv.conf would be covered too.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(QFile::encodeName(fake.fileName()).constData(), "/etc/resolv.conf", nullptr, MS_BIND,
                   nullptr) == 0;
}
