#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What sends the excluded programs around a full tunnel: an nftables table that marks the
// packets of sockets in the excluded cgroup (in a route chain, so the kernel looks the route up
// again with the mark), keeps the mark on the connection so replies carry it too, and gives
// marked packets leaving by another interface than the tunnel the uplink's address; and a policy
// rule ahead of wg-quick's that routes marked packets by the main table. Written by the service
// from values it has checked itself.
struct SplitTunnelRules {
    static constexpr auto family = "inet";
    static constexpr auto table = "pelmora_split";
    // Packet and connection mark of excluded traffic; wg-quick's own is its table number (0xca6c).
    static constexpr quint32 mark = 0x706c6d;

    // The group as nft names it (CgroupMount::nftPathOf) and its depth in the hierarchy.
    QString groupPath;
    int level = 0;
    // The tunnel's interface (checked with TunnelPaths::isValidInterfaceName).
    QString interfaceName;

    // The table as one `nft -f` transaction that replaces an older one. Throws
    // std::invalid_argument when a value is not one the table may carry.
    QString text() const;
    // "inet pelmora_split"
    static QString tableName();
    static QString deleteText();
    // "0x706c6d"
    static QString markText();

    // The arguments of `ip` for the policy rule of one family at a preference.
    static QStringList ruleArguments(bool v6, bool add, int preference);
    // The preference that puts the rule ahead of every rule of `ip rule show` but the local
    // table's (preference 0), leaving this rule's own out.
    static int preferenceAhead(const QByteArray& ruleList);
    // The preferences of this rule in an `ip rule show` listing.
    static QList<int> preferencesOfRule(const QByteArray& ruleList);
};
