#pragma once

#include "vpn/vpn_stage.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class EventStream;

// The application's only door to the tunnel: initialises the tunnel plug-in, has the system
// extension activated, starts and stops the tunnel and republishes its stages. Stages are
// broadcast without replay: a listener sees only what is reported after it connected.
class VpnService : public QObject {
    Q_OBJECT
public:
    static constexpr auto tunnelName = "dovuvevude";
    static constexpr auto providerBundleIdentifier = "com.brantlow.dovuvevude.tunnel";
    static constexpr auto sysextChannel = "pelmora/sysext";

    static VpnService& instance();

    // Idempotent; a failure of the plug-in's "initialize" propagates and a later call tries again.
    QCoro::Task<> initialize();
    bool isInitialized() const { return m_initialized; }
    QCoro::Task<VpnStage> currentStage();
    // Completes when the plug-in has accepted the request; the tunnel's progress arrives as
    // stages. The location is kept beside the tunnel so that other processes can report it.
    QCoro::Task<> connect(QString serverAddress, QString wgQuickConfig, QString location = {});
    QCoro::Task<> disconnect();

signals:
    void stages(VpnStage stage);

private:
    VpnService() = default;

    bool m_initialized = false;
    QPointer<EventStream> m_stream;
};
