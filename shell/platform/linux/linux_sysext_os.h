#pragma once

#include "platform/sysext_os.h"

#include <QStringList>

#include <functional>
#include <optional>

// Where to look for a WireGuard implementation and wg-quick.
struct WireGuardEnvironment {
    QStringList searchPaths;                           // empty: the PATH
    QString moduleDir = QStringLiteral("/sys/module"); // loaded kernel modules
    // Why the tunnel service does not answer on the system bus (nor can be started there), if it
    // does not. The service asks polkit about each change itself, so the app needs no rights.
    std::function<std::optional<QString>()> helperProblem;

    static WireGuardEnvironment system();
};

// The Linux side: there is no extension to install, so an activation "finishes" when this
// machine can make a WireGuard tunnel, and fails with the reason otherwise.
class LinuxSysExtOs : public SysExtOs {
public:
    struct Verdict {
        bool usable = false;
        QString message;
        qint64 code = 0;
    };

    explicit LinuxSysExtOs(WireGuardEnvironment environment = WireGuardEnvironment::system());

    Verdict check() const;
    void submitActivationRequest(const QString& extensionIdentifier,
                                 SysExtRequestDelegate& delegate) override;

private:
    QString findProgram(const QString& name) const;
    bool kernelModuleAvailable() const;

    WireGuardEnvironment m_environment;
};
