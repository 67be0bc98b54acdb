#include "vpn/vpn_service.h"

#include "platform/event_channel.h"
#include "platform/method_channel.h"

namespace {

// The tunnel plug-in's channels; the plug-in registers them with the shell's messenger.
constexpr auto controlChannel = "pelmora/wireguard";
constexpr auto stageChannel = "pelmora/wireguard/stage";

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
    co_await control().invokeMethod(QStringLiteral("initialize"), arguments);
    if (m_initialized) co_return;
    m_stream = EventChannel(QString::fromLatin1(stageChannel)).receiveBroadcastStream({}, this);
    QObject::connect(m_stream, &EventStream::event, this,
                     [this](const QVariant& code) { emit stages(VpnStages::fromEvent(code.toString())); });
    m_initialized = true;
}

QCoro::Task<VpnStage> VpnService::currentStage() {
    if (!m_initialized) co_return VpnStage::disconnected;
    const QVariant answer = co_await control().invokeMethod(QStringLiteral("stage"));
    if (answer.metaType().id() != QMetaType::QString) co_return VpnStages::fromQuery(std::nullopt);
    co_return VpnStages::fromQuery(answer.toString());
}

QCoro::Task<> VpnService::connect(const QString& serverAddress, const QString& wgQuickConfig,
                                  const QString& location) {
    try {
        // Whatever the activation answers or raises, the start request follows; an inactive
        // extension shows up in the start's outcome and stages.
        co_await MethodChannel(QString::fromLatin1(sysextChannel)).invokeMethod(QStringLiteral("activate"));
    } catch (const std::exception&) {
    }
    QVariantMap arguments;
    arguments.insert(QStringLiteral("serverAddress"), serverAddress);
    arguments.insert(QStringLiteral("wgQuickConfig"), wgQuickConfig);
    arguments.insert(QStringLiteral("providerBundleIdentifier"),
                     QString::fromLatin1(providerBundleIdentifier));
    if (!location.isEmpty()) arguments.insert(QStringLiteral("location"), location);
    co_await control().invokeMethod(QStringLiteral("start"), arguments);
}

QCoro::Task<> VpnService::disconnect() {
    co_await control().invokeMethod(QStringLiteral("stop"));
}
