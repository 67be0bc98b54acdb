#pragma once
// The files a system scan reads. Below a root (a mounted volume, a test tree) the root folder is
// opened once and every path below it is walked from that descriptor one segment at a time, no
// symbolic link followed on the way or at the end: a segment replaced by a link after a check
// still cannot lead out of the root. Without a root, paths are opened as the system resolves
// them, since launch items may name any path there.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <sys/stat.h>

namespace scan {

enum class NodeKind { None, File, Folder, Other };

class SystemTree {
public:
    // root: the folder as the system's bytes, or empty for the running system. Throws
    // std::system_error when the root cannot be opened as a folder.
    explicit SystemTree(QByteArray root);
    ~SystemTree();
    SystemTree(const SystemTree&) = delete;
    SystemTree& operator=(const SystemTree&) = delete;

    const QByteArray& root() const { return m_root; }
    bool hasRoot() const { return !m_root.isEmpty(); }
    // A system path (absolute) as a real path of this tree; none when it cannot stay below the root.
    std::optional<QByteArray> map(QByteArrayView systemPath) const;
    // A real path with a relative part (a bundle's executable), normalised; none when it leaves the root.
    std::optional<QByteArray> keep(QByteArrayView realPath) const;

    // Descriptors of a real path, or -1 with errno set: EXDEV for a path not below the root, ELOOP
    // or ENOTDIR for a link on the way. A file is opened read-only and never blocking (a FIFO cannot
    // hang a read), never as a controlling terminal.
    int openFolder(const QByteArray& realPath) const;
    int openFile(const QByteArray& realPath) const;
    // The entry's own status (below a root, a link's own); false with errno set.
    bool stat(const QByteArray& realPath, struct stat& info) const;
    // A link below a root counts as Other. Throws std::system_error for errors other than a
    // missing entry.
    NodeKind kind(const QByteArray& realPath) const;
    // At most limit bytes of a regular file; none for anything else or a file that cannot be read.
    std::optional<QByteArray> read(const QByteArray& realPath, qint64 limit) const;

private:
    class Parent;

    QByteArray m_root;
    int m_rootFd = -1;
};

} // namespace scan
