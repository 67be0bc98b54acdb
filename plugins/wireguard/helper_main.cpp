// pelmora-tunnel-helper: the privileged half of the linux tunnel. Started once per app run,
// directly by a root app or through pkexec; it speaks framed channel-codec messages on its
// standard input and output and logs to standard error. The tunnel outlives it.
#include "helper_wire.h"
#include "platform/platform_exception.h"
#include "platform/standard_codec.h"
#include "tunnel_engine.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

QCoro::Task<> serve(TunnelEngine& engine, qint64 id, MethodCall call) {
    QByteArray envelope;
    try {
        const QVariantMap args = call.arguments.toMap();
        if (call.method == QLatin1String("start")) {
            TunnelStartRequest request = TunnelStartRequest::fromArguments(args);
            co_await engine.start(std::move(request));
            envelope = StandardCodec::encodeSuccessEnvelope({});
        } else if (call.method == QLatin1String("stop")) {
            co_await engine.stop();
            envelope = StandardCodec::encodeSuccessEnvelope({});
        } else if (call.method == QLatin1String("stage")) {
            envelope = StandardCodec::encodeSuccessEnvelope(engine.stage());
        }
    } catch (const PlatformException& failure) {
        envelope = StandardCodec::encodeErrorEnvelope(failure.code(), failure.message(), failure.details());
    } catch (const std::exception& failure) {
        envelope =
            StandardCodec::encodeErrorEnvelope(QStringLiteral("error"), QString::fromUtf8(failure.what()));
    }
    writeAll(HelperWire::reply(id, envelope));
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
    // Under pkexec the caller's choices are not trusted: the fixed folder and name apply.
    if (qEnvironmentVariableIsEmpty("PKEXEC_UID")) {
        QCommandLineParser parser;
        parser.addOption({QStringLiteral("runtime-dir"), QStringLiteral("Folder of the tunnel files."),
                          QStringLiteral("DIR")});
        parser.addOption(
            {QStringLiteral("interface"), QStringLiteral("Interface name."), QStringLiteral("NAME")});
        parser.addHelpOption();
        parser.process(app);
        if (parser.isSet(QStringLiteral("runtime-dir")))
            options.runtimeDir = parser.value(QStringLiteral("runtime-dir"));
        if (parser.isSet(QStringLiteral("interface"))) {
            if (!TunnelPaths::isValidInterfaceName(parser.value(QStringLiteral("interface")))) {
                std::fputs("pelmora-tunnel-helper: invalid interface name\n", stderr);
                return 2;
            }
            options.interfaceName = parser.value(QStringLiteral("interface"));
        }
    } else {
        options = {TunnelPaths::fixedLinuxRuntimeDir(), QString::fromLatin1(TunnelPaths::tunnelName)};
    }
    ::umask(077);

    TunnelEngine engine(options);
    QObject::connect(&engine, &TunnelEngine::stageChanged,
                     [](const QString& code) { writeAll(HelperWire::stageEvent(code)); });
    engine.recover();
    writeAll(HelperWire::stageEvent(engine.stage()));

    StandardCodec::FrameReader reader;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[65536];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            // The app has gone; the tunnel stays as it is.
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        try {
            reader.append(QByteArray(buffer, got));
            while (const auto message = reader.next()) {
                const QVariantMap frame = StandardCodec::decodeValue(*message).toMap();
                serve(engine, frame.value(QStringLiteral("id")).toLongLong(),
                      StandardCodec::decodeMethodCall(frame.value(QStringLiteral("call")).toByteArray()));
            }
        } catch (const std::exception& failure) {
            qCCritical(lcTunnel) << "unreadable request, closing:" << failure.what();
            QCoreApplication::exit(3);
        }
    });
    return app.exec();
}
