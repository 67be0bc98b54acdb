#pragma once

#include <QString>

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
};

// Runs a command, returns its exit code; output goes to the test log.
int runCommand(const QStringList& command, QByteArray* output = nullptr);
