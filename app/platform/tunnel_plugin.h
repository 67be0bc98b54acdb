#pragma once
// The tunnel plug-in as the app reaches it in its own process: the typed calls of
// tunnel_protocol.h, handed over as they are. Nothing is encoded on the way; only the plug-in's
// linux backend turns them into maps, for pelmora-tunneld on the bus.
#include "platform/tunnel_protocol.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class TunnelPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The plug-in in place, if any.
    static TunnelPlugin* installed();
    // The plug-in in place, for a call of the method; without one this throws the
    // MissingPluginException a channel without handler gives.
    static TunnelPlugin& forCall(const char* method);
    // The plug-in takes its place; nullptr: it is gone.
    static void install(TunnelPlugin* plugin);

    // The current stage code.
    virtual QString stage() const = 0;
    virtual TunnelProtocol::TunnelState state() const = 0;
    // Complete when the request is accepted; what follows is reported as stages. Failures are
    // PlatformException.
    virtual QCoro::Task<TunnelProtocol::InitializeAnswer>
    initialize(TunnelProtocol::InitializeArguments arguments) = 0;
    virtual QCoro::Task<> start(TunnelProtocol::StartArguments arguments) = 0;
    virtual QCoro::Task<> stop(TunnelProtocol::StopArguments arguments) = 0;

signals:
    void stageChanged(const QString& code);
    // Anything of state() may have changed; it comes before the stage it goes with.
    void stateChanged();
};
