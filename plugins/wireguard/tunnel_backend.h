#pragma once

#include "platform/tunnel_protocol.h"
#include "tunnel_record.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

using TunnelStartRequest = TunnelProtocol::StartArguments;

// One way of making the tunnel. Stages are the plug-in's text codes.
class TunnelBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString name() const = 0;
    virtual QString stage() const = 0;
    // Complete when the request is accepted; what follows is reported as stages.
    // Failures are PlatformException.
    virtual QCoro::Task<> start(TunnelStartRequest request) = 0;
    // switching: a start for another location follows at once, so what guards the tunnel (the
    // kill switch's table) stays in place; otherwise the stop is deliberate and lifts it.
    virtual QCoro::Task<> stop(bool switching) = 0;
    // The record of the tunnel that is up (or coming up), if any.
    virtual std::optional<TunnelRecord> record() const = 0;
    // "initialize" with the app's kill-switch flags. A backend without a kill switch has no
    // table to keep.
    virtual QCoro::Task<TunnelProtocol::InitializeAnswer>
    initialize(TunnelProtocol::InitializeArguments arguments) {
        Q_UNUSED(arguments);
        co_return TunnelProtocol::InitializeAnswer();
    }
    // The kill switch's table is in place.
    virtual bool killSwitchActive() const { return false; }
    // The tunnel's state for every client, a TunnelProtocol::TunnelState; the service adds the
    // coverage and the kill-switch flags.
    virtual QVariantMap state() const {
        const std::optional<TunnelRecord> current = record();
        const TunnelProtocol::TunnelState state{
            stage(), current ? current->location : QString(),
            current && current->connectedAt ? current->connectedAt->toMSecsSinceEpoch() : qint64(0),
            killSwitchActive()};
        return state.encode();
    }

signals:
    void stageChanged(const QString& code);
    // Anything of state() may have changed.
    void stateChanged();
};
