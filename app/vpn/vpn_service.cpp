#include "vpn/vpn_service.h"

#include "platform/method_channel.h"
#include "platform/platform_exception.h"
#include "platform/tunnel_coverage.h"
#include "platform/tunnel_plugin.h"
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

// A call of the plug-in as it reaches the caller: a PlatformException keeps its code, any other
// failure becomes "error" with its text.
template <typename T> QCoro::Task<T> plugInCall(QCoro::Task<T> call) {
    std::optional<PlatformException> failure;
    try {
        co_return co_await std::move(call);
    } catch (const PlatformException&) {
        throw;
    } catch (const std::exception& error) {
        failure.emplace(QStringLiteral("error"), QString::fromUtf8(error.what()));
    }
    throw *failure;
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
    TunnelPlugin& plugin = TunnelPlugin::forCall(Method::initialize);
    const InitializeAnswer answer = co_await plugInCall(plugin.initialize(arguments));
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
    // Like a new listener of the plug-in's streams: from the next turn of the loop on, the current
    // state and stage first, then every change.
    QMetaObject::invokeMethod(this, &VpnService::follow, Qt::QueuedConnection);
    m_initialized = true;
}

void VpnService::followState() {
    TunnelPlugin* plugin = TunnelPlugin::installed();
    if (!plugin || plugin == m_stateFollowed) return;
    if (m_stateFollowed) QObject::disconnect(m_stateFollowed, &TunnelPlugin::stateChanged, this, nullptr);
    m_stateFollowed = plugin;
    QObject::connect(plugin, &TunnelPlugin::stateChanged, this,
                     [this, plugin] { takeState(plugin->state()); });
    takeState(plugin->state());
}

void VpnService::follow() {
    followState();
    TunnelPlugin* plugin = TunnelPlugin::installed();
    if (!plugin || plugin == m_followed) return;
    if (m_followed) QObject::disconnect(m_followed, &TunnelPlugin::stageChanged, this, nullptr);
    m_followed = plugin;
    QObject::connect(plugin, &TunnelPlugin::stageChanged, this, &VpnService::takeStage);
    takeStage(plugin->stage());
}

void VpnService::takeState(const TunnelState& state) {
    // Whoever started the tunnel, its coverage decides what the kill switch can guard; the
    // stage's "disconnected" clears it.
    if (state.coverage == QLatin1String(TunnelCoverage::full) ||
        state.coverage == QLatin1String(TunnelCoverage::split))
        setFullTunnel(state.coverage == QLatin1String(TunnelCoverage::full));
    const QString code = hasTunnel(state.stage) ? state.location : QString();
    if (code != m_tunnelLocation) {
        m_tunnelLocation = code;
        emit tunnelLocationChanged(code);
    }
    const VpnStage reported = VpnStages::fromEvent(state.stage);
    if (state.killSwitchActive == m_killSwitchHolding && reported == m_reportedStage) return;
    m_killSwitchHolding = state.killSwitchActive;
    m_reportedStage = reported;
    emit reportedStateChanged();
}

void VpnService::takeStage(const QString& code) {
    const VpnStage stage = VpnStages::fromEvent(code);
    if (stage == VpnStage::disconnected) setFullTunnel(std::nullopt);
    emit stages(stage);
}

QCoro::Task<VpnStage> VpnService::currentStage() {
    if (!m_initialized) co_return VpnStage::disconnected;
    co_return VpnStages::fromQuery(TunnelPlugin::forCall(Method::stage).stage());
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
    TunnelPlugin& plugin = TunnelPlugin::forCall(Method::start);
    co_await plugInCall(plugin.start(arguments));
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
    TunnelPlugin& plugin = TunnelPlugin::forCall(Method::stop);
    co_await plugInCall(plugin.stop({}));
    setFullTunnel(std::nullopt);
}

QCoro::Task<> VpnService::stopForSwitch() {
    TunnelPlugin& plugin = TunnelPlugin::forCall(Method::stop);
    co_await plugInCall(plugin.stop(StopArguments{true}));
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
    co_return TunnelPlugin::forCall(Method::state).state();
}
