#include "wireguard_plugin.h"

#include "linux_backend.h"
#include "platform/app_settings.h"
#include "platform/event_channel.h"
#include "platform/method_channel.h"
#include "platform/platform_exception.h"
#include "platform/run_facts.h"
#include "platform/tunnel_protocol.h"
#include "simulated_backend.h"
#include "tunnel_availability.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QCoreApplication>

#include <memory>

namespace {

using namespace TunnelProtocol;

TunnelBackend* createBackend() {
    const auto choice = AppSettings::instance().tunnelBackend();
    bool linux = choice == AppSettings::TunnelBackend::Linux;
    QString why = choice == AppSettings::TunnelBackend::Automatic ? QString() : QStringLiteral("chosen");
    if (choice == AppSettings::TunnelBackend::Automatic) {
        const TunnelAvailability availability = linuxTunnelAvailability();
        linux = availability.usable;
        if (!linux) {
            why = availability.reason;
            qCInfo(lcTunnel).noquote()
                << "no real tunnel on this machine:" << availability.reason << "- using the simulated tunnel";
        }
    }
    TunnelBackend* made = linux ? static_cast<TunnelBackend*>(new LinuxBackend())
                                : new SimulatedBackend(TunnelPaths::simulatedRuntimeDir());
    RunFacts::set(QString::fromLatin1(RunFacts::tunnel),
                  why.isEmpty() ? made->name() : QStringLiteral("%1 (%2)").arg(made->name(), why));
    return made;
}

QCoro::Task<> answer(QCoro::Task<> work, MethodResult result) {
    try {
        co_await std::move(work);
        result.success();
    } catch (const PlatformException& failure) {
        result.error(failure.code(), failure.message(), failure.details());
    } catch (const std::exception& failure) {
        result.error(QStringLiteral("error"), QString::fromUtf8(failure.what()));
    }
}

// Runs the call as a task so that a failure before its first suspension still reaches the caller.
QCoro::Task<> startTask(QVariant args) {
    TunnelStartRequest request = StartArguments::decode(args);
    co_await WireguardPlugin::backend().start(std::move(request));
}

QCoro::Task<> initializeTask(QVariant args, MethodResult result) {
    try {
        InitializeArguments arguments = InitializeArguments::decode(args);
        const InitializeAnswer answer = co_await WireguardPlugin::backend().initialize(std::move(arguments));
        result.success(answer.encode());
    } catch (const PlatformException& failure) {
        result.error(failure.code(), failure.message(), failure.details());
    } catch (const std::exception& failure) {
        result.error(QStringLiteral("error"), QString::fromUtf8(failure.what()));
    }
}

QCoro::Task<> stopTask(QVariant args) {
    const StopArguments arguments = StopArguments::decode(args);
    co_await WireguardPlugin::backend().stop(arguments.switching);
}

void handle(const MethodCall& call, MethodResult result) {
    if (call.method == QLatin1String(Method::initialize)) {
        initializeTask(call.arguments, result);
    } else if (call.method == QLatin1String(Method::start)) {
        answer(startTask(call.arguments), result);
    } else if (call.method == QLatin1String(Method::stop)) {
        answer(stopTask(call.arguments), result);
    } else if (call.method == QLatin1String(Method::stage)) {
        result.success(WireguardPlugin::backend().stage());
    } else if (call.method == QLatin1String(Method::state)) {
        result.success(WireguardPlugin::backend().state());
    } else {
        result.notImplemented();
    }
}

} // namespace

namespace WireguardPlugin {

TunnelBackend& backend() {
    static TunnelBackend* const instance = createBackend();
    return *instance;
}

void registerWith(Messenger* messenger) {
    MethodChannel(QString::fromLatin1(controlChannel), messenger).setMethodCallHandler(handle);
    auto connection = std::make_shared<QMetaObject::Connection>();
    EventChannel(QString::fromLatin1(stageChannel), messenger)
        .setStreamHandler({[connection](const QVariant&, EventSink sink) {
                               QObject::disconnect(*connection);
                               sink.success(backend().stage());
                               *connection =
                                   QObject::connect(&backend(), &TunnelBackend::stageChanged,
                                                    [sink](const QString& code) { sink.success(code); });
                           },
                           [connection](const QVariant&) { QObject::disconnect(*connection); }});
    auto stateConnection = std::make_shared<QMetaObject::Connection>();
    EventChannel(QString::fromLatin1(stateChannel), messenger)
        .setStreamHandler({[stateConnection](const QVariant&, EventSink sink) {
                               QObject::disconnect(*stateConnection);
                               sink.success(backend().state());
                               *stateConnection =
                                   QObject::connect(&backend(), &TunnelBackend::stateChanged,
                                                    [sink] { sink.success(backend().state()); });
                           },
                           [stateConnection](const QVariant&) { QObject::disconnect(*stateConnection); }});
}

} // namespace WireguardPlugin
