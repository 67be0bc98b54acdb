/*
 * Chooses the tunnel backend for the process and installs it as the tunnel plug-in. install() goes
 * through backend(), whose first call runs createBackend(); later calls return the same object.
 * The choice and its reason are also recorded in RunFacts.
 */
#include "wireguard_plugin.h"

#include "linux_backend.h"
#include "platform/app_settings.h"
#include "platform/run_facts.h"
#include "simulated_backend.h"
#include "tunnel_availability.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QCoreApplication>

namespace {

TunnelBackend* createBackend() {
    const auto choice = AppSettings::instance().tunnelBackend();
    bool linux = choice == AppSettings::TunnelBackend::Linux;
    // Ends up in brackets after the backend's name: "chosen" for an explicit setting, the reason
    // for an automatic fall back to the simulated one. It stays empty when the automatic choice
    // finds the Linux tunnel usable, and the name then stands alone.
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

} // namespace

namespace WireguardPlugin {

TunnelBackend& backend() {
    // A function-local static is initialised once even with concurrent first calls. The object is
    // not deleted here, so references to it stay valid through exit.
    static TunnelBackend* const instance = createBackend();
    return *instance;
}

void install() {
    TunnelPlugin::install(&backend());
}

} // namespace WireguardPlugin
