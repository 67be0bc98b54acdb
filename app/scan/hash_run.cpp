#include "scan/hash_run.h"

#include "scan/device_scan_service.h"
#include "scan/file_hasher.h"
#include "scan/long_path.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"
#include "scan/system_tree.h"

#include <QMetaObject>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace scan {

HashRun::HashRun(QThreadPool& pool, int workers, ScanProgress progress,
                 std::shared_ptr<const SystemTree> tree)
    : m_workers(std::size_t(workers))
    , m_tree(std::move(tree))
    , m_working(workers)
    , m_progress(std::move(progress)) {
    m_tick.setInterval(progressIntervalMs);
    connect(&m_tick, &QTimer::timeout, this, &HashRun::deliverProgress);
    for (int w = 0; w < workers; ++w)
        pool.start([this] { work(); });
}

namespace {
constexpr std::size_t kBatch = 16;

using State = HashedFile::State;

// A tree's file by its own stat: outside the limit it is skipped, no longer a regular file it is
// not one of the listing's files; otherwise it counts as `within`.
State bySize(const struct stat& info, State within) {
    if (!S_ISREG(info.st_mode)) return State::notAFile;
    return DeviceScanService::isWithinSize(qint64(info.st_size)) ? within : State::outsideSize;
}
} // namespace

void HashRun::add(QByteArray path, bool sizeTest) {
    m_pending.push_back(HashedFile{std::move(path), {}, State::waiting, sizeTest});
    ++m_added;
    if (m_pending.size() >= kBatch) flush();
}

bool HashRun::holdsAtLeast(qsizetype count) {
    const auto counted = [this] { return m_added - m_notCounted.load(); };
    // Files not yet known to be out are counted in: below the count, nothing needs to wait.
    if (counted() < count) return false;
    flush();
    std::unique_lock lock(m_mutex);
    m_producerWaits = true;
    m_settledWake.wait(lock, [&] { return counted() < count || m_settled.load() == m_added; });
    m_producerWaits = false;
    return counted() >= count;
}

void HashRun::flush() {
    if (m_pending.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        for (HashedFile& file : m_pending)
            m_files.push_back(std::move(file));
    }
    m_pending.clear();
    m_wake.notify_one();
}

void HashRun::close() {
    flush(); // the producer has ended: its last batch is handed over here
    bool sizing = false;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_count = qint64(m_files.size());
        sizing = m_progress && m_count > 0 && m_settled.load() < m_count;
        if (sizing) ++m_working; // finished() waits for the pass as for a worker
    }
    m_wake.notify_all();
    if (m_count > 0 && m_progress) m_tick.start();
    if (sizing) QThreadPool::globalInstance()->start([this] { sizeAhead(); });
}

void HashRun::sizeAhead() {
    qint64 notCounted = 0;
    for (qint64 i = 0; i < m_count && m_settled.load() < m_count; ++i) {
        const HashedFile& file = m_files[std::size_t(i)];
        if (!file.sizeTest) continue;
        struct stat info {};
        const bool statRead = m_tree ? m_tree->stat(file.path, info) : statLongPath(file.path, info, false);
        // A file whose size cannot be read is not opened either: it counts, as unreadable.
        if (statRead && bySize(info, State::waiting) != State::waiting) ++notCounted;
    }
    if (m_settled.load() < m_count) m_aheadNotCounted = notCounted;
    std::lock_guard lock(m_mutex);
    if (--m_working == 0) QMetaObject::invokeMethod(this, &HashRun::workersEnded, Qt::QueuedConnection);
}

void HashRun::settled(State state) {
    if (state == State::outsideSize || state == State::notAFile) m_notCounted.fetch_add(1);
    m_settled.fetch_add(1);
    // Both counters are written before the flag is read: a producer that set it sees them or is woken.
    if (m_producerWaits.load()) {
        std::lock_guard lock(m_mutex);
        m_settledWake.notify_all();
    }
}

void HashRun::hash(HashedFile& file) {
    const char* error = "";
    const ScopedFd fd(m_tree ? m_tree->openFile(file.path) : openForHash(file.path, false));
    struct stat info {};
    State state = State::waiting;
    if (fd.fd < 0) {
        error = std::strerror(errno);
        // Whether it counts is what its stat says, as if the listing had read it; a file that can
        // be neither opened nor sized is unreadable, never skipped unseen.
        const bool statRead = m_tree ? m_tree->stat(file.path, info) : statLongPath(file.path, info, false);
        state = file.sizeTest && statRead ? bySize(info, State::unreadable) : State::unreadable;
    } else if (::fstat(fd.fd, &info) != 0) {
        error = std::strerror(errno);
        state = State::unreadable;
    } else if (file.sizeTest) {
        state = bySize(info, State::waiting);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        state = State::unreadable;
    }
    settled(state);
    if (state == State::waiting)
        state = sha256Opened(fd.fd, qint64(info.st_size), file.digest, &error) ? State::hashed
                                                                               : State::unreadable;
    if (state == State::unreadable) qCInfo(lcScan) << "not hashed:" << displayPath(file.path) << error;
    file.state = state;
}

void HashRun::work() {
    constexpr std::size_t kMaxTake = 32;
    HashedFile* taken[kMaxTake];
    for (;;) {
        std::size_t count = 0;
        bool more = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_next < m_files.size() || m_closed; });
            if (m_next >= m_files.size()) break;
            // A fair share of what is waiting, so that one lock serves several small files. The
            // deque only grows at its end, so the elements stay where they are once taken.
            const std::size_t waiting = m_files.size() - m_next;
            count = std::clamp<std::size_t>((waiting + m_workers - 1) / m_workers, 1, kMaxTake);
            for (std::size_t i = 0; i < count; ++i)
                taken[i] = &m_files[m_next++];
            more = m_next < m_files.size();
        }
        if (more) m_wake.notify_one(); // wake the next worker only when there is work for it
        // Counted file by file: a batch of big files takes a while.
        for (std::size_t i = 0; i < count; ++i) {
            hash(*taken[i]);
            if (taken[i]->checked()) m_done.fetch_add(1, std::memory_order_relaxed);
        }
    }
    std::lock_guard lock(m_mutex);
    if (--m_working == 0) QMetaObject::invokeMethod(this, &HashRun::workersEnded, Qt::QueuedConnection);
}

void HashRun::deliverProgress() {
    const qint64 done = m_done.load(std::memory_order_relaxed);
    if (done == m_doneDelivered) return;
    qint64 total = m_total;
    if (total < 0) {
        if (m_settled.load() == m_count) {
            total = m_total = m_count - m_notCounted.load();
        } else if (m_aheadNotCounted.load() >= 0) {
            total = m_count - m_aheadNotCounted.load(); // until the workers have sized every file
        } else {
            return; // the total is not known yet
        }
    }
    // A file that changed since the sizing pass read it can tip the count: never past the total.
    m_doneDelivered = done;
    deliver(std::min(done, total), total);
}

void HashRun::deliver(qint64 done, qint64 total) {
    m_delivered = {done, total};
    m_progress(done, total);
}

void HashRun::workersEnded() {
    m_tick.stop();
    m_total = m_count - m_notCounted.load();
    if (m_progress && m_total > 0 && m_delivered != std::make_pair(m_total, m_total))
        deliver(m_total, m_total);
    m_finished = true;
    emit finished();
}

} // namespace scan
