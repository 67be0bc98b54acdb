// pelmora-tunneld: the tunnel service. systemd starts it (at boot, or when a client first asks
// for its name on the system bus); in a development run root starts it directly on a private bus
// (DBUS_SYSTEM_BUS_ADDRESS). It owns the tunnel and the kill switch's table, which outlive it.
#include "excluded_bus.h"
#include "kill_switch.h"
#include "leak_guard.h"
#include "platform/log_sink.h"
#include "resolver_setter.h"
#include "route_watcher.h"
#include "sleep_watcher.h"
#include "split_tunnel.h"
#include "split_tunnel_service.h"
#include "tunnel_bus.h"
#include "tunnel_engine.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"
#include "tunnel_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set by applyOptions and read by main, which therefore has to parse the options before it looks
// at them.
bool cleaningUp = false;
bool restoringOnly = false;
// The persistent record's folder; systemd names it in STATE_DIRECTORY.
QString stateDir;
// The cgroup of programs outside the VPN; empty: below the service's own.
QString excludedGroup;

// Takes whole positive numbers only: "90" gives 90 seconds, while "0", "-5", "1.5", an empty text
// or a number too large for int give nothing.
std::optional<std::chrono::seconds> seconds(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) return std::nullopt;
    return std::chrono::seconds(value);
}

