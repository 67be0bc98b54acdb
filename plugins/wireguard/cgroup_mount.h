#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the cgroup v2 hierarchy is mounted and how a group in it is named: by its path from the
// hierarchy's root (as /proc/PID/cgroup writes it), by its folder, and as nft names it (a path
// below /sys/fs/cgroup, which nft alone resolves).
struct CgroupMount {
    static constexpr auto nftBase = "/sys/fs/cgroup";

    // Where the hierarchy is mounted: /sys/fs/cgroup, or /sys/fs/cgroup/unified beside v1.
    QString mountPoint;
    // The hierarchy's path that the mount shows at its top ("/" unless bound from a sub-group).
    QString root = QStringLiteral("/");

    // The first cgroup2 mount in a mountinfo text; none when there is none.
    static std::optional<CgroupMount> find(const QByteArray& mountinfo);
    // The cgroup v2 path of a process in a /proc/PID/cgroup text ("0::/a/b"); none without one.
    static std::optional<QString> groupOf(const QByteArray& procCgroup);
    // The depth of a hierarchy path: "/" is 0, "/a/b" is 2. nft's `level` counts the same way.
    static int level(const QString& path);

    // The folder of a hierarchy path; empty when the path lies outside what this mount shows.
    QString folderOf(const QString& path) const;
    // The path nft takes for the group; empty when nft cannot reach it (a mount outside
    // /sys/fs/cgroup).
    QString nftPathOf(const QString& path) const;
};
