// pelmora-tunnel-helper: the privileged half of the linux tunnel. Started once per app run,
// directly by a root app or through pkexec; it speaks framed channel-codec messages on its
// standard input and output and logs to standard error. The tunnel outlives it.
#include "helper_wire.h"
#include "kill_switch.h"
#include "platform/platform_exception.h"
#include "platform/standard_codec.h"
#include "tunnel_engine.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sends the whole buffer, resuming at done when write() takes only part of it, since a truncated
// frame would garble the ones after it. A failed write asks the event loop to end with code 0.
void writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0) {
            QCoreApplication::exit(0);
            return;
        }
        done += written;
    }
}

// "initialize" carries the app's kill-switch flags; the answer says whether the table is in
// place and, when a tunnel is there, whether it carries all traffic.
QVariantMap initialize(TunnelEngine& engine, KillSwitch& killSwitch, const QVariantMap& args) {
    // Read once, so the kill switch and the fullTunnel answer work from the same configuration.
    const std::optional<TunnelConfig> current = engine.currentConfig();
    // Without the "killSwitch" key the switch keeps its settings and is only reported on. When the
    // key is there, a missing "tunnelWanted" reads as false but a missing "allowLocalNetworks" as
    // true.
    if (args.contains(QStringLiteral("killSwitch")))
        killSwitch.configure({args.value(QStringLiteral("killSwitch")).toBool(),
                              args.value(QStringLiteral("tunnelWanted")).toBool(),
                              args.value(QStringLiteral("allowLocalNetworks"), true).toBool()},
                             current);
    QVariantMap answer{{QStringLiteral("killSwitchActive"), killSwitch.active()}};
    // With no tunnel the key is left out, which differs from false: a tunnel that carries only
    // part of the traffic.
    if (current) answer.insert(QStringLiteral("fullTunnel"), current->carriesAllTraffic());
    return answer;
}

// Answers one request. The coroutine can suspend in start or stop while the event loop reads
// further requests, so replies may leave out of order and the id pairs them up. The call is taken
// by value to outlive that suspension; the two references must stay valid as long. An unknown
// method leaves the envelope empty, and the reply is still sent.
QCoro::Task<> serve(TunnelEngine& engine, KillSwitch& killSwitch, qint64 id, MethodCall call) {
    QByteArray envelope;
    try {
        const QVariantMap args = call.arguments.toMap();
        if (call.method == QLatin1String("initialize")) {
            envelope = StandardCodec::encodeSuccessEnvelope(initialize(engine, killSwitch, args));
        } else if (call.method == QLatin1String("start")) {
            TunnelStartRequest request = TunnelStartRequest::fromArguments(args);
            co_await engine.start(std::move(request));
            envelope = StandardCodec::encodeSuccessEnvelope({});
        } else if (call.method == QLatin1String("stop")) {
            // A missing "switching" reads as false, an ordinary stop.
            co_await engine.stop(args.value(QStringLiteral("switching")).toBool());
            envelope = StandardCodec::encodeSuccessEnvelope({});
        } else if (call.method == QLatin1String("stage")) {
            envelope = StandardCodec::encodeSuccessEnvelope(engine.stage());
        }
    } catch (const PlatformException& failure) {
        // A PlatformException keeps its own code and details; other standard exceptions get the
        // general code "error". Neither leaves the coroutine, so a failed request does not end the
        // helper.
        envelope = StandardCodec::encodeErrorEnvelope(failure.code(), failure.message(), failure.details());
    } catch (const std::exception& failure) {
        envelope =
            StandardCodec::encodeErrorEnvelope(QStringLiteral("error"), QString::fromUtf8(failure.what()));
    }
    writeAll(HelperWire::reply(id, envelope));
}

// Accepts whole numbers above zero: "90" gives 90 seconds, while "0", "-5", "1.5" and an empty
// text give nothing.
std::optional<std::chrono::seconds> seconds(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) return std::nullopt;
    return std::chrono::seconds(value);
}

