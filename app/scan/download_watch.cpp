/*
 * Turns inotify events on one folder into batches of paths for the scanner. An event puts a file
 * name into m_waiting with the current time; the timer moves names that have been quiet long
 * enough to m_ready, and a coroutine drains that queue batch by batch and emits the threats found.
 * While the folder is missing, a folder above it is watched instead, and settle() makes the
 * switch. m_checked remembers files already handed over, so that listing the folder again after
 * lost events can pass over them.
 */
#include "scan/download_watch.h"

#include "scan/device_scan_service.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr std::array<std::string_view, 4> kPartialSuffixes{".part", ".crdownload", ".download", ".tmp"};
// IN_IGNORED also follows our own inotify_rm_watch(); readEvents() drops that one, because the
// stored descriptor has changed by then.
constexpr uint32_t kSelfGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// Attempts at settling when the folder keeps appearing and going while it is looked for.
constexpr int kSettleAttempts = 4;

// stat() follows links, so a symbolic link to a folder counts as one, as it does for the watches.
bool isFolder(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

DownloadWatch::DownloadWatch(DeviceScanService& scanner, QByteArray folder, QObject* parent)
    : QObject(parent)
    , m_scanner(scanner)
    , m_folder(std::move(folder)) {
    m_clock.start();
    // Four looks per quiet period: with 1000 ms the timer fires every 250 ms, so a name is
    // released roughly 1000 to 1250 ms after its last event.
    m_tick.setInterval(quietMs / 4);
    connect(&m_tick, &QTimer::timeout, this, &DownloadWatch::tick);
}

DownloadWatch::~DownloadWatch() {
    stop();
}

QByteArray DownloadWatch::downloadFolder() {
    QProcess ask;
    ask.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOWNLOAD")});
    // Blocks for up to two seconds. A program that is missing, too slow or exits with an error
    // leads to the fallback below.
    if (ask.waitForFinished(2000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0) {
        const QByteArray answer = ask.readAllStandardOutput().trimmed();
        // xdg-user-dir answers the home itself when no download folder is set.
        if (answer.startsWith('/') && answer != QFile::encodeName(QDir::homePath())) return answer;
    }
    return QFile::encodeName(QDir::homePath()) + "/Downloads";
}

bool DownloadWatch::isPartial(QByteArrayView name) {
    // Only the end of the name counts, and case matters: "a.pdf.part" is partial, "a.part.pdf" is
    // not.
    for (std::string_view suffix : kPartialSuffixes) {
        if (name.endsWith(QByteArrayView(suffix.data(), qsizetype(suffix.size())))) return true;
    }
    return false;
}

QString DownloadWatch::noticeTitle() {
    return QCoreApplication::translate("DownloadWatch", "Malware in your downloads");
}

QString DownloadWatch::quarantineAction() {
    return QCoreApplication::translate("DownloadWatch", "Quarantine");
}

QString DownloadWatch::showInFolderAction() {
    return QCoreApplication::translate("DownloadWatch", "Show in folder");
}

bool DownloadWatch::start() {
    // A second call while the descriptor is open changes nothing and only reports whether the
    // folder is watched.
    if (m_fd < 0) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) return false;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &DownloadWatch::readEvents);
        // Not fresh: files already in the folder at the start are recorded as known, not scanned.
        settle(false);
    }
    return watching();
}

void DownloadWatch::stop() {
    // The notifier goes before its descriptor is closed, since it must not listen on a closed one.
    // Closing then drops every watch with it. m_checking is left alone: a suspended checkReady()
    // clears it itself once it resumes and finds m_ready empty.
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_folderWd = -1;
    m_awaitWd = -1;
    m_tick.stop();
    m_waiting.clear();
    m_ready.clear();
    m_checked.clear();
}

