/*
 * Moves files into a private folder and out again, writing each step to the manifest before the
 * files are touched, so that a later run can complete or undo what a killed process left. The
 * constructor, entries, add, restore and remove each work through a Session, which opens and
 * checks the folder, locks it, reads the manifest and recovers half-done steps before anything
 * else happens. Changes to the session's entries reach the disk only through save. Refusals are
 * thrown as QuarantineException, with a code and a text.
 */
#include "scan/quarantine_store.h"

#include "platform/app_dirs.h"
#include "scan/file_hasher.h"
#include "scan/native_path.h"
#include "scan/quarantine_exception.h"
#include "scan/quarantine_texts.h"
#include "scan/scan_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kManifest[] = "manifest.json";
// In the same folder as the manifest, because a rename is atomic only within one file system.
const char kManifestNew[] = "manifest.json.new";
// 67,108,864 bytes; a larger list is refused before memory is taken for it.
constexpr qint64 kManifestLimit = 64ll * 1024 * 1024;
// With full reads, a 600 KiB file is copied as 256, 256 and 88 KiB, and the step hook is called
// three times.
constexpr std::size_t kCopyChunk = 256 * 1024;

using scan::ScopedFd;

[[noreturn]] void fail(const char* code, const QString& text) {
    throw QuarantineException(QString::fromLatin1(code), text);
}

// Reads errno as it stands, so a caller that cleans up first has to save errno and put it back.
[[noreturn]] void failErrno() {
    fail("quarantine_failed", QuarantineTexts::failed(QString::fromLocal8Bit(std::strerror(errno))));
}

// Four 32-bit words are 16 bytes, written as 32 hex digits. The id is also the file's name inside
// the folder: it holds no slash, and toLatin1 loses nothing.
QString newId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// "/a/b" gives "/a"; "/a" has its only slash at 0 and gives "/".
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// lstat looks at the name itself, so a link that leads nowhere still counts as taken.
bool exists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 || errno != ENOENT;
}

// Syncing a file does not make its name durable; the folder that holds the name has to be synced
// as well. A failure here is not reported.
void syncFolder(const QByteArray& folder) {
    const ScopedFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd >= 0) ::fsync(fd.fd);
}

// rename that never replaces; false with errno set (EXDEV across file systems).
bool moveNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, EEXIST and EXDEV among them, go back to the caller, which decides by errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0) return false;
    return ::unlinkat(fromDir, from.constData(), 0) == 0;
}

// write may take less than it was given: of 10 bytes it may take 4, and the loop goes on with the
// other 6. A result of 0 counts as a failure, so the loop cannot spin.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Copies from to to and syncs it; step is told after each chunk.
bool copyAndSync(int from, int to, const std::function<void()>& step) {
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!writeAll(to, buffer.data(), std::size_t(n))) return false;
        step();
    }
    // Callers remove the source after a true answer, so the data has to be on the disk by then.
    return ::fsync(to) == 0;
}

// Only on a name that was seen to be a regular file in the private folder.
void chmodInside(int dir, const QByteArray& name, mode_t mode) {
    if (::fchmodat(dir, name.constData(), mode, 0) != 0)
        qCInfo(lcScan) << "quarantine: mode not set:" << std::strerror(errno);
}

// The digest as hex, or an empty string for anything that is not a regular file or cannot be read.
// Callers test for the empty string first, so two unreadable files are not taken for equal.
QString digestOf(int fd) {
    scan::Digest digest{};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !scan::sha256Opened(fd, info.st_size, digest))
        return {};
    return QString::fromLatin1(scan::bytesToHex(digest.data(), digest.size()));
}

// O_NONBLOCK keeps the open from hanging on a pipe that stands at this path, and O_NOFOLLOW makes
// a link fail, which gives an empty digest.
QString digestAt(const QByteArray& path) {
    const ScopedFd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    return fd.fd < 0 ? QString() : digestOf(fd.fd);
}

} // namespace

