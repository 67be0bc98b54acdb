#include "hex_digest.h"
#include "scan/device_scan_service.h"
#include "scan/growing_table.h"
#include "scan/hash_run.h"
#include "scan/hash_run_scope.h"
#include "scan_test_util.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

using State = scan::HashedFile::State;

// A file that starts with its own number, so that no two share a digest, sparse beyond that.
void putSized(const QString& path, int number, qint64 size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray head = QByteArray::number(number) + '\n';
    if (size > 0) QCOMPARE(file.write(head.left(size)), std::min<qint64>(head.size(), size));
    QVERIFY(file.resize(size));
}

QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace

class TestHashRun : public QObject {
    Q_OBJECT
private slots:
    // Entries stay where they were put across the segments' edges (1024, 3072, 7168, …).
    void growingTableKeepsEntries() {
        scan::GrowingTable<std::size_t> table;
        constexpr std::size_t count = 20000;
        for (std::size_t i = 0; i < count; ++i)
            table.put(i, i * 7 + 1);
        for (std::size_t i = 0; i < count; ++i) {
            if (table.at(i) != i * 7 + 1) QFAIL(qPrintable(QStringLiteral("entry %1 moved").arg(i)));
        }
    }

    // Workers hash the waiting files largest first once their sizes are known, and still each
    // digest lands in the slot of the file it was added as. Rows put the big files where a
    // listing-order hand-out reaches them last, first, or spread among small ones.
    void digestsInTheirSlots_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("progress");
        for (const bool progress : {false, true}) {
            const char* with = progress ? ", with progress" : "";
            QTest::addRow("big files last%s", with) << "rising" << progress;
            QTest::addRow("big files first%s", with) << "falling" << progress;
            QTest::addRow("big files spread%s", with) << "spread" << progress;
        }
    }
    void digestsInTheirSlots() {
        QFETCH(QString, layout);
        QFETCH(bool, progress);
        QTemporaryDir dir;
        constexpr int files = 96;
        QList<QString> paths;
        QList<State> expected;
        for (int i = 0; i < files; ++i) {
            const int rank = layout == "rising" ? i : layout == "falling" ? files - 1 - i : (i * 37) % files;
            // Up to 3 MiB, with every eighth file far smaller than its neighbours.
            const qint64 size = rank % 8 == 0 ? 1 + rank : (qint64(rank) << 15) + rank;
            paths.append(dir.filePath(QStringLiteral("f%1.bin").arg(i)));
            putSized(paths.last(), i, size);
            expected.append(State::hashed);
        }
        // Among them, files the size rule leaves out.
        const auto insert = [&](int at, const QString& name, qint64 size, State state) {
            paths.insert(at, dir.filePath(name));
            putSized(paths[at], 1000 + at, size);
            expected.insert(at, state);
        };
        insert(3, "empty.bin", 0, State::outsideSize);
        insert(50, "over.bin", DeviceScanService::sizeLimit + 1, State::outsideSize);

        QThreadPool pool;
        const int workers = DeviceScanService::hashWorkers();
        pool.setMaxThreadCount(workers);
        QList<std::pair<qint64, qint64>> delivered;
        ScanProgress onProgress;
        if (progress) onProgress = [&](qint64 done, qint64 total) { delivered.append({done, total}); };
        scan::HashRun run(pool, workers, onProgress, nullptr);
        QSignalSpy finished(&run, &scan::HashRun::finished);
        for (const QString& path : paths)
            run.add(QFile::encodeName(path), true);
        run.close();
        QVERIFY(run.isFinished() || finished.wait(60000));

        QCOMPARE(qsizetype(run.files().size()), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const scan::HashedFile& file = run.files()[std::size_t(i)];
            QCOMPARE(file.path, QFile::encodeName(paths[i]));
            QCOMPARE(int(file.state), int(expected[i]));
            if (file.hashed())
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(file.digest.data()),
                                    qsizetype(file.digest.size())),
                         digestOf(paths[i]));
        }
        if (progress) {
            QVERIFY(!delivered.isEmpty());
            QCOMPARE(delivered.last(), std::make_pair(qint64(files), qint64(files)));
        }
    }

    // The scope keeps its run until the workers are done however it is left: finished, or left
    // with the run still open (a walk that failed) or closed but still hashing. Left early, the run
    // outlives the scope and goes once it has finished.
    void scopeKeepsTheRunUntilFinished_data() {
        QTest::addColumn<QString>("exit");
        QTest::addRow("finished") << "finish";
        QTest::addRow("left open") << "open";
        QTest::addRow("left while hashing") << "hashing";
    }
    void scopeKeepsTheRunUntilFinished() {
        QFETCH(QString, exit);
        QTemporaryDir dir;
        QList<QByteArray> paths;
        for (int i = 0; i < 64; ++i) {
            const QString path = dir.filePath(QStringLiteral("f%1.bin").arg(i));
            putSized(path, i, 1 << 20);
            paths.append(QFile::encodeName(path));
        }
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        QPointer<scan::HashRun> run;
        {
            scan::HashRunScope scope(std::make_unique<scan::HashRun>(pool, 2, ScanProgress{}, nullptr));
            run = scope.get();
            for (const QByteArray& path : paths)
                scope.get()->add(path, true);
            if (exit == "finish") {
                QCoro::waitFor(scope.finish());
                QVERIFY(run->isFinished());
            } else if (exit == "hashing") {
                scope.get()->close();
            }
        }
        if (exit == "finish") {
            QVERIFY(!run);
            return;
        }
        QVERIFY(run);
        QTRY_VERIFY_WITH_TIMEOUT(!run, 60000);
        QCOMPARE(pool.activeThreadCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHashRun)
#include "tst_hash_run.moc"
