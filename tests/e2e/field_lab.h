#pragma once

#include "e2e_network.h"
#include "leak_capture.h"
#include "lossy_link.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

// The networks a laptop meets, around the client namespace of an E2eNetwork: two uplinks
// ("wired" and "Wi-Fi"), each behind a router namespace with a DNS resolver on its LAN side (as a
// home router hands out itself), an "internet" namespace with an echo host (IPv4 and IPv6) that
// both routers reach, and the exit peer moved behind that internet, with a resolver of its own
// on its tunnel address only. Every resolver answers the one probe name with its own address, so
// an answer tells which resolver a query reached. Built from inside the client namespace; nothing
// outside the namespaces it makes is touched.
class FieldLab {
public:
    enum Uplink { Wired = 0, WiFi = 1 };
    static constexpr auto probeName = "probe.lab.test";

    // With a shape, the wired uplink loses and delays as told (a LossyLink instead of a plain
    // pair). Throws std::runtime_error with the failing command.
    explicit FieldLab(const E2eNetwork& net, std::optional<LossyLink::Shape> wiredShape = std::nullopt);
    ~FieldLab();
    FieldLab(const FieldLab&) = delete;
    FieldLab& operator=(const FieldLab&) = delete;
    // What a crashed run left: the lab's namespaces, what still runs there and its folders.
    static void removeNamespaces(const QString& tag);
    // Why the lab cannot be built here (dnsmasq missing), or empty.
    static QString unavailableReason();

    // The client's interface of an uplink, its LAN resolver and what that resolver answers.
    QString uplinkInterface(Uplink uplink) const;
    QString lanResolver(Uplink uplink) const;
    QString lanAnswer(Uplink uplink) const;
    // The exit's resolver (inside the tunnel only) and its answer.
    QString exitResolver() const;
    QString exitAnswer() const;
    QString echoAddress(bool v6) const;
    QString endpointAddress() const;
    int endpointPort() const { return 51820; }
    // Makes the uplink the client's default route (IPv4 and IPv6), the other the fallback.
    void preferUplink(Uplink uplink);
    // The uplink's cable out (the link down, its addresses and routes gone) and back in.
    void unplug(Uplink uplink);
    void plugIn(Uplink uplink);

    // Queries the probe name at server (UDP, once, 1.5 s) and answers the address it got, or empty.
    static QString query(const QString& server);
    // The probe name through the system's resolver (getent, as every program resolves), or empty.
    static QString resolve();
    // Whether the echo host answers a TCP connection over IPv4 or IPv6.
    bool echoAnswers(bool v6) const;

    // What programs send at any time, without waiting for answers: UDP and TCP to the echo host
    // over IPv4 and IPv6, DNS over UDP and TCP (53, 853) to both LAN resolvers.
    void probe() const;
    // Starts (or starts again) the leak capture on both uplinks.
    void startCapture();
    // Every leak seen on either uplink since the capture started or was last read.
    QStringList takeLeaks();
    // Every packet read since the capture started, leak or not: the counter's base.
    qsizetype packetsSeen() const { return m_packetsSeen; }

private:
    void tearDown();
    void startResolver(const QString& ns, const QString& listen, const QString& answer);

    E2eNetwork m_net;
    QString m_tag;
    QString m_internetNs;
    std::array<QString, 2> m_routerNs;
    std::array<std::unique_ptr<LeakCapture>, 2> m_captures;
    std::unique_ptr<LossyLink> m_lossyWired;
    QList<QProcess*> m_resolvers;
    qsizetype m_packetsSeen = 0;
};

// The leaks among captured packets: everything that left an uplink except the flow to the
// endpoint, DHCP, neighbour discovery, mDNS and traffic to local networks; DNS to a local
// network (a home router as resolver) counts as a leak.
QStringList fieldLeaksOf(const QList<LeakCapture::Packet>& packets, const QString& endpointAddress,
                         int endpointPort);
