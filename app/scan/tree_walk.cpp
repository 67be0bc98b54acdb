#include "scan/tree_walk.h"

#include "scan/long_path.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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

// Folders open at once on the way down: a chain thousands deep would otherwise run out of
// descriptors (often 1024 a process). A folder further up is closed and, once its subtree is done,
// opened again through ".." of the child, and only if it is still the folder that was listed.
constexpr std::size_t kOpenLevels = 64;

struct Level {
    Dir dir; // none while closed
    qsizetype pathSize = 0;
    std::size_t taken = 0; // entries read from it, dots included, to find the place again
    dev_t device = 0;      // read when it is closed
    ino_t inode = 0;
};

void close(Level& level) {
    if (!level.dir) return;
    struct stat info {};
    if (::fstat(::dirfd(level.dir.get()), &info) == 0) {
        level.device = info.st_dev;
        level.inode = info.st_ino;
    }
    level.dir.reset();
}

// The entries read before are read again: the listing goes on after them.
bool reopen(const Level& child, Level& level) {
    if (!child.dir) return false;
    const int fd = ::openat(::dirfd(child.dir.get()), "..", kFolderFlags | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_dev != level.device || info.st_ino != level.inode ||
        level.inode == 0) {
        ::close(fd);
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    level.dir.reset(dir);
    std::size_t skipped = 0;
    while (skipped < level.taken && ::readdir(dir))
        ++skipped;
    return true;
}

// Ends the deepest level; a closed folder above it that is no longer the one listed (moved
// meanwhile) is unreadable for the rest of its entries, and so is each closed one above it.
void leave(std::vector<Level>& levels, QByteArray& path, TreeWalk& walk) {
    Level child = std::move(levels.back());
    levels.pop_back();
    while (!levels.empty() && !levels.back().dir) {
        if (reopen(child, levels.back())) return;
        path.truncate(levels.back().pathSize);
        walk.unreadable.append(path);
        child = std::move(levels.back());
        levels.pop_back();
    }
}

void walkDir(Dir top, QByteArray& path, TreeWalk& walk) {
    std::vector<Level> levels;
    levels.push_back(Level{std::move(top), path.size()});
    while (!levels.empty()) {
        Level& level = levels.back();
        path.truncate(level.pathSize);
        const int fd = ::dirfd(level.dir.get());
        errno = 0;
        const dirent* entry = ::readdir(level.dir.get());
        if (!entry) {
            if (errno != 0) walk.unreadable.append(path);
            leave(levels, path, walk);
            continue;
        }
        ++level.taken;
        if (isDots(entry->d_name)) continue;
        if (!walk.beforeEntry()) {
            walk.stopped = true;
            return;
        }
        const unsigned char type = typeOf(fd, entry);
        if (type != DT_DIR && type != DT_REG) continue;
        path += '/';
        path += entry->d_name;
        if (type == DT_REG) {
            walk.file(path, QByteArrayView(path).sliced(level.pathSize + 1));
            continue;
        }
        const int sub = ::openat(fd, entry->d_name, kFolderFlags | O_NOFOLLOW);
        int error = errno;
        DIR* subDir = sub >= 0 ? ::fdopendir(sub) : nullptr;
        if (sub >= 0 && !subDir) {
            error = errno;
            ::close(sub);
        }
        if (!subDir) {
            // A link or a file put there since the listing is not one of this tree's folders.
            if (error != ELOOP && error != ENOTDIR) walk.unreadable.append(path);
            continue;
        }
        levels.push_back(Level{Dir(subDir), path.size()});
        if (levels.size() > kOpenLevels) close(levels[levels.size() - 1 - kOpenLevels]);
    }
}

} // namespace

void walkTree(const QByteArray& folder, bool followTopLink, TreeWalk& walk) {
    walkTree(openLongPath(folder, kFolderFlags | (followTopLink ? 0 : O_NOFOLLOW)), folder, walk);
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
