#include "vpn/vpn_service.h"

#include "platform/event_channel.h"
#include "platform/method_channel.h"
#include "platform/platform_exception.h"
#include "platform/tunnel_coverage.h"
#include "platform/tunnel_protocol.h"
#include "vpn/kill_switch_setting.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKillSwitch, "pelmora.vpn.killswitch")

namespace {

using namespace TunnelProtocol;

// Only a tunnel that is there or coming has a location to show.
bool hasTunnel(const QString& stage) {
    return stage == QLatin1String("prepare") || stage == QLatin1String("connecting") ||
           stage == QLatin1String("connected") || stage == QLatin1String("reconnect");
}

// Channels and method names are held in locals across every co_await, so the calls never
// refer to a temporary that has gone.
MethodChannel control() {
    return MethodChannel(QString::fromLatin1(controlChannel));
}

} // namespace

VpnService& VpnService::instance() {
    static VpnService* const service = new VpnService;
    return *service;
}

QCoro::Task<InitializeAnswer> VpnService::sendInitialize() {
    InitializeArguments arguments;
    try {
        co_await KillSwitchSetting::instance().load();
        arguments.killSwitch = KillSwitchSetting::instance().flags();
    } catch (const std::exception& failure) {
        // Without the flags the helper leaves whatever table it has as it is.
        qCWarning(lcKillSwitch) << "kill-switch setting unreadable:" << failure.what();
    }
    arguments.localizedDescription = QString::fromLatin1(tunnelName);
    arguments.win32ServiceName = QString::fromLatin1(tunnelName);
    const MethodChannel channel = control();
    const QString method = QString::fromLatin1(Method::initialize);
    const InitializeAnswer answer =
        InitializeAnswer::decode(co_await channel.invokeMethod(method, arguments.encode()));
    // With the switch on the plug-in always looks at the tunnel, so no word of one means none.
    if (answer.fullTunnel)
        setFullTunnel(answer.fullTunnel);
    else if (arguments.killSwitch && arguments.killSwitch->enabled)
        setFullTunnel(std::nullopt);
    co_return answer;
}

void VpnService::setFullTunnel(std::optional<bool> value) {
    if (value == m_fullTunnel) return;
    m_fullTunnel = value;
    emit fullTunnelChanged();
}

QCoro::Task<> VpnService::initialize() {
    if (m_initialized) co_return;
    co_await sendInitialize();
    if (m_initialized) co_return;
    followState();
    m_stream =
        EventChannel(QString::fromLatin1(TunnelProtocol::stageChannel)).receiveBroadcastStream({}, this);
    QObject::connect(m_stream, &EventStream::event, this, [this](const QVariant& code) {
        const VpnStage stage = VpnStages::fromEvent(code.toString());
        if (stage == VpnStage::disconnected) setFullTunnel(std::nullopt);
        emit stages(stage);
    });
    m_initialized = true;
}

void VpnService::followState() {
    if (m_stateStream) return;
    m_stateStream =
        EventChannel(QString::fromLatin1(TunnelProtocol::stateChannel)).receiveBroadcastStream({}, this);
    QObject::connect(m_stateStream, &EventStream::event, this, [this](const QVariant& value) {
        const QVariantMap state = value.toMap();
        // Whoever started the tunnel, its coverage decides what the kill switch can guard; the
        // stage's "disconnected" clears it.
        const QString coverage = state.value(QLatin1String(TunnelCoverage::key)).toString();
        if (coverage == QLatin1String(TunnelCoverage::full) ||
            coverage == QLatin1String(TunnelCoverage::split))
            setFullTunnel(coverage == QLatin1String(TunnelCoverage::full));
        const QString stage = state.value(QStringLiteral("stage")).toString();
        const QString code =
            hasTunnel(stage) ? state.value(QStringLiteral("location")).toString() : QString();
        if (code != m_tunnelLocation) {
            m_tunnelLocation = code;
            emit tunnelLocationChanged(code);
        }
        const bool held = state.value(QStringLiteral("killSwitchActive")).toBool();
        const VpnStage reported = VpnStages::fromEvent(stage);
        if (held == m_killSwitchHolding && reported == m_reportedStage) return;
        m_killSwitchHolding = held;
        m_reportedStage = reported;
        emit reportedStateChanged();
    });
}

