#include "scan/hash_run.h"

#include "scan/file_hasher.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"

#include <QMetaObject>
#include <QThreadPool>
#include <algorithm>

namespace scan {

HashRun::HashRun(QThreadPool& pool, int workers, ScanProgress progress, bool followLinks)
    : m_workers(std::size_t(workers))
    , m_followLinks(followLinks)
    , m_working(workers)
    , m_progress(std::move(progress)) {
    m_tick.setInterval(progressIntervalMs);
    connect(&m_tick, &QTimer::timeout, this, &HashRun::deliverProgress);
    for (int w = 0; w < workers; ++w)
        pool.start([this] { work(); });
}

namespace {
constexpr std::size_t kBatch = 16;
} // namespace

void HashRun::add(QByteArray path) {
    m_pending.push_back(std::move(path));
    if (m_pending.size() >= kBatch) flush();
}

void HashRun::flush() {
    if (m_pending.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        for (QByteArray& path : m_pending)
            m_files.push_back(HashedFile{std::move(path)});
    }
    m_pending.clear();
    m_wake.notify_one();
}

void HashRun::close() {
    flush(); // the producer has ended: its last batch is handed over here
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_total = qint64(m_files.size());
    }
    m_wake.notify_all();
    if (m_total > 0 && m_progress) m_tick.start();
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
        for (std::size_t i = 0; i < count; ++i) {
            HashedFile& file = *taken[i];
            const char* error = "";
            file.hashed = sha256NativeFile(file.path, file.digest, &error, m_followLinks);
            if (!file.hashed) qCInfo(lcScan) << "not hashed:" << displayPath(file.path) << error;
        }
        m_done.fetch_add(qint64(count), std::memory_order_relaxed);
    }
    std::lock_guard lock(m_mutex);
    if (--m_working == 0) QMetaObject::invokeMethod(this, &HashRun::workersEnded, Qt::QueuedConnection);
}

void HashRun::deliverProgress() {
    const qint64 done = m_done.load(std::memory_order_relaxed);
    if (done == m_delivered) return;
    m_delivered = done;
    m_progress(done, m_total);
}

void HashRun::workersEnded() {
    m_tick.stop();
    if (m_progress && m_total > 0 && m_delivered != m_total) {
        m_delivered = m_total;
        m_progress(m_total, m_total);
    }
    m_finished = true;
    emit finished();
}

} // namespace scan
