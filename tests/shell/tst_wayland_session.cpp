// The real program in a Wayland session: a headless weston (the Debian package) on a private
// socket, pelmora-vpn on Qt's wayland platform (qt6-wayland), which must draw its first frame.
#include "build_config.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class WaylandSessionTest : public QObject {
    Q_OBJECT

private slots:
    void drawsNativelyUnderWeston() {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) QSKIP("weston is not installed: no Wayland compositor to run the window under");
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               QStringLiteral("/platforms/libqwayland-generic.so");
        if (!QFile::exists(plugin)) QSKIP("qt6-wayland is not installed");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString socket = QStringLiteral("pelmora-wayland-%1").arg(::getpid());

        QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
            base.remove(QLatin1String(name));
        base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        QProcess compositor;
        compositor.setProcessEnvironment(base);
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                  QStringLiteral("--use-pixman"), QStringLiteral("--width=1280"),
                                  QStringLiteral("--height=800"), QStringLiteral("--socket=") + socket,
                                  QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")});
        QVERIFY(compositor.waitForStarted());
        const auto stopCompositor = qScopeGuard([&compositor] {
            compositor.terminate();
            if (!compositor.waitForFinished(10000)) compositor.kill();
        });
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(runtime + u'/' + socket) ||
                                      compositor.state() == QProcess::NotRunning,
                                  "weston made no socket", 15000);
        QVERIFY2(compositor.state() == QProcess::Running, compositor.readAll().constData());

        QProcessEnvironment env = base;
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        // Asked for by name: without a usable Wayland connection Qt stops rather than falling back.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("PELMORA_TUNNEL_BACKEND"), QStringLiteral("simulated"));
        env.insert(QStringLiteral("PELMORA_TUNNEL_DIR"), dir.filePath(QStringLiteral("tunnel")));
        env.insert(QStringLiteral("PELMORA_SESSION_STORE"), QStringLiteral("file"));
        env.insert(QStringLiteral("PELMORA_BENCH_FIRST_FRAME"), QStringLiteral("1"));
        // Headless weston offers no seat, and Qt 6.4's own Wayland text input then reads the missing
        // seat and crashes. A client-side input method, which sessions running ibus or compose name
        // in QT_IM_MODULE, keeps Qt's text input out of it; a desktop's compositor has a seat.
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("compose"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PELMORA_BINARY_DIR "/shell/pelmora-vpn"), {});
        QVERIFY(program.waitForStarted());
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("pelmora-vpn showed no frame under weston");
        }
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, errors.constData());
        QVERIFY2(program.readAllStandardOutput().contains("first_frame_monotonic_ns="), errors.constData());
    }
};

QTEST_GUILESS_MAIN(WaylandSessionTest)
#include "tst_wayland_session.moc"
