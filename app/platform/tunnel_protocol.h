#pragma once
// What the app, the tunnel plug-in and the tunnel service say to each other: the names of the
// plug-in's calls and their typed arguments and answers. Inside the app's process they are handed
// over as they are (platform/tunnel_plugin.h); each struct becomes a map only where it crosses the
// bus to pelmora-tunneld, and a map that does not fit is refused with a TunnelProtocolError that
// names the call and the field. An answer must carry every field its sender always writes.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace TunnelProtocol {

// The plug-in's name, as a missing plug-in is reported.
inline constexpr auto controlChannel = "pelmora/wireguard";

namespace Method {
inline constexpr auto initialize = "initialize";
inline constexpr auto start = "start";
inline constexpr auto stop = "stop";
inline constexpr auto stage = "stage";
inline constexpr auto state = "state";
} // namespace Method

// "The tunnel's <call> message is malformed: <what>"
class TunnelProtocolError : public std::runtime_error {
public:
    TunnelProtocolError(const char* call, const QString& what);
};

// The kill switch as the app wants it.
struct KillSwitchFlags {
    bool enabled = false;
    // A full tunnel is wanted, so a service started later keeps the table.
    bool tunnelWanted = false;
    bool allowLocalNetworks = true;
    // The service keeps the table while the app is not running and across reboots.
    bool persistent = false;

    bool operator==(const KillSwitchFlags&) const = default;
};

struct InitializeArguments {
    // None when the app could not read its setting: the service then leaves its table as it is.
    std::optional<KillSwitchFlags> killSwitch;
    QString localizedDescription;
    QString win32ServiceName;

    QVariantMap encode() const;
    static InitializeArguments decode(const QVariant& value);
    bool operator==(const InitializeArguments&) const = default;
};

struct StartArguments {
    QString serverAddress;
    QString wgQuickConfig;
    QString providerBundleIdentifier;
    // The location the tunnel is for, kept in the tunnel record; may be empty.
    QString location;

    QVariantMap encode() const;
    static StartArguments decode(const QVariant& value);
    bool operator==(const StartArguments&) const = default;
};

struct StopArguments {
    // A start for another location follows at once, so what guards the tunnel stays.
    bool switching = false;

    QVariantMap encode() const;
    static StopArguments decode(const QVariant& value);
    bool operator==(const StopArguments&) const = default;
};

struct InitializeAnswer {
    bool killSwitchActive = false;
    // Only with a tunnel there: whether it carries all traffic.
    std::optional<bool> fullTunnel;

    QVariantMap encode() const;
    static InitializeAnswer decode(const QVariant& value);
    bool operator==(const InitializeAnswer&) const = default;
};

// The answer to "state": the tunnel as the service has it. Unknown keys are no fault.
struct TunnelState {
    QString stage;
    // Empty without a tunnel.
    QString location;
    // Milliseconds since the epoch, 0 until connected.
    qint64 connectedAt = 0;
    bool killSwitchActive = false;
    // The server address; empty without a tunnel.
    QString endpoint;
    // TunnelCoverage's "full" or "split"; empty without a tunnel.
    QString coverage;
    // Milliseconds since the epoch at which the stage began; 0 where nobody keeps it.
    qint64 stageSince = 0;
    // The kill switch as the service was last told it.
    KillSwitchFlags killSwitch;

    QVariantMap encode() const;
    static TunnelState decode(const QVariant& value);
    bool operator==(const TunnelState&) const = default;
};

} // namespace TunnelProtocol
