#pragma once

#include <QProcess>
#include <QString>

// A host "on the internet" for the client namespace: a namespace of its own behind a second veth,
// which is the client's default route (IPv4 and IPv6), with TCP and UDP answering on one port and
// ICMP echo. Reachable only outside the tunnel, so any answer from it is traffic that went round
// the tunnel.
class OutsideHost {
public:
    enum class Kind { Tcp, Udp, Icmp };

    // Built from inside the client namespace, named after the test network's tag; throws
    // std::runtime_error with the failing command.
    explicit OutsideHost(const QString& tag);
    // What a crashed run left of it: the namespace and anything still running there.
    static void removeNamespace(const QString& tag);
    ~OutsideHost();

    QString address(bool v6) const;
    // The client's interface towards it (its outer interface).
    const QString& clientInterface() const { return m_clientVeth; }
    // One attempt, bound to the outer interface when bound is set (as a program that picks its
    // interface does); answers whether the host answered within a second and a half.
    bool answers(Kind kind, bool v6, bool bound) const;

private:
    static QString namespaceName(const QString& tag);

    QString m_ns;
    QString m_clientVeth;
    QProcess m_servers;
};
