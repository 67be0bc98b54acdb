#pragma once

#include "kill_switch_rules.h"
#include "platform/tunnel_protocol.h"
#include "tunnel_config.h"

#include <QString>

#include <optional>
#include <utility>

// The helper's kill switch: it keeps the one nftables table (KillSwitchRules) in place while
// the switch is on and a full tunnel is up or coming back, and takes it out on a deliberate
// stop or when the switch is turned off. A drop, or the end of the app or of the helper, leaves
// it in place. The helper reads no preferences: the app says at "initialize" whether the switch
// is on and whether a tunnel is wanted, and until it has, a table found at start-up stays.
// Persistent, the table in place is also kept in the state folder, so that the next start (at boot,
// before the network) puts it back; what lifts the table lifts the record too.
class KillSwitch {
public:
    // As the app says them at "initialize"; persistent: kept across the app's absence, restarts of
    // the service and reboots.
    using Flags = TunnelProtocol::KillSwitchFlags;

    // Without nft (nftables is only recommended) the switch refuses to go on, with this reason.
    static constexpr auto missingNftablesText =
        "The kill switch needs nftables, which is not installed. Install the nftables package, or "
        "turn the kill switch off.";

    // keptPath: the persistent record (KeptTable); empty keeps none. nftProgram: nft's path;
    // empty looks in the system's program folders.
    KillSwitch(QString runtimeDir, QString interfaceName, QString keptPath = {}, QString nftProgram = {});

    // "host:port" or "[v6]:port" as a numeric address and port; a hostname is resolved once.
    // Throws std::runtime_error.
    static std::pair<QString, quint16> resolveEndpoint(const QString& endpoint);

    // The first step of a start: the table of the persistent record back in place where it is
    // missing (after a reboot). Answers false only when a record is there and the table could
    // not go in.
    bool restoreKept();
    // The flags a persistent record stands for (on, a tunnel wanted, persistent); none without one.
    std::optional<Flags> keptFlags() const;
    // The table the persistent record holds; none without one.
    std::optional<KillSwitchRules> keptRules() const;
    // Start-up: notes a table an earlier helper left behind (it stays until configure()).
    void recover();
    // The app's flags; current is the tunnel that is up or coming up, if any. The first call
    // after start-up keeps a table found then when a tunnel is wanted, else removes it.
    void configure(Flags flags, const std::optional<TunnelConfig>& current);
    // Before wg-quick brings a tunnel up: the table goes in (or is replaced) for a full tunnel
    // while the switch is on, and comes out for a split one. Throws when it cannot go in, so the
    // tunnel is not brought up unguarded.
    void beforeUp(const TunnelConfig& config);
    // After a deliberate stop took the tunnel down.
    void afterStop();
    bool active() const;

private:
    void apply(const TunnelConfig& config);
    void put(const KillSwitchRules& rules);
    // The record follows the table in place and the persistent flag.
    void keep();
    void remove(const QString& why);
    bool tablePresent() const;
    // What this run knows of the table, without asking nft again (a process each time, on every
    // connect and disconnect); nft's answer until it knows.
    bool mayBePresent() const;
    // Runs nft with the text on its standard input; answers whether it succeeded.
    bool nft(const QStringList& arguments, const QString& input = {}) const;
    bool nftInstalled() const;
    void setMarker(bool present) const;

    QString m_runtimeDir;
    QString m_interfaceName;
    QString m_keptPath;
    QString m_nft;
    std::optional<Flags> m_flags;
    // Whether the table is there, once this run has looked or changed it.
    std::optional<bool> m_present;
    // The table this run put in place, while it is there.
    std::optional<KillSwitchRules> m_rules;
};
