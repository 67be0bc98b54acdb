// The desktop's share source: what `--scan`, `--scan-text` and "Open with" ask for, its hand-off
// to the running instance, and the real program opening the scanner and running the check.
#include "build_config.h"
#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "scan/shared_scan.h"
#include "share_source.h"
#include "single_instance.h"
#include "support/devserver_fixture.h"
#include "support/isolated_environment.h"
#include "support/wait_task.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

// Lets the type travel inside a QVariant, which test data columns and QFETCH rely on.
Q_DECLARE_METATYPE(LaunchRequest)

namespace {

constexpr int processTimeoutMs = 30000;
const QString scanLink = QStringLiteral("dovuvevude://scan");

// Builds the request expected for an item: the scan link plus a map with its type and value. There
// is no nativePath entry, so rows that use this unchanged also check that none is added.
LaunchRequest shared(const char* type, const QString& value) {
    return {scanLink,
            SharedItem{{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("value"), value}}};
}

// The industry's standard test text, which antivirus engines report by agreement though it does
// nothing harmful. The doubled backslash is a single byte in the result.
QByteArray eicar() {
    return QByteArrayLiteral("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");
}

// Blocks for at most two timeouts, one after the request to end and one after the kill, and
// returns at once if the program has already ended.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(processTimeoutMs)) process.kill();
    process.waitForFinished(processTimeoutMs);
}

} // namespace

// The first tests call the parsing, encoding and delivery functions directly; the last one starts
// the real programs and follows the same path from the command line to a finished check.
class TestShareSource : public QObject {
    Q_OBJECT

private slots:
    void launchRequests_data() {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<LaunchRequest>("expected");
        QTest::addColumn<QByteArray>("path"); // a file's bytes as the scanner gets them
        QTest::newRow("message") << QByteArrayList{"--scan-text", "Pay now\nor else"}
                                 << shared("message", "Pay now\nor else") << QByteArray();
        QTest::newRow("message, joined")
            << QByteArrayList{"--scan-text=hi"} << shared("message", "hi") << QByteArray();
        QTest::newRow("web link") << QByteArrayList{"--scan", "https://evil.example/a?b=1"}
                                  << shared("link", "https://evil.example/a?b=1") << QByteArray();
        // The path is joined to the working folder /srv/here that launchRequests() passes in, and
        // "sub/.." cancels out.
        QTest::newRow("relative file")
            << QByteArrayList{"--scan", "sub/../setup.exe"} << shared("file", "/srv/here/setup.exe")
            << QByteArray("/srv/here/setup.exe");
        QTest::newRow("absolute file") << QByteArrayList{"--scan=/tmp/a b.pdf"}
                                       << shared("file", "/tmp/a b.pdf") << QByteArray("/tmp/a b.pdf");
        // As a file link its %20 becomes a space, while the plain path above is taken as typed.
        QTest::newRow("file link") << QByteArrayList{"--scan", "file:///tmp/a%20b.pdf"}
                                   << shared("file", "/tmp/a b.pdf") << QByteArray("/tmp/a b.pdf");
        // Bytes that are not UTF-8 travel beside the text, which shows them as \xHH.
        const QByteArray latin1Path("/srv/here/invoice\xe9.com");
        LaunchRequest latin1 = shared("file", "/srv/here/invoice\\xE9.com");
        // Base64 carries the byte E9 through a text-only message; the readable value can't be
        // turned back into the file name with certainty.
        latin1.shared->insert(QStringLiteral("nativePath"), QString::fromLatin1(latin1Path.toBase64()));
        QTest::newRow("Latin-1 file") << QByteArrayList{"--scan", "invoice\xe9.com"} << latin1 << latin1Path;
        // %E9 must decode to the single byte E9 and give the same request as the plain path, not a
        // replacement character.
        QTest::newRow("Latin-1 file link")
            << QByteArrayList{"--scan", "file:///srv/here/invoice%E9.com"} << latin1 << latin1Path;
        // A file link without an option, as a file manager passes it, counts as a file to scan.
        QTest::newRow("open with") << QByteArrayList{"file:///tmp/x.apk"} << shared("file", "/tmp/x.apk")
                                   << QByteArray("/tmp/x.apk");
        // The request has a link but no item, which differs from a request with an empty item.
        QTest::newRow("scan link alone")
            << QByteArrayList{"dovuvevude://scan"} << LaunchRequest{scanLink, {}} << QByteArray();
        QTest::newRow("nothing") << QByteArrayList{} << LaunchRequest{} << QByteArray();
        // A trailing option is ignored and gives the same empty request as no arguments.
        QTest::newRow("option without a value")
            << QByteArrayList{"--scan"} << LaunchRequest{} << QByteArray();
    }