void DownloadWatch::settle(bool fresh) {
    for (int attempt = 0; attempt < kSettleAttempts; ++attempt) {
        if (m_awaitWd >= 0) ::inotify_rm_watch(m_fd, m_awaitWd);
        m_awaitWd = -1;
        // The watch is set before the folder is listed, so a file landing between the two steps is
        // caught by its event. The other order would leave a gap.
        m_folderWd =
            ::inotify_add_watch(m_fd, m_folder.constData(),
                                IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (m_folderWd >= 0) {
            // The identity of the watched folder, which folderReplaced() compares after an
            // overflow.
            struct stat status {};
            if (::stat(m_folder.constData(), &status) == 0) {
                m_folderDevice = status.st_dev;
                m_folderInode = status.st_ino;
            }
            // Names remembered from an earlier folder at this path say nothing about the files in
            // the new one.
            if (fresh) m_checked.clear();
            rescan(!fresh);
            return;
        }
        const int error = errno;
        qCInfo(lcScan) << "downloads not watched yet:" << scan::displayPath(m_folder) << std::strerror(error);
        // Once awaited, whatever the folder holds when it appears is new.
        fresh = true;
        // True means that the awaited name exists by now, so the next attempt can get to the
        // folder or at least one level closer. False leaves the rest to readEvents().
        if (!awaitFolder()) return;
    }
}

bool DownloadWatch::awaitFolder() {
    QByteArray below = m_folder;
    // Climbs until a folder can be watched. For "/home/u/Downloads" with "/home/u" missing, the
    // first round fails on "/home/u"; the second watches "/home" and awaits the name "u".
    for (qsizetype slash = below.lastIndexOf('/'); slash >= 0; slash = below.lastIndexOf('/')) {
        const QByteArray above = slash == 0 ? QByteArray("/") : below.left(slash);
        m_awaitName = below.mid(slash + 1);
        m_awaitWd = ::inotify_add_watch(m_fd, above.constData(),
                                        IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (m_awaitWd >= 0) {
            // It may have appeared between the two watches: then settle again.
            return isFolder(above + (slash == 0 ? "" : "/") + m_awaitName);
        }
        below = above;
        // The root is its own parent here: without this the loop would never end.
        if (slash == 0) break;
    }
    return false;
}

void DownloadWatch::forgetFolder() {
    // Gone or moved away: the folder's watch would follow it elsewhere.
    if (m_folderWd >= 0) ::inotify_rm_watch(m_fd, m_folderWd);
    m_folderWd = -1;
}

bool DownloadWatch::folderReplaced() const {
    struct stat status {};
    // A path that cannot be read counts as replaced; a new folder under the same name shows by its
    // device or inode.
    return ::stat(m_folder.constData(), &status) != 0 || status.st_dev != m_folderDevice ||
           status.st_ino != m_folderInode;
}

void DownloadWatch::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool overflowed = false;
    bool folderGone = false;
    bool awaitedChanged = false;
    // Reads until the non-blocking descriptor has nothing left. Events only set flags or note
    // names here; the watches are changed after the loop.
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: len covers the name and its NUL padding, so the step uses
            // len while the name itself is read up to its first NUL.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // The overflow event carries descriptor -1 and belongs to no watch, so it is tested
            // before the descriptors are compared.
            if (event->mask & IN_Q_OVERFLOW) {
                overflowed = true;
            } else if (event->wd == m_folderWd && m_folderWd >= 0) {
                if (event->mask & kSelfGone)
                    folderGone = true;
                else if (event->len > 0 && !(event->mask & IN_ISDIR))
                    note(QByteArray(event->name));
            } else if (event->wd == m_awaitWd && m_awaitWd >= 0) {
                awaitedChanged =
                    awaitedChanged || (event->mask & kSelfGone) ||
                    (event->len > 0 && m_awaitName == QByteArrayView(static_cast<const char*>(event->name)));
            }
        }
    }
    // Events were lost: the folder itself may have gone or been replaced among them.
    if (overflowed && watching() && folderReplaced()) folderGone = true;
    // Done only once the queue is drained: settling replaces the descriptors that the buffered
    // events are matched against.
    if (folderGone) forgetFolder();
    if (folderGone || (!watching() && (awaitedChanged || overflowed)))
        settle(true);
    else if (overflowed)
        rescan(false);
}

void DownloadWatch::rescan(bool baseline) {
    const int dirFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    // Names whose remembered identity still matches. A changed or new file is noted instead and
    // left out; checkReady() records it when its turn comes.
    QSet<QByteArray> present;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isPartial(name) || !DeviceScanService::isScannable(QByteArrayView(name))) continue;
        struct stat status {};
        // Asked relative to the opened folder, so the answer belongs to the folder being listed
        // even if its path changes meanwhile. Links are not followed and so are skipped.
        if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        const FileIdentity identity = FileIdentity::of(status);
        if (baseline) m_checked.record(name, identity);
        if (m_checked.holds(name, identity))
            present.insert(name);
        else
            note(name);
    }
    ::closedir(dir);
    m_checked.keepOnly(present);
}

void DownloadWatch::note(const QByteArray& name) {
    if (isPartial(name) || !DeviceScanService::isScannable(QByteArrayView(name))) return;
    // Inserting again replaces the time, so each event restarts the quiet period: events at 0 and
    // 800 ms make the file ready at 1800 ms, not 1000.
    m_waiting.insert(name, m_clock.elapsed());
    if (!m_tick.isActive()) m_tick.start();
}

void DownloadWatch::tick() {
    const qint64 now = m_clock.elapsed();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (now - it.value() >= quietMs) {
            m_ready.push_back(it.key());
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    // No timer runs while nothing waits: an idle watch costs nothing.
    if (m_waiting.isEmpty()) m_tick.stop();
    // One checkReady() runs at a time. Names that become ready during a scan stay in m_ready, and
    // the running loop takes them even if the timer has stopped.
    if (!m_checking && !m_ready.empty()) checkReady();
}

QCoro::Task<> DownloadWatch::checkReady() {
    // The watch may be destroyed while the coroutine is suspended; self tells that after the
    // await.
    QPointer self = this;
    m_checking = true;
    while (!m_ready.empty()) {
        QList<QByteArray> paths;
        while (!m_ready.empty() && paths.size() < batchSize) {
            // A reference into the queue: it must not be used after pop_front().
            const QByteArray& name = m_ready.front();
            paths.append(m_folder + '/' + name);
            // The identity is taken before the scan, so a later rescan compares the file with its
            // state from before hashing began.
            struct stat status {};
            if (::lstat(paths.last().constData(), &status) == 0 && S_ISREG(status.st_mode))
                m_checked.record(name, FileIdentity::of(status));
            m_ready.pop_front();
        }
        DeviceScanResult result;
        try {
            result = co_await m_scanner.scanNativeFiles(paths);
        } catch (const std::exception& failure) {
            qCInfo(lcScan) << "new downloads not checked:" << failure.what();
        }
        // Past this point members are used again, so a destroyed watch must leave here.
        if (!self) co_return;
        for (const DeviceThreat& threat : result.threats)
            emit threatFound(threat);
        emit checked(paths.size());
    }
    m_checking = false;
}
