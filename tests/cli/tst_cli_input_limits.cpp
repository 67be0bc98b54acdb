// Local input is read in bounded blocks: standard input of message and password-check, login's
// lines, and the file or standard input of filter build. Each case runs under a hard address-space limit, so
// that a reader that takes everything fails here instead of filling the machine's memory.
#include "cli_runner.h"
#include "support/devserver_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 messageLimit = 16 * MiB;
constexpr qint64 passwordLimit = 4 * 1024;
constexpr qint64 lineLimit = 4 * 1024;
constexpr qint64 filterLimit = 512 * MiB;

const QByteArray digest =
    QByteArrayLiteral("275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f");

// Where the standard input comes from.
enum class Source { Pipe, DevZero };

// A file of exactly size bytes that reads as one comment line, a newline and one digest: sparse,
// so it costs no disk, and one member when read to its end.
void writeSparseFilterInput(const QString& path, qint64 size) {
    const QByteArray tail = "\n" + digest + "\n";
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "#", 1), ssize_t(1));
    QCOMPARE(::pwrite(fd, tail.constData(), size_t(tail.size()), off_t(size - tail.size())),
             ssize_t(tail.size()));
    ::close(fd);
    QCOMPARE(QFileInfo(path).size(), size);
}

} // namespace

Q_DECLARE_METATYPE(Source)

class TestCliInputLimits : public QObject {
    Q_OBJECT

    // The command under prlimit; its standard input is input (Pipe) or /dev/zero.
    CliRun runLimited(const QStringList& args, qint64 addressSpace, Source source, const QByteArray& input) {
        CliRunner cli(m_fixture->devConfigPath());
        QProcess process;
        process.setProcessEnvironment(cli.environment());
        if (source == Source::DevZero) process.setStandardInputFile(QStringLiteral("/dev/zero"));
        process.start(m_prlimit,
                      QStringList{QStringLiteral("--as=%1").arg(addressSpace), "--", CliRunner::program()} +
                          args);
        process.waitForStarted(5000);
        if (source == Source::Pipe) {
            process.write(input);
            process.closeWriteChannel();
        }
        return CliRunner::finish(process, 60000);
    }

private slots:
    void initTestCase() {
        m_prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        QVERIFY2(!m_prlimit.isEmpty(), "prlimit (util-linux) is needed");
        QVERIFY2(QFile::exists(CliRunner::program()), "pelmora-cli is not built");
        m_fixture = std::make_unique<DevServerFixture>(DevServerFixture::Options{{}, 3600, 60, false});
    }
    void cleanupTestCase() { m_fixture.reset(); }

    // At the limit the input is taken (and the command goes on to its own answer); one byte over,
    // or an endless stream, is refused as too large.
    void standardInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Source>("source");
        QTest::addColumn<QByteArray>("input");     // for a pipe
        QTest::addColumn<QJsonObject>("expected"); // the --json object printed
        const QJsonObject tooLarge{{"error", "input too large"}, {"status", QJsonValue()}};
        const QStringList message{"--json", "message", "--offline", "-"};
        QTest::newRow("message at the limit") << message << Source::Pipe << QByteArray(messageLimit, 'a')
                                              << QJsonObject{{"verdict", "clean"},
                                                             {"score", 0},
                                                             {"reasons", QJsonArray()},
                                                             {"urls", QJsonArray()},
                                                             {"urlResults", QJsonArray()}};
        QTest::newRow("message over the limit")
            << message << Source::Pipe << QByteArray(messageLimit + 1, 'a') << tooLarge;
        QTest::newRow("message from /dev/zero") << message << Source::DevZero << QByteArray() << tooLarge;
        const QStringList password{"--json", "password-check"};
        // Taken, then refused for want of a session: the read ended and the command went on.
        QTest::newRow("password at the limit") << password << Source::Pipe << QByteArray(passwordLimit, 'a')
                                               << QJsonObject{{"error", "no_session"}, {"status", 401}};
        QTest::newRow("password over the limit")
            << password << Source::Pipe << QByteArray(passwordLimit + 1, 'a') << tooLarge;
        QTest::newRow("password from /dev/zero") << password << Source::DevZero << QByteArray() << tooLarge;
        // A line (a password, a code) of login: the server's refusal at the limit, past it none asked.
        const QStringList login{"--json", "login", "demo@pelmora.test"};
        QTest::newRow("login line at the limit")
            << login << Source::Pipe << QByteArray(lineLimit, 'a') + '\n'
            << QJsonObject{{"error", "Invalid login credentials"}, {"status", 400}};
        QTest::newRow("login line over the limit")
            << login << Source::Pipe << QByteArray(lineLimit + 1, 'a') + '\n'
            << tooLarge;
        QTest::newRow("login line from /dev/zero") << login << Source::DevZero << QByteArray() << tooLarge;
        QTest::newRow("filter digests from /dev/zero")
            << QStringList{"--json",     "filter", "build", "--hash-count", "3",  "--bits", "1024",
                           "--built-at", "1",      "-",     "-o",           "OUT"}
            << Source::DevZero << QByteArray() << tooLarge;
    }
    void standardInput() {
        QFETCH(QStringList, args);
        QFETCH(Source, source);
        QFETCH(QByteArray, input);
        QFETCH(QJsonObject, expected);
        QTemporaryDir out;
        args.replaceInStrings(QStringLiteral("OUT"), out.filePath("filter.plmb"));
        // A few times the largest limit: a reader that never stops runs into it at once.
        const CliRun run = runLimited(args, 2048 * MiB, source, input);
        QCOMPARE(run.json(), expected);
        QCOMPARE(run.exitCode, expected.contains("error") ? 1 : 0);
        if (expected == QJsonObject{{"error", "input too large"}, {"status", QJsonValue()}})
            QVERIFY2(run.err.contains("input too large"), run.err.constData());
    }

    // A file given to filter build: a regular file of at most 512 MiB. Sizes are sparse files.
    void filterBuildFile_data() {
        QTest::addColumn<QString>("kind"); // "sparse", "device", "fifo"
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("at the limit")
            << "sparse" << filterLimit
            << QJsonObject{{"hashCount", 3}, {"bitCount", 1024}, {"builtAt", 1}, {"members", 1}};
        QTest::newRow("over the limit")
            << "sparse" << filterLimit + 1
            << QJsonObject{{"error", "input too large"}, {"status", QJsonValue()}};
        QTest::newRow("/dev/zero") << "device" << qint64(0)
                                   << QJsonObject{{"error", "not a regular file"}, {"status", QJsonValue()}};
        QTest::newRow("fifo") << "fifo" << qint64(0)
                              << QJsonObject{{"error", "not a regular file"}, {"status", QJsonValue()}};
    }
    void filterBuildFile() {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QJsonObject, expected);
        QTemporaryDir dir;
        QString input = QStringLiteral("/dev/zero");
        if (kind == u"sparse") {
            input = dir.filePath("digests.txt");
            writeSparseFilterInput(input, size);
        } else if (kind == u"fifo") {
            input = dir.filePath("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
        }
        // The file at the limit is held once, and its one long line once more.
        const CliRun run = runLimited({"--json", "filter", "build", "--hash-count", "3", "--bits", "1024",
                                       "--built-at", "1", input, "-o", dir.filePath("filter.plmb")},
                                      3072 * MiB, Source::Pipe, {});
        QCOMPARE(run.json(), expected);
        QCOMPARE(run.exitCode, expected.contains("error") ? 1 : 0);
    }

private:
    QString m_prlimit;
    std::unique_ptr<DevServerFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestCliInputLimits)
#include "tst_cli_input_limits.moc"
