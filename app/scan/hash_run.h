#pragma once
// One device scan's hashing: W workers take files as the walk hands them over, so hashing starts
// with the first file found. A tree's file is sized where a worker opens it, not by the walk.
// Lives on the UI thread, which it tells of progress at most about 30 times a second once the
// total is known, and once more with (total, total) at the end. Workers reach the last files only
// near the end, so once the listing has ended one more thread reads the sizes of the files no
// worker has reached, and the total it gives stands until the workers' own says otherwise.
// Workers take one file at a time, in listing order while the walk lists; once that pass has read
// the sizes, the largest waiting file first, so that no big file is left to end the run alone.
#include "hex_digest.h"
#include "scan/device_scan_types.h"
#include "scan/file_sink.h"
#include "scan/growing_table.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QThreadPool;

namespace scan {

class SystemTree;

struct HashedFile {
    enum class State : unsigned char {
        waiting,
        hashed,
        unreadable,  // checked, but not opened or not read to its end
        outsideSize, // a tree's file that is empty or over the limit: skipped
        notAFile,    // a tree's file that was no longer a regular file: not counted at all
    };
    QByteArray path;
    Digest digest{};
    State state = State::waiting;
    bool sizeTest = false;

    bool hashed() const { return state == State::hashed; }
    // Handed to hashing, whether or not it could be read.
    bool checked() const { return state == State::hashed || state == State::unreadable; }
};

class HashRun : public QObject, public FileSink {
    Q_OBJECT
public:
    // Starts the workers on pool; they wait for files until close(). Files are opened through
    // tree; without one (a folder's tree) by their path, and a file that became a symbolic link
    // after it was listed is not opened through it.
    HashRun(QThreadPool& pool, int workers, ScanProgress progress, std::shared_ptr<const SystemTree> tree);
    // Must not be destroyed before finished(); a HashRunScope keeps it until then.
    ~HashRun() override = default;

    // From one producer thread at a time, before close(). Files are published in small batches,
    // so that the walk seldom takes the lock to wake a worker.
    void add(QByteArray path, bool sizeTest) override;
    // From the producer thread: the files added so far that count (checked) reach count.
    bool holdsAtLeast(qsizetype count) override;
    // On the UI thread: no more files come; progress deliveries start.
    void close();
    bool isClosed();
    bool isFinished() const { return m_finished; }
    // In the order added; complete once finished.
    const std::deque<HashedFile>& files() const { return m_files; }

    static constexpr int progressIntervalMs = 33;

signals:
    void finished();

private:
    void flush();
    HashedFile* take();
    bool waiting() const;
    void work();
    void hash(HashedFile& file);
    void settled(HashedFile::State state);
    void letGo();
    void workersEnded();
    void deliverProgress();
    void sizeAhead();
    void deliver(qint64 done, qint64 total);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Grows at the end only, by the producer (workers keep pointers into it); fixed once closed.
    std::deque<HashedFile> m_files;
    const std::shared_ptr<const SystemTree> m_tree;
    bool m_closed = false;
    int m_working = 0;
    alignas(64) std::atomic<int> m_idle{
        0}; // workers waiting for a file, changed under m_mutex: only they are woken

    // Workers take a file without a lock: the next index in listing order among those published,
    // until the sizing pass hands the rest out largest first (m_next then reads kOrdered).
    static constexpr std::size_t kOrdered = std::size_t(-1);
    GrowingTable<HashedFile*> m_listed;
    alignas(64) std::atomic<std::size_t> m_published{0};
    std::size_t m_listedCount = 0; // the producer's
    alignas(64) std::atomic<std::size_t> m_next{0};

    // The files the sizing pass read, largest first; those below m_orderFrom had been taken in
    // listing order before it was done. Fixed before m_next reads kOrdered.
    struct Sized {
        qint64 size;
        std::uint32_t index;
    };
    std::vector<Sized> m_order;
    std::size_t m_orderFrom = 0;
    std::atomic<std::size_t> m_orderNext{0};
    std::atomic<qint64> m_done{0};
    std::vector<HashedFile> m_pending; // the producer's, until flushed
    qint64 m_added = 0;                // the producer's

    // Files whose type and size are known, and those of them that do not count.
    std::atomic<qint64> m_settled{0};
    std::atomic<qint64> m_notCounted{0};
    std::atomic<bool> m_producerWaits{false};
    std::condition_variable m_settledWake;

    // The sizing pass's count of files that will not count, once it has read them all.
    std::atomic<qint64> m_aheadNotCounted{-1};

    ScanProgress m_progress;
    QTimer m_tick;
    qint64 m_count = 0;                          // files added, once closed
    qint64 m_total = -1;                         // files that count, once known
    qint64 m_doneDelivered = 0;                  // the workers' count at the last delivery
    std::pair<qint64, qint64> m_delivered{0, 0}; // what the last delivery said
    bool m_finished = false;
};

} // namespace scan