// The command line of a helper the app started directly; answers why it is refused, if it is.
QString applyOptions(const QCoreApplication& app, TunnelEngine::Options& options) {
    const QCommandLineOption runtimeDir(QStringLiteral("runtime-dir"),
                                        QStringLiteral("Folder of the tunnel files."), QStringLiteral("DIR"));
    const QCommandLineOption name(QStringLiteral("interface"), QStringLiteral("Interface name."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption stale(QStringLiteral("stale-handshake"),
                                   QStringLiteral("Seconds after the last handshake until \"reconnect\"."),
                                   QStringLiteral("S"));
    const QCommandLineOption limit(QStringLiteral("reconnect-limit"),
                                   QStringLiteral("Seconds of \"reconnect\" until the tunnel is taken down."),
                                   QStringLiteral("S"));
    QCommandLineParser parser;
    parser.addOptions({runtimeDir, name, stale, limit});
    parser.addHelpOption();
    // process() ends the program itself on --help or an unknown option, so the refusals returned
    // below concern values only.
    parser.process(app);
    if (parser.isSet(runtimeDir)) options.runtimeDir = parser.value(runtimeDir);
    if (parser.isSet(name)) {
        if (!TunnelPaths::isValidInterfaceName(parser.value(name)))
            return QStringLiteral("invalid interface name");
        options.interfaceName = parser.value(name);
    }
    // Pairs each option with the field it fills, so both timings share one check; an option that
    // is not given leaves its default. A refusal can come after earlier fields were set, so the
    // caller must not go on with options then.
    for (const auto& [option, target] :
         {std::pair{&stale, &options.staleHandshake}, std::pair{&limit, &options.reconnectLimit}}) {
        if (!parser.isSet(*option)) continue;
        const auto value = seconds(parser.value(*option));
        if (!value)
            return QStringLiteral("--%1 takes a positive number of seconds").arg(option->names().first());
        *target = *value;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{category}: %{message}"));
    if (::geteuid() != 0) {
        std::fputs("pelmora-tunnel-helper: must run as root\n", stderr);
        return 2;
    }
    TunnelEngine::Options options{TunnelPaths::linuxRuntimeDir(), TunnelPaths::interfaceName()};
    // Under pkexec the caller's choices are not trusted: the fixed folder, name and timings apply.
    if (qEnvironmentVariableIsEmpty("PKEXEC_UID")) {
        // An empty text means accepted. Exit code 2 marks a helper that never started serving, as
        // with the root check above.
        if (const QString refusal = applyOptions(app, options); !refusal.isEmpty()) {
            std::fprintf(stderr, "pelmora-tunnel-helper: %s\n", qPrintable(refusal));
            return 2;
        }
    } else {
        // The command line is not even parsed here, and replacing the whole struct leaves the
        // timings at their defaults.
        options = {TunnelPaths::fixedLinuxRuntimeDir(), QString::fromLatin1(TunnelPaths::tunnelName)};
    }
    ::umask(077);

    // The engine and the kill switch get the same folder and interface name, so both act on one
    // tunnel.
    TunnelEngine engine(options);
    KillSwitch killSwitch(options.runtimeDir, options.interfaceName);
    // Hooks and the stage signal are set up before recover(), so whatever recovery triggers
    // already reaches them.
    engine.setHooks(
        {[&](const TunnelConfig& config) { killSwitch.beforeUp(config); }, [&] { killSwitch.afterStop(); }});
    QObject::connect(&engine, &TunnelEngine::stageChanged,
                     [](const QString& code) { writeAll(HelperWire::stageEvent(code)); });
    engine.recover();
    killSwitch.recover();
    // Sent unasked, so the app learns the stage of a tunnel left from an earlier run before it
    // makes a request.
    writeAll(HelperWire::stageEvent(engine.stage()));

    // Lives outside the handler because a frame may arrive split over several reads; the
    // unfinished part waits here for the next one.
    StandardCodec::FrameReader reader;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[65536];
        // One read per activation is enough: the notifier fires again while input remains.
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Covers end of input and a read error. At end of input the descriptor stays readable, so
        // the notifier is switched off or it would keep firing.
        if (got <= 0) {
            // The app has gone; the tunnel stays as it is.
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        try {
            reader.append(QByteArray(buffer, got));
            // One read can complete several frames, so all that are ready are taken before
            // returning to the event loop.
            while (const auto message = reader.next()) {
                const QVariantMap frame = StandardCodec::decodeValue(*message).toMap();
                // The task is not awaited: it carries on by itself after a suspension. serve()
                // handles the failures of the request, so the catch below is for frames that
                // cannot be read or decoded.
                serve(engine, killSwitch, frame.value(QStringLiteral("id")).toLongLong(),
                      StandardCodec::decodeMethodCall(frame.value(QStringLiteral("call")).toByteArray()));
            }
        } catch (const std::exception& failure) {
            // Such a frame yields no dependable id to reply to, so the helper ends with code 3
            // instead of answering.
            qCCritical(lcTunnel) << "unreadable request, closing:" << failure.what();
            QCoreApplication::exit(3);
        }
    });
    return app.exec();
}