// Returns an empty text when all options are accepted, otherwise the reason for the refusal, which
// main prints before it exits with 2. An option that is not given leaves the default in options
// untouched.
QString applyOptions(const QCoreApplication& app, TunnelEngine::Options& options) {
    const QCommandLineOption runtimeDir(QStringLiteral("runtime-dir"),
                                        QStringLiteral("Folder of the tunnel files."), QStringLiteral("DIR"));
    const QCommandLineOption name(QStringLiteral("interface"), QStringLiteral("Interface name."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption stale(
        QStringLiteral("stale-handshake"),
        QStringLiteral("Seconds after the last handshake until the exit is asked for a new one; unanswered, "
                       "\"no_connection\" and the reconnect tries."),
        QStringLiteral("S"));
    const QCommandLineOption deadline(QStringLiteral("handshake-deadline"),
                                      QStringLiteral("Seconds a start waits for its first handshake."),
                                      QStringLiteral("S"));
    const QCommandLineOption limit(
        QStringLiteral("reconnect-limit"),
        QStringLiteral("Seconds of reconnect tries until the tunnel is taken down."), QStringLiteral("S"));
    const QCommandLineOption cleanUp(
        QStringLiteral("clean-up"),
        QStringLiteral("Take down the tunnel, remove the kill-switch table and the kept flags, then exit "
                       "(the package's removal runs this)."));
    const QCommandLineOption state(QStringLiteral("state-dir"),
                                   QStringLiteral("Folder of what outlives a reboot (the persistent kill "
                                                  "switch's record)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption restore(
        QStringLiteral("restore-kill-switch"),
        QStringLiteral("Only put the persistent kill switch's table back where it is missing, then exit "
                       "(every start does this first)."));
    const QCommandLineOption excluded(
        QStringLiteral("excluded-group"),
        QStringLiteral("The cgroup v2 path of programs outside the VPN (default: "
                       "pelmora-excluded below the service's own group)."),
        QStringLiteral("PATH"));
    QCommandLineParser parser;
    parser.addOptions({runtimeDir, name, stale, deadline, limit, cleanUp, state, restore, excluded});
    parser.addHelpOption();
    // Ends the process itself for --help and for an unknown option, so nothing below runs then.
    parser.process(app);
    if (parser.isSet(runtimeDir)) options.runtimeDir = parser.value(runtimeDir);
    if (parser.isSet(name)) {
        // Checked once here, because the name is handed on to the kill switch, the split tunnel,
        // the resolver, the leak guard and the watchers.
        if (!TunnelPaths::isValidInterfaceName(parser.value(name)))
            return QStringLiteral("invalid interface name");
        options.interfaceName = parser.value(name);
    }
    // Pointers to option and target let both durations share one check. names().first() is the
    // name without dashes, so a bad value reads "--stale-handshake takes a positive number of
    // seconds".
    for (const auto& [option, target] :
         {std::pair{&stale, &options.staleHandshake}, std::pair{&limit, &options.reconnectLimit}}) {
        if (!parser.isSet(*option)) continue;
        const auto value = seconds(parser.value(*option));
        if (!value)
            return QStringLiteral("--%1 takes a positive number of seconds").arg(option->names().first());
        *target = *value;
    }
    if (parser.isSet(deadline)) {
        const auto value = seconds(parser.value(deadline));
        if (!value) return QStringLiteral("--handshake-deadline takes a positive number of seconds");
        options.handshakeDeadline = *value;
    }
    if (parser.isSet(excluded)) {
        excludedGroup = parser.value(excluded);
        // Only the leading slash is checked here. An empty value is refused as well, so the
        // default is had by leaving the option out.
        if (!excludedGroup.startsWith(QLatin1Char('/')))
            return QStringLiteral("--excluded-group takes an absolute path");
    }
    cleaningUp = parser.isSet(cleanUp);
    restoringOnly = parser.isSet(restore);
    // systemd separates several state directories with colons; only the first is used, so
    // "/var/lib/a:/var/lib/b" gives "/var/lib/a".
    const QString fromSystemd = qEnvironmentVariable("STATE_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    // The option comes before systemd's folder, and the fixed path is for a run that has neither.
    stateDir = parser.isSet(state)      ? parser.value(state)
               : !fromSystemd.isEmpty() ? fromSystemd
                                        : QStringLiteral("/var/lib/pelmora-tunneld");
    return {};
}

// What the service leaves behind it on purpose (the tunnel, the table, the flags that restore the
// table at boot), all taken away.
QCoro::Task<> stopThenQuit(TunnelEngine& engine, int& status) {
    try {
        // The argument is the "switching" of a Stop call: false, as no start for another location
        // follows.
        co_await engine.stop(false);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "pelmora-tunneld: the tunnel could not be taken down: %s\n", failure.what());
        status = 1;
    }
    // Reached after a failure too, since cleanUpAll sits in the event loop until this call. That
    // wait is also what keeps the engine and status, held by reference, alive.
    QCoreApplication::exit(status);
}

// Goes on after a failed step, so that as much as possible is taken away, and reports 1 if the
// tunnel could not be stopped or the table is still there.
int cleanUpAll(TunnelEngine& engine, KillSwitch& killSwitch, SplitTunnel& split, LeakGuard& leakGuard,
               const QStringList& keptFiles) {
    int status = 0;
    // Started inside the event loop, so a stop that is done at once still ends it.
    QTimer::singleShot(0, &engine, [&engine, &status] { stopThenQuit(engine, status); });
    // The loop's result is not needed: stopThenQuit has put the same value in status.
    QCoreApplication::exec();
    // Also called from the engine's afterStop hook; calling it here keeps this step independent of
    // whether the stop got as far as the hook.
    killSwitch.afterStop();
    split.cleanUp();
    leakGuard.recover(false);
    // Asked only after the steps above have had their chance to remove the table.
    if (killSwitch.active()) status = 1;
    // A file that does not exist is no failure here; remove then just returns false.
    for (const QString& path : keptFiles)
        QFile::remove(path);
    return status;
}

} // namespace

// The order of the steps carries the meaning: the table first, then the engine and its hooks, then
// the recovery of an earlier run, and the bus name last. Exit code 2 stands for a refused start
// (not root, bad options), 1 for a restore or a bus that failed.
int main(int argc, char** argv) {
    // Under systemd standard error is the journal's stream: each message keeps its level there.
    LogSink::install();
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{category}: %{message}"));
    if (::geteuid() != 0) {
        std::fputs("pelmora-tunneld: must run as root\n", stderr);
        return 2;
    }
    // Defaults, which applyOptions replaces where an option is given.
    TunnelEngine::Options options{TunnelPaths::fixedLinuxRuntimeDir(),
                                  QString::fromLatin1(TunnelPaths::tunnelName)};
    if (const QString refusal = applyOptions(app, options); !refusal.isEmpty()) {
        std::fprintf(stderr, "pelmora-tunneld: %s\n", qPrintable(refusal));
        return 2;
    }
    ::umask(077);
    // Under the umask set above, folders created here are open to root alone; folders that already
    // exist keep their mode.
    QDir().mkpath(options.runtimeDir);
    QDir().mkpath(stateDir);

    // In the state folder, not the runtime folder, because this record has to outlive a reboot.
    const QString keptPath = QDir(stateDir).filePath(QStringLiteral("kill-switch.json"));
    KillSwitch killSwitch(options.runtimeDir, options.interfaceName, keptPath);
    // Before anything else, so that at boot the table is back before the network is up.
    const bool restored = cleaningUp || killSwitch.restoreKept();
    // Leaves before the system bus is asked for below, so putting the table back does not depend
    // on the bus.
    if (restoringOnly) return restored ? 0 : 1;

    TunnelEngine engine(options);
    SplitTunnel split(options.interfaceName, excludedGroup);
    ResolverSetter resolver(stateDir, options.interfaceName, QDBusConnection::systemBus());
    LeakGuard leakGuard(options.interfaceName, resolver);
    // Set before cleanUpAll or recover first drives the engine, so no stop or start runs without
    // them. The lambdas hold references to the locals of main.
    engine.setHooks({.beforeUp =
                         [&](const TunnelConfig& config) {
                             // The steps run in this order, and one that throws keeps those after
                             // it from running.
                             split.beforeUp();
                             killSwitch.beforeUp(config);
                             leakGuard.beforeUp(config);
                         },
                     .afterUp =
                         [&](const TunnelConfig& config) {
                             // Not caught here, unlike the split tunnel's step: an exception from
                             // the leak guard goes on to the engine.
                             leakGuard.afterUp(config);
                             // Without the routing the excluded programs keep the tunnel: the
                             // start stands.
                             try {
                                 split.afterUp(config);
                             } catch (const std::exception& failure) {
                                 qCWarning(lcTunnel).noquote()
                                     << "programs outside the VPN:" << failure.what();
                             }
                         },
                     .afterStop =
                         [&] {
                             killSwitch.afterStop();
                             split.afterStop();
                         },
                     .afterDown = [&] { leakGuard.afterDown(); }});
    // The flags sit in the runtime folder and the tunnel in the state folder. When the flags file
    // is gone after a reboot, restoreFlags turns to the kill switch's persistent record.
    const QString flagsPath = QDir(options.runtimeDir).filePath(QStringLiteral("flags.json"));
    const QString keptTunnelPath = QDir(stateDir).filePath(QStringLiteral("kept-tunnel.json"));
    if (cleaningUp)
        return cleanUpAll(engine, killSwitch, split, leakGuard, {flagsPath, keptPath, keptTunnelPath});
    // Made before the recovery, because its constructor connects to stageChanged and so hears of
    // the stages the recovery goes through.
    TunnelService service(engine, killSwitch, flagsPath, keptTunnelPath);
    // What an earlier run left (a table, flags, a tunnel up or half made) is settled before anyone
    // is answered.
    killSwitch.recover();
    // Has to come before resumeKeptTunnel, which does nothing while there are no flags.
    service.restoreFlags();
    // Comes before the leak guard and the split tunnel, whose recovery is told which configuration
    // the engine found, if any.
    engine.recover();
    leakGuard.recover(engine.currentConfig().has_value());
    split.recover(engine.currentConfig());
    SplitTunnelService excludedService(split);
    // Last of the recovery: it acts only when the engine came out of it disconnected and without a
    // configuration.
    service.resumeKeptTunnel();

    // A network change, or waking up, heals the tunnel that is up without waiting for its next
    // keepalive.
    RoamNudge roam(options.interfaceName);
    // Stage and configuration are read when the event comes, so the endpoint is that of the tunnel
    // up at that moment. In other stages, such as disconnected, the event is ignored.
    const auto nudge = [&] {
        const QString stage = engine.stage();
        const std::optional<TunnelConfig> config = engine.currentConfig();
        if (config && (stage == QLatin1String("connected") || stage == QLatin1String("reconnect")))
            roam.nudge(config->peerEndpoint);
    };
    std::unique_ptr<RouteWatcher> routes;
    // A watcher that cannot be made leaves routes null and costs only the nudge on network
    // changes; the one on waking up still works.
    try {
        routes = std::make_unique<RouteWatcher>(options.interfaceName);
        // The engine is the context object, so the connection ends with it.
        QObject::connect(routes.get(), &RouteWatcher::changed, &engine, nudge);
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << failure.what();
    }
    SleepWatcher sleepWatcher(QDBusConnection::systemBus());
    QObject::connect(&sleepWatcher, &SleepWatcher::resumed, &engine, nudge);

    QDBusConnection bus = QDBusConnection::systemBus();
    // Looked at only now, so that a missing bus does not keep the table, the flags and an earlier
    // tunnel from being settled first.
    if (!bus.isConnected()) {
        std::fprintf(stderr, "pelmora-tunneld: no system bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // Both objects are registered before the name is taken, so a client that sees the name also
    // finds them. All slots are exported: a public slot added to either class can be called from
    // the bus at once, and has to check its caller itself.
    if (!bus.registerObject(QString::fromLatin1(TunnelBus::objectPath), &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerObject(QString::fromLatin1(ExcludedBus::objectPath), &excludedService,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QString::fromLatin1(TunnelBus::serviceName))) {
        std::fprintf(stderr, "pelmora-tunneld: cannot take %s on the bus: %s\n", TunnelBus::serviceName,
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    qCInfo(lcTunnel).noquote() << "serving" << TunnelBus::serviceName << "for" << options.interfaceName
                               << "in" << options.runtimeDir;
    // The coroutines, timers and bus calls all run in this loop, on this one thread, so a slot
    // that blocks holds up everything else.
    return app.exec();
}
