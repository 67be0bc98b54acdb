#pragma once

#include "platform/tunnel_plugin.h"
#include "tunnel_record.h"
#include "tunnel_start_request.h"

#include <QString>

#include <optional>

// One way of making the tunnel, and the plug-in the app calls while it serves. Stages are the
// plug-in's text codes.
class TunnelBackend : public TunnelPlugin {
    Q_OBJECT
public:
    using TunnelPlugin::TunnelPlugin;

    virtual QString name() const = 0;
    // The record of the tunnel that is up (or coming up), if any.
    virtual std::optional<TunnelRecord> record() const = 0;
    // "initialize" with the app's kill-switch flags. A backend without a kill switch has no
    // table to keep.
    QCoro::Task<TunnelProtocol::InitializeAnswer>
    initialize(TunnelProtocol::InitializeArguments arguments) override {
        Q_UNUSED(arguments);
        co_return TunnelProtocol::InitializeAnswer();
    }
    // The kill switch's table is in place.
    virtual bool killSwitchActive() const { return false; }
    // What record() and the stage say; a backend that knows more adds it.
    TunnelProtocol::TunnelState state() const override {
        const std::optional<TunnelRecord> current = record();
        TunnelProtocol::TunnelState state;
        state.stage = stage();
        state.killSwitchActive = killSwitchActive();
        if (!current) return state;
        state.location = current->location;
        state.endpoint = current->endpoint;
        if (current->connectedAt) state.connectedAt = current->connectedAt->toMSecsSinceEpoch();
        return state;
    }
};