// One operation: the folder opened and checked, locked against other processes, its manifest read
// and any half-done step of an earlier process completed or undone.
class QuarantineStore::Session {
public:
    explicit Session(QuarantineStore& store)
        : m_store(store)
        , m_dir(openFolder(store.m_folder)) {
        // The lock comes before the read: otherwise a step that a live process is still making
        // would look half done, and recover would interfere with it. It lasts while this
        // descriptor is open. A second Session on the same folder in the same thread would wait
        // for ever, as flock treats each open separately.
        if (::flock(m_dir.fd, LOCK_EX) != 0) failErrno();
        read();
        recover();
    }

    // Appending or dropping can move the elements, so references from find and findAny do not
    // outlast either.
    QList<QuarantineEntry>& entries() { return m_entries; }

    // An entry in the middle of a step is answered as unknown, so restore and remove start only
    // from the quarantined state.
    QuarantineEntry& find(const QString& id) {
        for (QuarantineEntry& entry : m_entries) {
            if (entry.id == id && entry.state == QuarantineEntry::State::quarantined) return entry;
        }
        fail("not_found", QuarantineTexts::unknownEntry());
    }

    // Whatever the entry's state; checkInside needs this while the entry is still moving.
    QuarantineEntry* findAny(const QString& id) {
        for (QuarantineEntry& entry : m_entries) {
            if (entry.id == id) return &entry;
        }
        return nullptr;
    }

    // A file that is already gone is no error, which lets recover repeat a delete that was killed
    // after the unlink but before the entry was dropped.
    void removeInside(const QString& id) {
        ::unlinkat(m_dir.fd, id.toLatin1().constData(), 0);
        ::fsync(m_dir.fd);
    }

    // Changes only the list in memory; a save has to follow.
    void drop(const QString& id) {
        m_entries.removeIf([&](const QuarantineEntry& entry) { return entry.id == id; });
    }

    // The hook runs with the folder locked, so it must not call the store on the same folder.
    void step(Step step) const {
        if (m_store.m_hook) m_store.m_hook(step);
    }

