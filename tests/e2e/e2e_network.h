#pragma once

#include <QString>

#include <utility>

// Two network namespaces joined by a veth pair, with a WireGuard exit peer in one of them
// (wireguard-go when the kernel has no module). The client side runs in the other, so nothing
// here touches the host's own namespace, routes or resolver.
struct E2eNetwork {
    QString exitNs;
    QString clientNs;
    QString exitInterface;
    QString exitEndpoint; // host:port as the client reaches it
    QString exitPublicKey;
    QString exitTunnelAddress; // the exit peer's address inside the tunnel
    QString addressPool;

    // Why the test cannot run here, or empty when it can.
    static QString unavailableReason();
    // Builds the network; throws std::runtime_error with the failing command.
    static E2eNetwork create();
    void destroy() const;
    // The same network as create() made, handed to the client process through the environment.
    void exportToEnvironment() const;
    static E2eNetwork fromEnvironment();
    // A new client key the exit peer accepts (tunnel address .2 of the pool), as wg-quick text
    // without DNS; throws std::runtime_error.
    QString addClient() const;
    // The exit forgets the key of the client with this wg-quick text (as a backend that dropped it:
    // its handshakes go unanswered) or knows it again; throws std::runtime_error.
    void setClientKnown(const QString& config, bool known) const;
    // The exit gone (nothing reaches its WireGuard port) or back. A link set down is not gone:
    // wireguard-go still answers handshakes on it.
    void setExitReachable(bool reachable) const;
    // The exit made again with its key and its peers but none of its sessions, as a restart of
    // it; throws std::runtime_error.
    void restartExit() const;
    // True inside the client namespace of a network that runInClientNamespace built.
    static bool insideClientNamespace();
    // Builds the network, runs this program again inside the client namespace with the same
    // arguments, takes the network down and answers the exit code. The limit stays below the
    // test's own, so the network is always taken down again.
    static int runInClientNamespace(const QStringList& arguments, int timeoutMs);
    // Gives this process (still one thread) a mount namespace of its own with a resolv.conf of
    // CONTENT bound over the machine's, so a service that sets the resolver itself leaves the
    // machine's file untouched. False if that cannot be done.
    static bool ownResolvConf(const QByteArray& content);
};

// A fresh key pair from wg: {private, public}.
std::pair<QString, QString> generateKeyPair();

// Runs a command, returns its exit code; output goes to the test log.
int runCommand(const QStringList& command, QByteArray* output = nullptr);
