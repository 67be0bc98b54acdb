#include "scan/hash_run.h"

#include "scan/file_hasher.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"

#include <QMetaObject>
#include <QThreadPool>

namespace scan {

HashRun::HashRun(QThreadPool& pool, int workers, ScanProgress progress)
    : m_working(workers)
    , m_progress(std::move(progress)) {
    m_tick.setInterval(progressIntervalMs);
    connect(&m_tick, &QTimer::timeout, this, &HashRun::deliverProgress);
    for (int w = 0; w < workers; ++w)
        pool.start([this] { work(); });
}

void HashRun::add(QByteArray path) {
    {
        std::lock_guard lock(m_mutex);
        m_files.push_back(HashedFile{std::move(path)});
    }
    m_wake.notify_one();
}

void HashRun::close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_total = qint64(m_files.size());
    }
    m_wake.notify_all();
    if (m_total > 0 && m_progress) m_tick.start();
}

void HashRun::work() {
    for (;;) {
        HashedFile* file = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_next < m_files.size() || m_closed; });
            if (m_next >= m_files.size()) break;
            file = &m_files[m_next++];
        }
        const char* error = "";
        file->hashed = sha256NativeFile(file->path, file->digest, &error);
        if (!file->hashed) qCInfo(lcScan) << "not hashed:" << displayPath(file->path) << error;
        m_done.fetch_add(1, std::memory_order_relaxed);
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
