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
    : m_tree(std::move(tree))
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
    for (HashedFile& file : m_pending) {
        m_files.push_back(std::move(file));
        m_listed.put(m_listedCount++, &m_files.back());
    }
    m_pending.clear();
    m_published.store(m_listedCount, std::memory_order_release);
    bool idle = false;
    {
        // A worker about to wait either sees the files or is counted here.
        std::lock_guard lock(m_mutex);
        idle = m_idle.load(std::memory_order_relaxed) > 0;
    }
    if (idle) m_wake.notify_one();
}

void HashRun::close() {
    flush(); // the producer has ended: its last batch is handed over here
    bool sizing = false;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_count = qint64(m_files.size());
        sizing = m_count > 0 && m_settled.load() < m_count;
        if (sizing) ++m_working; // finished() waits for the pass as for a worker
    }
    m_wake.notify_all();
    if (m_count > 0 && m_progress) m_tick.start();
    if (sizing) QThreadPool::globalInstance()->start([this] { sizeAhead(); });
}

bool HashRun::isClosed() {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

void HashRun::sizeAhead() {
    const auto statOf = [this](const HashedFile& file, struct stat& info) {
        return m_tree ? m_tree->stat(file.path, info) : statLongPath(file.path, info, false);
    };
    const auto allSettled = [this] { return m_settled.load() == m_count; };
    // The files no worker has taken first: their order can still change.
    const std::size_t count = std::size_t(m_count);
    const std::size_t from = std::min(m_next.load(), count);
    std::vector<Sized> order;
    order.reserve(count - from);
    qint64 notCounted = 0;
    for (std::size_t i = from; i < count && !allSettled(); ++i) {
        const HashedFile& file = m_files[i];
        struct stat info {};
        const bool statRead = statOf(file, info);
        qint64 size = statRead && S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
        if (file.sizeTest && statRead && bySize(info, State::waiting) != State::waiting) {
            ++notCounted;
            size = 0; // settled by its stat alone
        }
        order.push_back({size, std::uint32_t(i)});
    }
    if (order.size() == count - from && !allSettled()) {
        std::sort(order.begin(), order.end(), [](const Sized& a, const Sized& b) {
            return a.size != b.size ? a.size > b.size : a.index < b.index;
        });
        m_order = std::move(order);
        // From here on the rest goes by the order; m_orderFrom is what listing order had reached.
        std::size_t next = m_next.load();
        do {
            m_orderFrom = next;
        } while (!m_next.compare_exchange_weak(next, kOrdered));
    }
    for (std::size_t i = 0; i < from && !allSettled(); ++i) {
        const HashedFile& file = m_files[i];
        if (!file.sizeTest) continue;
        struct stat info {};
        // A file whose size cannot be read is not opened either: it counts, as unreadable.
        if (statOf(file, info) && bySize(info, State::waiting) != State::waiting) ++notCounted;
    }
    if (!allSettled()) m_aheadNotCounted = notCounted;
    letGo();
}

// The last of the workers and the sizing pass to end tells the UI thread, which may then let the run
// go at once: nothing of it is touched after that, not even the lock.
void HashRun::letGo() {
    bool last = false;
    {
        std::lock_guard lock(m_mutex);
        last = --m_working == 0;
    }
    if (last) QMetaObject::invokeMethod(this, &HashRun::workersEnded, Qt::QueuedConnection);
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

HashedFile* HashRun::take() {
    std::size_t next = m_next.load();
    while (next != kOrdered) {
        if (next >= m_published.load(std::memory_order_acquire)) return nullptr;
        if (m_next.compare_exchange_weak(next, next + 1)) return m_listed.at(next);
    }
    for (;;) {
        const std::size_t at = m_orderNext.fetch_add(1, std::memory_order_relaxed);
        if (at >= m_order.size()) return nullptr;
        if (const std::size_t index = m_order[at].index; index >= m_orderFrom) return m_listed.at(index);
    }
}

bool HashRun::waiting() const {
    const std::size_t next = m_next.load(std::memory_order_acquire);
    return next == kOrdered ? m_orderNext.load(std::memory_order_relaxed) < m_order.size()
                            : next < m_published.load(std::memory_order_relaxed);
}

void HashRun::work() {
    for (;;) {
        // One file at a time: a big file holds up only the worker hashing it.
        HashedFile* file = take();
        if (!file) {
            std::unique_lock lock(m_mutex);
            m_idle.fetch_add(1, std::memory_order_relaxed);
            m_wake.wait(lock, [&] { return (file = take()) || m_closed; });
            m_idle.fetch_sub(1, std::memory_order_relaxed);
            if (!file) break;
        }
        // Another worker is woken only while files wait for it.
        if (m_idle.load(std::memory_order_relaxed) > 0 && waiting()) m_wake.notify_one();
        hash(*file);
        if (file->checked()) m_done.fetch_add(1, std::memory_order_relaxed);
    }
    letGo();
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
