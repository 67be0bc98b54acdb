/*
 * Answers questions about cgroup v2 paths from text the caller has already read, so nothing here
 * opens a file. A mountinfo text gives the mount point and the hierarchy path it shows, and a
 * group's path is then turned into a folder and from that into the name nft takes. Paths go
 * through one normal form first, so comparisons and prefix tests see no trailing or doubled
 * slashes.
 */
#include "cgroup_mount.h"

#include <QDir>
#include <QList>

namespace {

// mountinfo escapes blanks and backslashes as octal (\040).
QString unescaped(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // "a\040b" gives "a b": 040 octal is 32, and i skips the three digits. A backslash without
        // three octal digits after it is kept as it stands.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return QString::fromUtf8(out);
}

QString clean(const QString& path) {
    const QString cleaned = QDir::cleanPath(path);
    return cleaned.isEmpty() ? QStringLiteral("/") : cleaned;
}

} // namespace

std::optional<CgroupMount> CgroupMount::find(const QByteArray& mountinfo) {
    for (const QByteArray& line : mountinfo.split('\n')) {
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const qsizetype separator = line.indexOf(" - ");
        // The number of optional fields varies, so the type is counted from the separator and the
        // paths from the line's start.
        if (separator < 0) continue;
        const QList<QByteArray> tail = line.mid(separator + 3).split(' ');
        if (tail.value(0) != "cgroup2") continue;
        const QList<QByteArray> head = line.left(separator).split(' ');
        if (head.size() < 5) continue;
        return CgroupMount{clean(unescaped(head.at(4))), clean(unescaped(head.at(3)))};
    }
    return std::nullopt;
}

std::optional<QString> CgroupMount::groupOf(const QByteArray& procCgroup) {
    for (const QByteArray& line : procCgroup.split('\n'))
        if (line.startsWith("0::")) return clean(QString::fromUtf8(line.mid(3)));
    return std::nullopt;
}

int CgroupMount::level(const QString& path) {
    // The leading slash yields an empty part, which must not count as a level.
    return int(clean(path).split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

QString CgroupMount::folderOf(const QString& path) const {
    const QString group = clean(path);
    const QString top = clean(root);
    // The added slash keeps "/ab" from passing as a child of "/a".
    if (top != QLatin1String("/") && group != top && !group.startsWith(top + QLatin1Char('/'))) return {};
    // With root "/a", the path "/a/b" leaves "/b", while "/a" itself leaves nothing and so maps to
    // the mount point.
    const QString below = top == QLatin1String("/") ? group : group.mid(top.size());
    return clean(mountPoint + QLatin1Char('/') + below);
}

QString CgroupMount::nftPathOf(const QString& path) const {
    const QString folder = folderOf(path);
    const QString base = QString::fromLatin1(nftBase);
    if (folder.isEmpty() || !folder.startsWith(base + QLatin1Char('/'))) return {};
    // With the hierarchy at /sys/fs/cgroup/unified, the group "/a" becomes "unified/a".
    return folder.mid(base.size() + 1);
}
