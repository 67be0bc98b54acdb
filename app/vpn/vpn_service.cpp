#include "vpn/vpn_service.h"

#include "platform/event_channel.h"
#include "platform/method_channel.h"

namespace {

// The tunnel plug-in's channels; the plug-in registers them with the shell's messenger.
constexpr auto controlChannel = "pelmora/wireguard";
constexpr auto stageChannel = "pelmora/wireguard/stage";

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

QCoro::Task<> VpnService::initialize() {
    if (m_initialized) co_return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("localizedDescription"), QString::fromLatin1(tunnelName));
    arguments.insert(QStringLiteral("win32ServiceName"), QString::fromLatin1(tunnelName));
    const MethodChannel channel = control();
    const QString method = QStringLiteral("initialize");
    co_await channel.invokeMethod(method, arguments);
    if (m_initialized) co_return;
    m_stream = EventChannel(QString::fromLatin1(stageChannel)).receiveBroadcastStream({}, this);
    QObject::connect(m_stream, &EventStream::event, this,
                     [this](const QVariant& code) { emit stages(VpnStages::fromEvent(code.toString())); });
    m_initialized = true;
}

QCoro::Task<VpnStage> VpnService::currentStage() {
    if (!m_initialized) co_return VpnStage::disconnected;
    const MethodChannel channel = control();
    const QString method = QStringLiteral("stage");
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
    QVariantMap arguments;
    arguments.insert(QStringLiteral("serverAddress"), serverAddress);
    arguments.insert(QStringLiteral("wgQuickConfig"), wgQuickConfig);
    arguments.insert(QStringLiteral("providerBundleIdentifier"),
                     QString::fromLatin1(providerBundleIdentifier));
    if (!location.isEmpty()) arguments.insert(QStringLiteral("location"), location);
    const MethodChannel channel = control();
    const QString method = QStringLiteral("start");
    co_await channel.invokeMethod(method, arguments);
}

QCoro::Task<> VpnService::disconnect() {
    const MethodChannel channel = control();
    const QString method = QStringLiteral("stop");
    co_await channel.invokeMethod(method);
}
