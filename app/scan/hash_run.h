#pragma once
// One device scan's hashing: W workers take files as the walk hands them over, so hashing starts
// with the first file found. Lives on the UI thread, which it tells of progress at most about 30
// times a second once the total is known, and once more with (total, total) at the end.
#include "scan/device_scan_types.h"
#include "scan/hex_digest.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class QThreadPool;

namespace scan {

struct HashedFile {
    QByteArray path;
    Digest digest{};
    bool hashed = false;
};

class HashRun : public QObject {
    Q_OBJECT
public:
    // Starts the workers on pool; they wait for files until close(). followLinks false: a file
    // that became a symbolic link after it was listed is not opened through it.
    HashRun(QThreadPool& pool, int workers, ScanProgress progress, bool followLinks);
    // Must not be destroyed before finished().
    ~HashRun() override = default;

    // From one producer thread at a time, before close(). Files are handed to the workers in
    // small batches, so that the walk and the workers rarely meet at the lock.
    void add(QByteArray path);
    // On the UI thread: no more files come; progress deliveries start.
    void close();
    bool isFinished() const { return m_finished; }
    // In the order added; complete once finished.
    const std::deque<HashedFile>& files() const { return m_files; }

    static constexpr int progressIntervalMs = 33;

signals:
    void finished();

private:
    void flush();
    void work();
    void workersEnded();
    void deliverProgress();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<HashedFile> m_files; // grows at the end only: workers keep references into it
    const std::size_t m_workers;
    const bool m_followLinks;
    std::size_t m_next = 0;
    bool m_closed = false;
    int m_working = 0;
    std::atomic<qint64> m_done{0};
    std::vector<QByteArray> m_pending; // the producer's, until flushed

    ScanProgress m_progress;
    QTimer m_tick;
    qint64 m_total = 0;
    qint64 m_delivered = 0;
    bool m_finished = false;
};

} // namespace scan
