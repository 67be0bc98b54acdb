/*
 * Answers an activation request by probing whether this machine can make a WireGuard tunnel.
 * check() goes from an implementation (kernel module or wireguard-go) to wg-quick to the tunnel
 * service, and the first thing missing decides the message and code. submitActivationRequest()
 * runs that check on a pool thread and posts the verdict back through the event loop.
 */
#include "platform/linux/linux_sysext_os.h"

#include "tunnel_availability.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>

#include <cerrno>

WireGuardEnvironment WireGuardEnvironment::system() {
    WireGuardEnvironment environment;
    environment.helperProblem = []() -> std::optional<QString> {
        const TunnelAvailability availability = linuxTunnelAvailability();
        if (availability.usable) return std::nullopt;
        return availability.reason;
    };
    return environment;
}

LinuxSysExtOs::LinuxSysExtOs(WireGuardEnvironment environment)
    : m_environment(std::move(environment)) {}

QString LinuxSysExtOs::findProgram(const QString& name) const {
    return QStandardPaths::findExecutable(name, m_environment.searchPaths);
}

bool LinuxSysExtOs::kernelModuleAvailable() const {
    // A loaded module has a directory here, which spares starting modprobe.
    if (QFileInfo(m_environment.moduleDir + QStringLiteral("/wireguard")).isDir()) return true;
    const QString modprobe = findProgram(QStringLiteral("modprobe"));
    if (modprobe.isEmpty()) return false;
    // A dry run: finds the module without loading it.
    QProcess probe;
    probe.start(modprobe, {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("wireguard")});
    // A modprobe that does not start, takes over 3 seconds, crashes or exits with another code
    // counts as no module.
    return probe.waitForFinished(3000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

LinuxSysExtOs::Verdict LinuxSysExtOs::check() const {
    // Either implementation is enough; wireguard-go is looked for only when the module is missing.
    if (!kernelModuleAvailable() && findProgram(QStringLiteral("wireguard-go")).isEmpty())
        return {false,
                QStringLiteral("WireGuard is not available on this computer: neither the wireguard kernel "
                               "module nor wireguard-go was found."),
                ENOENT};
    if (findProgram(QStringLiteral("wg-quick")).isEmpty())
        return {false, QStringLiteral("The WireGuard tools are not installed: wg-quick was not found."),
                ENOENT};
    // The function may be unset, which skips this test; an empty optional from it means no
    // problem.
    if (m_environment.helperProblem) {
        if (const auto problem = m_environment.helperProblem())
            return {false, QStringLiteral("The tunnel cannot be set up: %1.").arg(*problem), EACCES};
    }
    return {true, {}, 0};
}

void LinuxSysExtOs::submitActivationRequest(const QString&, SysExtRequestDelegate& delegate) {
    // The probe may wait seconds for modprobe, so it runs off the UI thread. The answer comes back
    // on the delegate's thread (dropped if the delegate is gone), never inside the request.
    QObject* context = dynamic_cast<QObject*>(&delegate);
    // The worker checks with its own object built from a copied environment, so it does not depend
    // on this one. A delegate that is not a QObject is answered on the application object's
    // thread.
    QThreadPool::globalInstance()->start([environment = m_environment, context, &delegate] {
        const Verdict verdict = LinuxSysExtOs(environment).check();
        QMetaObject::invokeMethod(
            context ? context : QCoreApplication::instance(),
            [verdict, &delegate] {
                // Finishing with false tells the delegate that no reboot is needed.
                if (verdict.usable)
                    delegate.requestDidFinish(false);
                else
                    delegate.requestDidFail(verdict.message, verdict.code);
            },
            Qt::QueuedConnection);
    });
}