    // Replaces the manifest as one step and makes the rename durable.
    void save() {
        const QByteArray bytes = quarantine::manifestBytes(m_entries);
        ::unlinkat(m_dir.fd, kManifestNew, 0);
        {
            // Any leftover was unlinked just before, so O_EXCL makes a new file with mode 0600,
            // which read insists on.
            const ScopedFd out(
                ::openat(m_dir.fd, kManifestNew, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            // Synced before the rename, so that the manifest's name does not come to stand for
            // data that is not yet on the disk. A failure up to here leaves the old manifest in
            // force.
            if (out.fd < 0 || !writeAll(out.fd, bytes.constData(), std::size_t(bytes.size())) ||
                ::fsync(out.fd) != 0)
                failErrno();
        }
        if (::renameat(m_dir.fd, kManifestNew, m_dir.fd, kManifest) != 0) failErrno();
        ::fsync(m_dir.fd);
    }

    // The file of an entry, opened for reading with mode 0000 set on it; -1 when it is not a
    // regular file in the folder.
    int openInside(const QString& id) const {
        const QByteArray name = id.toLatin1();
        struct stat info {};
        // Has to come before the mode change, because fchmodat follows links and would change the
        // file a link leads to.
        if (::fstatat(m_dir.fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            return -1;
        // 0000 keeps even its owner from reading it: open it with a read bit for a moment.
        chmodInside(m_dir.fd, name, 0400);
        const int fd = ::openat(m_dir.fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // Rights are checked when a file is opened, so the descriptor goes on reading after the
        // mode is back to 0000.
        if (fd >= 0) ::fchmod(fd, 0);
        return fd;
    }

    bool holds(const QString& id) const {
        struct stat info {};
        return ::fstatat(m_dir.fd, id.toLatin1().constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    }

    // Moves an entry's file to path, never over an existing file: by rename, or across file
    // systems by a copy made with O_EXCL, synced before the file inside is removed. The file at
    // path keeps mode 0600 until finishAt.
    bool moveOut(const QString& id, const QByteArray& path, Step copying) {
        const QByteArray name = id.toLatin1();
        // Needed for both ways out: a renamed file arrives with this mode, and a copy has to be
        // able to read the file.
        chmodInside(m_dir.fd, name, 0600);
        if (moveNoReplace(m_dir.fd, name, AT_FDCWD, path)) {
            syncFolder(parentOf(path));
            return true;
        }
        if (errno != EXDEV) {
            // Setting the mode may overwrite errno, and restore tells a taken place from other
            // failures by EEXIST.
            const int saved = errno;
            chmodInside(m_dir.fd, name, 0);
            errno = saved;
            return false;
        }
        // Opened while the mode still allows it; the next line closes the file to others again,
        // and the copy reads on through the descriptor.
        const ScopedFd from(::openat(m_dir.fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        chmodInside(m_dir.fd, name, 0);
        if (from.fd < 0) return false;
        {
            const ScopedFd to(
                ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (to.fd < 0) return false;
            if (!copyAndSync(from.fd, to.fd, [&] { step(copying); })) {
                // O_EXCL succeeded, so the file at path was made here and may be removed. The
                // unlink must not hide the copy's own error, such as a full disk.
                const int saved = errno;
                ::unlink(path.constData());
                errno = saved;
                return false;
            }
        }
        // The new file's name is made durable before the one inside is removed, so a crash between
        // the two leaves at least one whole copy.
        syncFolder(parentOf(path));
        ::unlinkat(m_dir.fd, name.constData(), 0);
        ::fsync(m_dir.fd);
        return true;
    }

    // Gives a file that is out of the folder its recorded mode (and, as root, owner).
    static void finishAt(const QByteArray& path, const QuarantineEntry& entry) {
        const ScopedFd fd(
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        // The file then stays as it is, with the mode 0600 that moveOut gave it.
        if (fd.fd < 0) return;
        // The owner comes before the mode, because a change of owner can clear the set-user-ID and
        // set-group-ID bits.
        if (::geteuid() == 0 && ::fchown(fd.fd, entry.owner, entry.group) != 0)
            qCInfo(lcScan) << "quarantine: owner not restored:" << std::strerror(errno);
        ::fchmod(fd.fd, entry.mode);
    }

    // Moves the file at path in as the entry's: by rename, or across file systems by a copy into
    // a ".part" file, synced and renamed before the original is removed.
    void moveIn(const QuarantineEntry& entry) {
        const QByteArray name = entry.id.toLatin1();
        // A renamed file keeps its old mode here; openInside takes it away when checkInside reads
        // the file.
        if (moveNoReplace(AT_FDCWD, entry.originalPath, m_dir.fd, name)) {
            ::fsync(m_dir.fd);
            syncFolder(parentOf(entry.originalPath));
            return;
        }
        if (errno != EXDEV) failErrno();
        // The plain id appears in the folder only once the copy is whole, and recoverMove relies
        // on that: a lone ".part" means that the copy was cut short.
        const QByteArray part = name + ".part";
        {
            const ScopedFd from(::open(entry.originalPath.constData(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            if (from.fd < 0) failErrno();
            const ScopedFd to(::openat(m_dir.fd, part.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (to.fd < 0) failErrno();
            if (!copyAndSync(from.fd, to.fd, [&] { step(Step::copying); })) {
                const int saved = errno;
                ::unlinkat(m_dir.fd, part.constData(), 0);
                errno = saved;
                failErrno();
            }
            ::fchmod(to.fd, 0);
        }
        if (::renameat(m_dir.fd, part.constData(), m_dir.fd, name.constData()) != 0) failErrno();
        ::fsync(m_dir.fd);
        // Both copies are whole at this point. A kill here is undone by recoverMove, which removes
        // the one inside if the two have the same digest.
        step(Step::copied);
        if (::unlink(entry.originalPath.constData()) != 0) {
            // The original stays: the copy inside goes, and so does the entry.
            const int saved = errno;
            ::unlinkat(m_dir.fd, name.constData(), 0);
            errno = saved;
            // The exception reaches add, which drops the entry and saves the list.
            failErrno();
        }
        syncFolder(parentOf(entry.originalPath));
    }

    // The file is inside; it stays when it is still the threat that was found, else goes back.
    // Answers whether it stayed.
    bool checkInside(const QString& id) {
        // The id must be in the list, as nothing tests for null here.
        QuarantineEntry& entry = *findAny(id);
        QString digest;
        {
            const ScopedFd fd(openInside(id));
            if (fd.fd >= 0) digest = digestOf(fd.fd);
        }
        step(Step::checked);
        // Without a digest from the caller, any readable file is accepted and its own digest is
        // recorded. With one, a file changed after the scan does not match and is sent back.
        if (!digest.isEmpty() && (entry.sha256.isEmpty() || digest == entry.sha256)) {
            entry.sha256 = digest;
            entry.state = QuarantineEntry::State::quarantined;
            save();
            return true;
        }
        if (moveOut(id, entry.originalPath, Step::copying)) {
            // Before the drop, since entry refers to an element of the list that the drop removes.
            finishAt(entry.originalPath, entry);
            drop(id);
        } else {
            // Its place was taken meanwhile: it stays inside rather than be lost.
            entry.state = QuarantineEntry::State::quarantined;
            if (!digest.isEmpty()) entry.sha256 = digest;
        }
        save();
        return false;
    }

private:
    // A link in its place is refused, not followed.
    static int openFolder(const QString& folder) {
        const QByteArray path = QFile::encodeName(folder);
        // Makes only the parent folders. The last one is made by mkdir below, so it has mode 0700
        // from the start.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) failErrno();
        const int dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        // Checked on the open descriptor, so the folder that was checked is the one used from here
        // on, even if its path is renamed. The mode must be exactly 0700: 0755 is refused, and so
        // is 02700.
        if (dir < 0 || ::fstat(dir, &info) != 0 || info.st_uid != ::geteuid() ||
            (info.st_mode & 07777) != 0700) {
            if (dir >= 0) ::close(dir);
            fail("unsafe_folder", QuarantineTexts::unsafeFolder(folder));
        }
        return dir;
    }

    void read() {
        const ScopedFd in(::openat(m_dir.fd, kManifest, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (in.fd < 0) {
            // No manifest yet means an empty quarantine, as on first use.
            if (errno == ENOENT) return;
            // The error that O_NOFOLLOW gives when the manifest's name is a link.
            if (errno == ELOOP) fail("unsafe_manifest", QuarantineTexts::unsafeManifest());
            failErrno();
        }
        struct stat info {};
        if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            (info.st_mode & 07777) != 0600)
            fail("unsafe_manifest", QuarantineTexts::unsafeManifest());
        if (info.st_size > kManifestLimit) fail("unreadable_manifest", QuarantineTexts::unreadableManifest());
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype got = 0;
        // A read may return less than asked. If the file ends early, the bytes are cut to what was
        // read and the parser decides.
        while (got < bytes.size()) {
            const ssize_t n = ::read(in.fd, bytes.data() + got, std::size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        bytes.truncate(got);
        const auto entries = quarantine::parseManifest(bytes);
        // Going on with an empty list would let the next save overwrite the manifest and lose
        // track of the files inside.
        if (!entries) fail("unreadable_manifest", QuarantineTexts::unreadableManifest());
        m_entries = *entries;
    }

    // Completes or undoes what a killed process left half done. A place that is not a full path
    // is never acted on.
    void recover() {
        ::unlinkat(m_dir.fd, kManifestNew, 0);
        bool changed = false;
        // The loop runs over a copy, because the recover functions drop and replace elements of
        // m_entries.
        const QList<QuarantineEntry> before = m_entries;
        for (const QuarantineEntry& found : before) {
            if (found.state == QuarantineEntry::State::quarantined || !found.placeIsSafe()) continue;
            changed = true;
            QuarantineEntry entry = found;
            qCInfo(lcScan) << "quarantine: completing a step left half done for" << entry.id;
            switch (entry.state) {
            case QuarantineEntry::State::moving:
                recoverMove(entry);
                break;
            case QuarantineEntry::State::restoring:
                recoverRestore(entry);
                break;
            case QuarantineEntry::State::deleting:
                // A delete is only ever completed, not undone: the user had agreed before it was
                // written.
                removeInside(entry.id);
                drop(entry.id);
                break;
            case QuarantineEntry::State::quarantined:
                break;
            }
        }
        // Saved after the files are dealt with, so a kill before this leaves the old states for
        // the next session to work through again.
        if (changed) save();
    }

    void replace(const QuarantineEntry& entry) {
        for (QuarantineEntry& known : m_entries) {
            if (known.id == entry.id) known = entry;
        }
    }

    // Decides by where the file is now. Not inside: the move did not happen, and the entry goes.
    // Inside with its old place free: the move was done, and only the check is left. In both
    // places: equal digests undo the move and leave the original.
    void recoverMove(const QuarantineEntry& entry) {
        const QByteArray part = entry.id.toLatin1() + ".part";
        const bool inside = holds(entry.id);
        const bool atPlace = exists(entry.originalPath);
        if (!inside) {
            // Not moved yet, or a copy cut short: the original is whole.
            if (atPlace) ::unlinkat(m_dir.fd, part.constData(), 0);
            drop(entry.id);
            return;
        }
        if (atPlace) {
            // Copied across file systems, the original not yet removed: undo when both are the same.
            const ScopedFd fd(openInside(entry.id));
            const QString digest = fd.fd < 0 ? QString() : digestOf(fd.fd);
            if (!digest.isEmpty() && digest == digestAt(entry.originalPath)) {
                removeInside(entry.id);
                drop(entry.id);
                return;
            }
        }
        // The entry is still in the list here, as checkInside requires, and still in the moving
        // state.
        checkInside(entry.id);
    }

    // Takes a copy, changes it and puts it back with replace. Inside with the target free means
    // that the restore had not happened, and the entry is quarantined again. Gone from inside but
    // at the target means that only the mode and owner were left to set.
    void recoverRestore(QuarantineEntry entry) {
        const bool inside = holds(entry.id);
        const bool atTarget = exists(entry.target);
        if (inside && atTarget) {
            // A copy across file systems: complete when it is whole, else it is ours and goes.
            const ScopedFd fd(openInside(entry.id));
            // Equal digests show that the copy is whole, so the restore is completed by removing
            // the file inside.
            const QString digest = fd.fd < 0 ? QString() : digestOf(fd.fd);
            if (!digest.isEmpty() && digest == digestAt(entry.target)) {
                removeInside(entry.id);
                finishAt(entry.target, entry);
                drop(entry.id);
                return;
            }
            ::unlink(entry.target.constData());
        }
        if (holds(entry.id)) {
            // moveOut may have been killed after it set 0600, so the mode is taken away again.
            chmodInside(m_dir.fd, entry.id.toLatin1(), 0);
            entry.state = QuarantineEntry::State::quarantined;
            entry.target.clear();
            replace(entry);
            return;
        }
        if (atTarget) finishAt(entry.target, entry);
        drop(entry.id);
    }

    QuarantineStore& m_store;
    // The calls on files inside name them relative to this descriptor, which also carries the
    // lock.
    ScopedFd m_dir;
    QList<QuarantineEntry> m_entries;
};

QString QuarantineStore::defaultFolder() {
    return AppDirs::applicationSupportDir() + QStringLiteral("/quarantine");
}

QuarantineStore::QuarantineStore(QString folder, StepHook hook)
    : m_folder(std::move(folder))
    , m_hook(std::move(hook)) {
    // Ends at once, but has by then checked the folder and recovered, so a folder or manifest that
    // cannot be used is refused here.
    Session session(*this);
}

QList<QuarantineEntry> QuarantineStore::entries() {
    Session session(*this);
    // The list is copied out before the session ends and the lock is released.
    return session.entries();
}

QuarantineEntry QuarantineStore::add(const QByteArray& path, const QString& sha256, const QString& name,
                                     const QString& reason) {
    if (!quarantine::isSafePath(path)) fail("not_absolute", QuarantineTexts::notAbsolute());
    Session session(*this);
    struct stat info {};
    // lstat does not follow a link, so a link is refused below as not a file rather than its
    // target being moved.
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT) fail("file_gone", QuarantineTexts::fileGone());
        failErrno();
    }
    if (!S_ISREG(info.st_mode)) fail("not_a_file", QuarantineTexts::notAFile());
    QuarantineEntry entry;
    entry.id = newId();
    entry.originalPath = path;
    entry.sha256 = sha256;
    entry.name = name.isEmpty() ? scan::displayPath(scan::nativeBasename(path)) : name;
    entry.reason = reason;
    // Taken before the move, because the file inside loses its mode. The mask drops the file type
    // and keeps the special bits: 0104755 becomes 04755.
    entry.mode = info.st_mode & 07777;
    entry.owner = info.st_uid;
    entry.group = info.st_gid;
    entry.date = QDateTime::currentDateTimeUtc();
    entry.state = QuarantineEntry::State::moving;
    session.entries().append(entry);
    // Written before the file moves, so that after a kill the manifest still tells where it came
    // from.
    session.save();
    session.step(Step::entryWritten);
    try {
        session.moveIn(entry);
    } catch (...) {
        session.drop(entry.id);
        session.save();
        throw;
    }
    session.step(Step::moved);
    // The digest is taken only after the move, so a change made between the scan and the move is
    // noticed.
    if (!session.checkInside(entry.id)) fail("changed_since_scan", QuarantineTexts::changedSinceScan());
    // Read from the list, because the local entry still says moving and has the caller's digest.
    return *session.findAny(entry.id);
}

QByteArray QuarantineStore::restore(const QString& id, const std::optional<QByteArray>& target) {
    Session session(*this);
    QuarantineEntry& entry = session.find(id);
    // With a target given, the recorded place is not used and need not pass.
    if (!target && !entry.placeIsSafe()) fail("unsafe_entry", QuarantineTexts::unsafeEntry());
    const QByteArray path = target.value_or(entry.originalPath);
    if (!quarantine::isSafePath(path)) fail("not_absolute", QuarantineTexts::notAbsolute());
    // Answers the common case before anything is written. A file that appears later is caught by
    // moveOut, which does not replace one.
    if (exists(path))
        throw QuarantineException(QStringLiteral("target_exists"),
                                  QuarantineTexts::targetExists(scan::displayPath(path)), freeName(path));
    struct stat folder {};
    if (::stat(parentOf(path).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        fail("folder_gone", QuarantineTexts::folderGone());
    if (!session.holds(id)) fail("file_gone", QuarantineTexts::fileGone());
    entry.state = QuarantineEntry::State::restoring;
    entry.target = path;
    // Kept for finishAt, with the recorded mode and owner.
    const QuarantineEntry restoring = entry;
    session.save();
    session.step(Step::restoreWritten);
    if (!session.moveOut(id, path, Step::restoreCopying)) {
        // Read at once, because the save below may change errno.
        const bool taken = errno == EEXIST;
        const int saved = errno;
        // The file is still inside, so the entry goes back to rest before the failure is reported.
        entry.state = QuarantineEntry::State::quarantined;
        entry.target.clear();
        session.save();
        if (taken)
            throw QuarantineException(QStringLiteral("target_exists"),
                                      QuarantineTexts::targetExists(scan::displayPath(path)), freeName(path));
        errno = saved;
        failErrno();
    }
    session.step(Step::restored);
    // Done while the manifest still says restoring, so that after a kill recoverRestore sets the
    // mode again.
    Session::finishAt(path, restoring);
    session.drop(id);
    session.save();
    return path;
}

void QuarantineStore::remove(const QString& id) {
    Session session(*this);
    QuarantineEntry& entry = session.find(id);
    entry.state = QuarantineEntry::State::deleting;
    // From here the delete no longer depends on this process: the next session completes it.
    session.save();
    session.step(Step::deleteWritten);
    session.removeInside(id);
    session.drop(id);
    session.save();
}

QByteArray QuarantineStore::freeName(const QByteArray& path) {
    // Possible when the file that was in the way has gone since.
    if (!exists(path)) return path;
    const QByteArray folder = parentOf(path);
    const QByteArray base = scan::nativeBasename(path).toByteArray();
    // Splits at the last dot, unless it is the first character: "a.tar.gz" gives "a.tar (1).gz",
    // and ".bashrc" gives ".bashrc (1)".
    const qsizetype dot = base.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? base.left(dot) : base;
    const QByteArray extension = dot > 0 ? base.sliced(dot) : QByteArray();
    for (int n = 1;; ++n) {
        // The root is joined without a second slash, since isSafePath takes no empty segments.
        const QByteArray candidate = (folder == "/" ? QByteArray("/") : folder + '/') + stem + " (" +
                                     QByteArray::number(n) + ")" + extension;
        // Free only at this moment; nothing reserves the name, so restore checks it again.
        if (!exists(candidate)) return candidate;
    }
}
