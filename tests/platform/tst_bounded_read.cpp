// Reading local input to a limit: a pipe fed from another thread (the reader never sees the
// size), and files by name. Sizes sit on and around the read's block size.
#include "platform/bounded_read.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Taken from the reader, so the sizes in the tables below keep falling on and around its block
// boundary if the block size changes.
constexpr qint64 block = BoundedRead::blockSize;

// The letters a to w repeat every 23 bytes, so byte 23 is 'a' again. A piece put in the wrong
// place shows up as a mismatch unless it moved by a multiple of 23. The buffer starts
// uninitialized, and the loop must fill all of it.
QByteArray pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

// The bytes that came, or the failure's error.
struct Outcome {
    QByteArray bytes;
    QString error;
};

// Writing and reading need two threads: a pipe holds a limited amount, so a single thread would
// block writing a large input before it began to read.
Outcome readPipe(const QByteArray& input, qint64 limit) {
    int ends[2];
    if (::pipe(ends) != 0) return {{}, QStringLiteral("no pipe")};
    std::thread writer([&] {
        // One write may take only part of what is left, so the offset moves by the count returned.
        // Empty input skips the loop, and the close that follows gives the reader its end of input
        // at once.
        for (qsizetype at = 0; at < input.size();) {
            const ssize_t n = ::write(ends[1], input.constData() + at, size_t(input.size() - at));
            if (n <= 0) break; // the reader stopped early
            at += n;
        }
        ::close(ends[1]);
    });
    Outcome out;
    try {
        out.bytes = BoundedRead(limit).all(ends[0]);
    } catch (const InputRefused& refused) {
        out.error = refused.error();
    }
    ::close(ends[0]); // a writer still blocked sees the pipe closed
    // Joining has to follow the close of the read end. After a refusal the writer may be stuck on
    // a full pipe, and only that close makes its write fail and the loop end. The lambda also
    // holds references to locals here, so it must finish before the return.
    writer.join();
    return out;
}

} // namespace

class TestBoundedRead : public QObject {
    Q_OBJECT

private slots:
    // By default SIGPIPE would kill the test process when the reader closes early. Ignored, it
    // lets write return -1, which ends the writer's loop.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }

    void pipe_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty, limit 0") << qint64(0) << qint64(0) << true;
        QTest::newRow("one byte, limit 0") << qint64(1) << qint64(0) << false;
        QTest::newRow("at a limit inside a block") << qint64(1000) << qint64(1000) << true;
        QTest::newRow("over a limit inside a block") << qint64(1001) << qint64(1000) << false;
        QTest::newRow("at a limit of one block") << block << block << true;
        QTest::newRow("over a limit of one block") << block + 1 << block << false;
        QTest::newRow("at a limit of blocks and a bit") << 3 * block + 7 << 3 * block + 7 << true;
        QTest::newRow("over it") << 3 * block + 8 << 3 * block + 7 << false;
        // Some 37 blocks lie beyond the limit, so the reader can refuse while the writer still has
        // bytes to send.
        QTest::newRow("far over it") << 40 * block << 3 * block + 7 << false;
    }
    void pipe() {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        QFETCH(bool, taken);
        const QByteArray input = pattern(size);
        const Outcome out = readPipe(input, limit);
        if (taken) {
            QCOMPARE(out.error, QString());
            QCOMPARE(out.bytes, input);
        } else {
            // A refusal throws before the bytes are assigned, so only the error is compared.
            QCOMPARE(out.error, QStringLiteral("input too large"));
        }
    }

    void file_data() {
        QTest::addColumn<QString>("kind"); // "file", "folder", "device", "fifo"
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error"); // empty: read whole
        // Must stay equal to the limit that file() builds its reader with, or the first two rows
        // no longer sit on the boundary.
        const qint64 limit = 2 * block + 5;
        QTest::newRow("at the limit") << "file" << limit << "";
        QTest::newRow("over the limit") << "file" << limit + 1 << "input too large";
        QTest::newRow("empty") << "file" << qint64(0) << "";
        QTest::newRow("folder") << "folder" << qint64(0) << "not a regular file";
        QTest::newRow("/dev/zero") << "device" << qint64(0) << "not a regular file";
        QTest::newRow("fifo") << "fifo" << qint64(0) << "not a regular file";
    }
    void file() {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QByteArray path = QFile::encodeName(dir.filePath("input"));
        const QByteArray bytes = pattern(size);
        if (kind == u"file") {
            QFile file(dir.filePath("input"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile leaves scope at the end of this branch, which flushes and closes it before
            // the path is read.
            QCOMPARE(file.write(bytes), size);
        } else if (kind == u"folder") {
            path = QFile::encodeName(dir.path());
        } else if (kind == u"device") {
            path = "/dev/zero";
        } else {
            // Nobody opens the other end, and a plain blocking open for reading would wait for a
            // writer, so this row ends only if the reader does not wait.
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        }
        try {
            const QByteArray read = BoundedRead(2 * block + 5).file(path);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            QVERIFY2(error.isEmpty(), "read, not refused");
            QCOMPARE(read, bytes);
        } catch (const InputRefused& refused) {
            QCOMPARE(refused.error(), error);
        }
    }

    void missingFileCannotBeOpened() {
        QVERIFY_THROWS_EXCEPTION(std::system_error, BoundedRead(10).file("/nonexistent/pelmora/input"));
    }
};

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "tst_bounded_read.moc"
