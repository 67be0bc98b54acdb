#pragma once

#include "cgroup_mount.h"
#include "tunnel_config.h"

#include <QList>
#include <QString>

#include <optional>

// The programs the user runs outside the VPN: a cgroup v2 group the service owns, and while a
// full tunnel is up the table and policy rules (SplitTunnelRules) that route the group's
// sockets by the main table. Programs are moved in by pidfd; they stay in the group until they
// exit, whatever happens to the tunnel or the service (its unit delegates the subtree and kills
// only the service's own process).
class SplitTunnel {
public:
    struct Member {
        qint64 pid = 0;
        QString command;
    };

    // group: the group's path in the hierarchy; empty puts it below the service's own group.
    // nftProgram and ipProgram: empty looks in the system's program folders.
    SplitTunnel(QString interfaceName, QString group = {}, QString nftProgram = {}, QString ipProgram = {});

    // Moves the process of pidfd into the group when callerUid is the user it runs as. Throws
    // PlatformException with the code and text of SplitTunnelTexts.
    void move(int pidfd, uint callerUid);
    // The processes in the group now.
    QList<Member> members() const;

    // Start-up: a full tunnel an earlier run left up keeps its table and rule.
    void recover(const std::optional<TunnelConfig>& current);
    // Before wg-quick adds its policy rules: this one out, so theirs do not depend on it.
    void beforeUp();
    // A full tunnel is up: table and rule in place, ahead of wg-quick's, once the group exists.
    void afterUp(const TunnelConfig& config);
    // A deliberate stop: table and rules out; the group and what runs in it stay.
    void afterStop();
    // The package's removal: table and rules out, and the group too when nothing runs in it.
    void cleanUp();

private:
    // The mount and the group's path, found once; throws the cgroup refusal.
    const CgroupMount& mount();
    QString groupPath();
    QString groupFolder();
    // Makes the group; throws PlatformException.
    void ensureGroup();
    void putRouting();
    void removeRouting();
    bool nft(const QStringList& arguments, const QString& input = {}) const;
    bool ip(const QStringList& arguments, QByteArray* output = nullptr) const;

    QString m_interfaceName;
    QString m_group;
    QString m_nft;
    QString m_ip;
    std::optional<CgroupMount> m_mount;
    // Whether a full tunnel is up, as the engine last said.
    bool m_fullTunnel = false;
    // Whether this run put the table and rules in place for it.
    bool m_routed = false;
    // Known to be out since this run last looked (an earlier run may have left them): the policy
    // rules and the table, so a start or a stop does not ask the kernel again.
    bool m_rulesOut = false;
    bool m_tableOut = false;
};