QCoro::Task<VpnStage> VpnService::currentStage() {
    if (!m_initialized) co_return VpnStage::disconnected;
    const MethodChannel channel = control();
    const QString method = QString::fromLatin1(Method::stage);
    const QVariant answer = co_await channel.invokeMethod(method);
    if (answer.metaType().id() != QMetaType::QString) co_return VpnStages::fromQuery(std::nullopt);
    co_return VpnStages::fromQuery(answer.toString());
}

QCoro::Task<> VpnService::connect(QString serverAddress, QString wgQuickConfig, QString location) {
    try {
        // Whatever the activation answers or raises, the start request follows; an inactive
        // extension shows up in the start's outcome and stages.
        const MethodChannel sysext(QString::fromLatin1(sysextChannel));
        const QString activate = QStringLiteral("activate");
        co_await sysext.invokeMethod(activate);
    } catch (const std::exception&) {
    }
    const bool full = carriesAllTraffic(wgQuickConfig);
    KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    if (killSwitch.enabled()) {
        // Only a tunnel that carries everything is guarded, so a split one never cuts anyone off.
        try {
            co_await killSwitch.setTunnelWanted(full);
        } catch (const std::exception& failure) {
            qCWarning(lcKillSwitch) << "cannot keep the wanted tunnel:" << failure.what();
        }
        if (!full) emit killSwitchNotice(KillSwitchSetting::refusalText());
        co_await sendInitialize();
    }
    const StartArguments arguments{serverAddress, wgQuickConfig,
                                   QString::fromLatin1(providerBundleIdentifier), location};
    // The tunnel coming up is this one, whatever the plug-in answered of the one before.
    setFullTunnel(full);
    const MethodChannel channel = control();
    const QString method = QString::fromLatin1(Method::start);
    co_await channel.invokeMethod(method, arguments.encode());
}

QCoro::Task<> VpnService::disconnect() {
    KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    if (killSwitch.tunnelWanted()) {
        try {
            co_await killSwitch.setTunnelWanted(false);
        } catch (const std::exception& failure) {
            qCWarning(lcKillSwitch) << "cannot clear the wanted tunnel:" << failure.what();
        }
        co_await sendInitialize();
    }
    const MethodChannel channel = control();
    const QString method = QString::fromLatin1(Method::stop);
    co_await channel.invokeMethod(method);
    setFullTunnel(std::nullopt);
}

QCoro::Task<> VpnService::stopForSwitch() {
    const StopArguments arguments{true};
    const MethodChannel channel = control();
    const QString method = QString::fromLatin1(Method::stop);
    co_await channel.invokeMethod(method, arguments.encode());
}

QCoro::Task<bool> VpnService::setKillSwitch(bool enabled) {
    KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    co_await killSwitch.load();
    co_await killSwitch.setEnabled(enabled);
    const InitializeAnswer answer = co_await sendInitialize();
    if (enabled && answer.fullTunnel == false) {
        co_await killSwitch.setEnabled(false);
        co_await sendInitialize();
        throw PlatformException(QStringLiteral("kill_switch_refused"), KillSwitchSetting::refusalText());
    }
    // A full tunnel already up is guarded from now on.
    if (answer.fullTunnel == true) co_await killSwitch.setTunnelWanted(enabled);
    co_return answer.killSwitchActive;
}

QCoro::Task<bool> VpnService::setKillSwitchPersistent(bool persistent) {
    KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    co_await killSwitch.load();
    co_await killSwitch.setPersistent(persistent);
    std::optional<PlatformException> failure;
    InitializeAnswer answer;
    try {
        answer = co_await sendInitialize();
    } catch (const PlatformException& refusal) {
        failure = refusal;
    }
    if (failure) {
        co_await killSwitch.setPersistent(!persistent);
        throw *failure;
    }
    co_return answer.killSwitchActive;
}

QCoro::Task<TunnelState> VpnService::tunnelState() {
    const MethodChannel channel = control();
    const QString method = QString::fromLatin1(Method::state);
    co_return TunnelState::decode(co_await channel.invokeMethod(method));
}