    void launchRequests() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(LaunchRequest, expected);
        QFETCH(QByteArray, path);
        const LaunchRequest request = launchRequest(arguments, "/srv/here");
        // Link and item are compared separately so that a failure names the part that differs.
        QCOMPARE(request.link, expected.link);
        QCOMPARE(request.shared, expected.shared);
        // What a later launch sends reads back as the same request, a file with its bytes.
        const LaunchRequest received = decodeLaunch(encodeLaunch(request));
        QCOMPARE(received, request);
        // Only rows with a path reach this, and they all carry an item, so the optional can be
        // dereferenced.
        if (!path.isEmpty()) QCOMPARE(sharedFilePath(*received.shared), path);
    }

    void plainLinkLineIsALink() {
        // A bare link with no encoding around it is accepted, and an empty line gives the default
        // request.
        QCOMPARE(decodeLaunch(scanLink), (LaunchRequest{scanLink, {}}));
        QCOMPARE(decodeLaunch(QString()), LaunchRequest{});
    }

    void deliveryLeavesTheItemThenTheLink() {
        QSignalSpy links(&DeepLinks::instance(), &DeepLinks::linkReceived);
        const LaunchRequest request = shared("message", "hello");
        // Filled at the moment the link arrives. If the link were sent before the item was stored,
        // take() would find nothing then and the last comparison would fail.
        std::optional<SharedItem> pendingAtLink;
        // Destroyed before the variable above it, which ends the connection while the lambda's
        // reference is still valid.
        QObject context;
        connect(&DeepLinks::instance(), &DeepLinks::linkReceived, &context,
                [&] { pendingAtLink = test_support::waitTask(SharedScan::instance().take()); });
        deliverLaunch(request);
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.at(0).at(0).toUrl(), QUrl(scanLink));
        QCOMPARE(pendingAtLink, request.shared);
    }

    // The real program: a second launch with --scan-text or --scan hands its item to the running
    // one, which opens the scanner and runs the check without a tap.
    void laterLaunchRunsTheCheck() {
        // The folder and the server are declared before the processes, so on an early return they
        // outlive the programs that use them.
        QTemporaryDir root;
        DevServerFixture server;
        QProcessEnvironment environment = test_support::isolatedEnvironment(root.path());
        environment.insert(QStringLiteral("PELMORA_DEV_CONFIG"), server.devConfigPath());
        // A file store lies within the shared environment, so the app finds the session that the
        // command line login leaves there.
        environment.insert(QStringLiteral("PELMORA_SESSION_STORE"), QStringLiteral("file"));
        // The test follows the checks through this log category, so its info lines have to be
        // switched on.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pelmora.scan.info=true"));
        // Every program started here gets the same environment, which makes the later launches
        // find the running one and share its session.
        const auto program = [&](const char* path, const QStringList& arguments) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::SeparateChannels);
            process->start(QLatin1String(path), arguments);
            return process;
        };

        // Signed in as the app will find it, through the CLI that shares its session store.
        const auto login = program(PELMORA_BINARY_DIR "/cli/pelmora-cli", {"login", server.demoEmail()});
        // The password goes through standard input, and closing the channel tells the program that
        // no more will come.
        login->write(server.demoPassword().toUtf8() + '\n');
        login->closeWriteChannel();
        QVERIFY2(login->waitForFinished(processTimeoutMs) && login->exitCode() == 0,
                 login->readAllStandardError().constData());

        const QString socket = root.filePath(QStringLiteral("run/")) +
                               QLatin1String(AppIdentity::identifier) + QLatin1Char('/') +
                               QLatin1String(SingleInstance::socketFileName);
        const auto running = program(PELMORA_BINARY_DIR "/shell/pelmora-vpn", {});
        // The socket shows that the app can take over launches; started earlier, the next launch
        // could become the running instance itself.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(socket) || running->state() == QProcess::NotRunning,
                                  "the app neither started nor ended", processTimeoutMs);
        QVERIFY2(running->state() == QProcess::Running, running->readAllStandardError().constData());
        QByteArray log;
        // Output can arrive in pieces, so each read is added to the log and the whole log is
        // searched again. Reading in steps of 200 ms lets the loop notice the deadline or the end
        // of the app, and a line that was read earlier is found at once.
        const auto waitForLog = [&](const QByteArray& line) {
            QDeadlineTimer deadline(processTimeoutMs);
            while (!log.contains(line) && !deadline.hasExpired() && running->state() == QProcess::Running) {
                running->waitForReadyRead(200);
                log += running->readAllStandardError();
            }
            return log.contains(line);
        };

        const auto message = program(PELMORA_BINARY_DIR "/shell/pelmora-vpn",
                                     {"--scan-text", "final notice: pay the customs fee by bitcoin"});
        // The exit code only shows that the item was handed over; the verdict comes from the
        // running app's log.
        QVERIFY2(message->waitForFinished(processTimeoutMs) && message->exitCode() == 0,
                 message->readAllStandardError().constData());
        QVERIFY2(waitForLog("check finished: malicious Looks like a scam"), log.constData());

        const QString file = root.filePath(QStringLiteral("eicar.com"));
        QFile sample(file);
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write(eicar());
        // Closing writes the buffered bytes out before another process reads the file.
        sample.close();
        const auto fileLaunch = program(PELMORA_BINARY_DIR "/shell/pelmora-vpn", {"--scan", file});
        QVERIFY2(fileLaunch->waitForFinished(processTimeoutMs) && fileLaunch->exitCode() == 0,
                 fileLaunch->readAllStandardError().constData());
        QVERIFY2(waitForLog("check finished: malicious Malware detected"), log.constData());

        // A Latin-1 name ("é" as the byte E9): its bytes reach the program through a shell, since
        // QProcess passes text only, and must reach the check unchanged.
        const QByteArray latin1 = QFile::encodeName(root.path()) + "/invoice\xe9.com";
        // The POSIX call takes the name as raw bytes, where QFile would start from text.
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, eicar().constData(), size_t(eicar().size())), ssize_t(eicar().size()));
        ::close(fd);
        // The line awaited next is the same as for the previous file, so the old one has to go or
        // the wait would succeed without a new check.
        log.clear();
        QProcess latin1Launch;
        latin1Launch.setProcessEnvironment(environment);
        // In the script $0 is the program and $1 the root folder. printf turns octal 351 into the
        // byte E9, as 3 * 64 + 5 * 8 + 1 = 233. Through exec the program replaces the shell, so
        // the exit code read below is the program's own.
        latin1Launch.start(QStringLiteral("/bin/sh"),
                           {"-c", R"sh(exec "$0" --scan "$1/$(printf 'invoice\351.com')")sh",
                            PELMORA_BINARY_DIR "/shell/pelmora-vpn", root.path()});
        QVERIFY2(latin1Launch.waitForFinished(processTimeoutMs) && latin1Launch.exitCode() == 0,
                 latin1Launch.readAllStandardError().constData());
        QVERIFY2(waitForLog("check finished: malicious Malware detected"), log.constData());
        QCOMPARE(::unlink(latin1.constData()), 0); // QTemporaryDir removes by text names only
        stop(*running);
    }
};

std::unique_ptr<QObject> makeShareSourceTest() {
    return std::make_unique<TestShareSource>();
}

#include "tst_share_source.moc"
