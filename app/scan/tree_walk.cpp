/*
 * Lists folders through open descriptors, either as a whole tree or one level deep. Both ways take
 * over the folder's descriptor through adopt, which throws if the top cannot be opened. The
 * recursive walk shares one path buffer and one TreeWalk, whose callbacks receive the files and
 * whose fields record stops and unreadable folders.
 */
#include "scan/tree_walk.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace scan {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

Dir adopt(int fd, const QByteArray& folder) {
    // Relies on errno from the caller's failed open, so nothing may run between that open and this
    // call.
    if (fd < 0) throw std::system_error(errno, std::generic_category(), folder.toStdString());
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        // On failure fdopendir leaves the descriptor with the caller, so it is closed here, with
        // errno saved first.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), folder.toStdString());
    }
    return Dir(dir);
}

QByteArray withoutTrailingSlash(const QByteArray& folder) {
    QByteArray path = folder;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

bool isDots(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The entry's type without following a link. Only an entry the listing does not type is asked
// with a stat of its own: a file's size is read where it is opened.
unsigned char typeOf(int dirFd, const dirent* entry) {
    // Some file systems do not report types in their listings, which is why the stat fallback
    // exists. A link comes out as neither file nor folder either way.
    if (entry->d_type != DT_UNKNOWN) return entry->d_type;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    return S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
}

void walkDir(Dir dir, QByteArray& path, TreeWalk& walk) {
    const int fd = ::dirfd(dir.get());
    for (;;) {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            // Files already passed on from this folder stay reported; the folder is merely noted
            // as incomplete.
            if (errno != 0) walk.unreadable.append(path);
            return;
        }
        if (isDots(entry->d_name)) continue;
        // Asked before the type is known, so links and special files count as entries too.
        if (!walk.beforeEntry()) {
            walk.stopped = true;
            return;
        }
        const unsigned char type = typeOf(fd, entry);
        if (type != DT_DIR && type != DT_REG) continue;
        const qsizetype base = path.size();
        path += '/';
        path += entry->d_name;
        if (type == DT_REG) {
            walk.file(path, QByteArrayView(path).sliced(base + 1));
        } else {
            // Opening by name inside the parent's descriptor keeps the walk in this folder even if
            // a folder above is renamed or replaced meanwhile.
            const int sub = ::openat(fd, entry->d_name, kFolderFlags | O_NOFOLLOW);
            DIR* subDir = sub >= 0 ? ::fdopendir(sub) : nullptr;
            if (sub >= 0 && !subDir) ::close(sub);
            if (subDir) {
                // Each level keeps its folder open during the recursion, so the depth of the tree
                // decides how many descriptors are in use.
                walkDir(Dir(subDir), path, walk);
            } else if (errno != ELOOP && errno != ENOTDIR) { // replaced by a link or a file meanwhile
                walk.unreadable.append(path);
            }
        }
        path.truncate(base);
        // A stop inside a subfolder is passed up here, ending each outer level in turn.
        if (walk.stopped) return;
    }
}

} // namespace

void walkTree(const QByteArray& folder, bool followTopLink, TreeWalk& walk) {
    walkTree(::open(folder.constData(), kFolderFlags | (followTopLink ? 0 : O_NOFOLLOW)), folder, walk);
}

void walkTree(int folderFd, const QByteArray& folder, TreeWalk& walk) {
    Dir top = adopt(folderFd, folder);
    QByteArray path = withoutTrailingSlash(folder);
    walkDir(std::move(top), path, walk);
}

void listFolder(int folderFd, const QByteArray& folder,
                const std::function<void(const QByteArray& path, bool isFolder, bool isFile)>& entry) {
    Dir dir = adopt(folderFd, folder);
    const int fd = ::dirfd(dir.get());
    const QByteArray path = withoutTrailingSlash(folder);
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(dir.get());
        if (!item) {
            // Entries handed out before the error are not taken back, so a caller may have seen
            // part of the folder when this throws.
            if (errno != 0) throw std::system_error(errno, std::generic_category(), folder.toStdString());
            return;
        }
        if (isDots(item->d_name)) continue;
        const unsigned char type = typeOf(fd, item);
        entry(path + '/' + item->d_name, type == DT_DIR, type == DT_REG);
    }
}

} // namespace scan
