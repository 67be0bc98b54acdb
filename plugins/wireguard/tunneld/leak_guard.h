#pragma once

#include "resolver_setter.h"
#include "tunnel_config.h"

#include <QString>

#include <optional>

// What keeps DNS and IPv6 inside a tunnel that routes every IPv4 address, whether the kill switch
// is on or not: the LeakGuardRules table from before the interface comes up, and the resolver
// pointed at the tunnel's DNS servers once it is up. Both last as long as the tunnel and are
// undone whenever it goes, also when a crashed run left them and the next one finds no tunnel.
class LeakGuard {
public:
    LeakGuard(QString interfaceName, ResolverSetter& resolver, QString nftProgram = {});

    // Throws when the table cannot go in, so the tunnel does not come up unguarded.
    void beforeUp(const TunnelConfig& config);
    // Throws when the resolver cannot be set.
    void afterUp(const TunnelConfig& config);
    void afterDown();
    // Start-up: what an earlier run left stays with its tunnel and goes without one.
    void recover(bool tunnelPresent);

private:
    bool nft(const QString& input) const;
    bool tablePresent();
    void lift();

    QString m_interfaceName;
    ResolverSetter& m_resolver;
    QString m_nft;
    // Whether the table is in place as this run last saw or made it; unknown at first (an earlier
    // run may have left it) and after a change that may have failed half-way.
    std::optional<bool> m_tablePresent;
};
