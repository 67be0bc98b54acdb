#pragma once

#include "call_order.h"
#include "kill_switch.h"
#include "platform/tunnel_protocol.h"
#include "tunnel_bus.h"
#include "tunnel_engine.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDateTime>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// The tunnel engine and the kill switch on the system bus. It holds the tunnel's whole state
// (stage, location, coverage, kill-switch flags, since when) and sends it to every client with
// each change; every changing call is checked with polkit for its sender first. Calls do not end
// with their caller: what was asked is carried out even when the caller is gone.
class TunnelService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brantlow.dovuvevude.Tunnel1")
public:
    // flagsPath: where the last kill-switch flags are kept, so a restarted service guards alike.
    // keptTunnelPath: where the persistent switch keeps its tunnel (KeptTunnel); empty keeps none.
    TunnelService(TunnelEngine& engine, KillSwitch& killSwitch, QString flagsPath,
                  QString keptTunnelPath = {}, QObject* parent = nullptr);

    // The flags kept by an earlier run, applied before the service answers anyone.
    void restoreFlags();
    // After the engine's recovery found no tunnel: with the persistent switch the kept tunnel is
    // brought back up (at boot the table alone would leave the app no way to the backend), waiting
    // for the network as long as it takes.
    void resumeKeptTunnel();
    TunnelProtocol::TunnelState state() const;

public slots:
    // Anyone may read the state.
    QVariantMap State();
    // Anyone may read the pelmora tables as nft shows them (FirewallReading) and the tunnel's
    // endpoint, for the connection check. Calls that come while nft is being read share its answer.
    QVariantMap Firewall();
    // The kill-switch flags ("killSwitch", "tunnelWanted", "allowLocalNetworks", "persistent"); answers
    // "killSwitchActive" and, with a tunnel there, "fullTunnel". Without flags it only answers.
    QVariantMap Initialize(const QVariantMap& flags);
    // "serverAddress", "wgQuickConfig", "location": answered once the configuration is checked
    // and written; the rest is reported in StateChanged.
    void Start(const QVariantMap& request);
    // "switching": a start for another location follows, so the kill switch's table stays.
    void Stop(const QVariantMap& options);

signals:
    void StateChanged(const QVariantMap& state);

private:
    QCoro::Task<> initialize(QDBusConnection bus, QDBusMessage call, QVariantMap flags);
    // A start or a stop: permitted, in its turn, the engine's goal set by change, then answered with
    // its outcome.
    QCoro::Task<> control(QDBusConnection bus, QDBusMessage call, std::function<QCoro::Task<>()> change);
    // Whether the call's sender may; a refusal is answered here.
    QCoro::Task<bool> permitted(QDBusConnection bus, QDBusMessage call, QString action);
    QCoro::Task<> readFirewall(QDBusConnection bus);
    void fail(QDBusConnection& bus, const QDBusMessage& call, const std::exception& failure);
    void publish();
    void saveFlags() const;
    // The kept tunnel follows the table's record: the connected tunnel while there is one, gone
    // without it.
    void keepTunnel();

    TunnelEngine& m_engine;
    KillSwitch& m_killSwitch;
    QString m_flagsPath;
    QString m_keptTunnelPath;
    // The text last kept, so an unchanged tunnel is not written again at every report.
    QString m_keptText;
    std::optional<KillSwitch::Flags> m_flags;
    QDateTime m_stageSince = QDateTime::currentDateTime();
    CallOrder m_order;
    // The Firewall calls waiting for the reading under way; empty while none is.
    QList<QDBusMessage> m_firewallCalls;
};
