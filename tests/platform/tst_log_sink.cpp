// The process's log: the journal's stream is recognised, each message keeps its level there, the
// last lines of a run are kept, and what leaves for support is redacted.
#include "platform/log.h"
#include "platform/log_sink.h"
#include "platform/redaction.h"
#include "settings/diagnostics_report.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcSinkTest, "pelmora.sinktest")

constexpr auto childArgument = "--log-as-child";

// The child: installs the sink and logs a warning of two lines and an info.
int logAsChild(int argc, char** argv) {
    LogSink::install();
    QCoreApplication app(argc, argv);
    qCWarning(lcSinkTest).noquote() << "first line\nsecond line";
    qCInfo(lcSinkTest) << "done";
    return 0;
}

QByteArray streamOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return {};
    return QByteArray::number(qulonglong(status.st_dev)) + ':' +
           QByteArray::number(qulonglong(status.st_ino));
}

} // namespace

class LogSinkTest : public QObject {
    Q_OBJECT

private slots:
    void recognisesTheJournalsStream_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("journal");
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray own = streamOf(STDERR_FILENO);
        QTest::newRow("its own device and inode") << own << true;
        QTest::newRow("another file") << streamOf(int(file.handle())) << false;
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("no inode") << own.left(own.indexOf(':')) << false;
        QTest::newRow("not numbers") << QByteArray("abc:def") << false;
        QTest::newRow("three parts") << (own + ":1") << false;
    }

    void recognisesTheJournalsStream() {
        QFETCH(QByteArray, variable);
        QFETCH(bool, journal);
        QCOMPARE(LogSink::isJournalStream(STDERR_FILENO, variable), journal);
    }

    void writesForTheJournalOnlyWhenStandardErrorIsIt_data() {
        QTest::addColumn<bool>("journal");
        QTest::newRow("journal") << true;
        QTest::newRow("a plain file") << false;
    }

    void writesForTheJournalOnlyWhenStandardErrorIsIt() {
        QFETCH(bool, journal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("stderr"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("JOURNAL_STREAM"));
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pelmora.*=true"));
        if (journal)
            environment.insert(QStringLiteral("JOURNAL_STREAM"), QString::fromLatin1(streamOf(out.handle())));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setStandardErrorFile(path);
        out.close();
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childArgument)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // The journal gets each line with the message's level; elsewhere Qt's own format stays.
        const QByteArray expected = journal ? QByteArray("<4>pelmora.sinktest: first line\n"
                                                         "<4>pelmora.sinktest: second line\n"
                                                         "<6>pelmora.sinktest: done\n")
                                            : QByteArray("pelmora.sinktest: first line\nsecond line\n"
                                                         "pelmora.sinktest: done\n");
        QCOMPARE(text, expected);
    }

    void keepsTheLastLinesOfTheRun() {
        LogSink::install();
        LogSink::install();
        const qsizetype logged = LogSink::keptLines + 50;
        for (qsizetype i = 0; i < logged; ++i)
            qCInfo(lcSinkTest, "line %lld", (long long)i);
        const QStringList kept = LogSink::recentLines();
        QCOMPARE(kept.size(), LogSink::keptLines);
        QVERIFY2(kept.constFirst().endsWith(QStringLiteral(" info pelmora.sinktest: line 50")),
                 qPrintable(kept.constFirst()));
        QVERIFY(kept.constLast().endsWith(QStringLiteral(": line %1").arg(logged - 1)));
        QCOMPARE(LogSink::keptLine(QDateTime(QDate(2027, 1, 2), QTime(19, 0, 0, 123), Qt::UTC), QtWarningMsg,
                                   "pelmora.vpn", QStringLiteral("no handshake")),
                 QStringLiteral("2027-01-02T19:00:00.123Z warning pelmora.vpn: no handshake"));
    }

    void redactsSecretsAndPeople_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const Sensitive password(QStringLiteral("hunter2-correct-horse"));
        QTest::newRow("a Sensitive value revealed by mistake")
            << QStringLiteral("sign-in with hunter2-correct-horse failed")
            << QStringLiteral("sign-in with <redacted> failed");
        QTest::newRow("a token") << QStringLiteral(
                                        "refresh eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl done")
                                 << QStringLiteral("refresh <redacted> done");
        QTest::newRow("a bearer credential") << QStringLiteral("Authorization: Bearer abc.DEF_123-x")
                                             << QStringLiteral("Authorization: Bearer <redacted>");
        QTest::newRow("key lines of a configuration")
            << QStringLiteral("PrivateKey = yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=\n"
                              "PublicKey = xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=\n"
                              "PresharedKey=FpCyhws9cxwWoV4xELtfJvjJN+zQVRPISllRWgeopVE=")
            << QStringLiteral("PrivateKey = <redacted>\n"
                              "PublicKey = xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=\n"
                              "PresharedKey=<redacted>");
        QTest::newRow("an e-mail address") << QStringLiteral("monitoring anna.berg+dwm@example.co.uk now")
                                           << QStringLiteral("monitoring <redacted> now");
        QTest::newRow("nothing secret") << QStringLiteral("stage connected after 2.1 s (GB)")
                                        << QStringLiteral("stage connected after 2.1 s (GB)");
        // Too short to be told from ordinary words.
        const Sensitive pin(QStringLiteral("on"));
        QTest::newRow("a short value stays")
            << QStringLiteral("kill switch on") << QStringLiteral("kill switch on");
    }

    void redactsSecretsAndPeople() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Redaction::scrub(text), expected);
    }

    void diagnosticsCarryTheRunWithoutItsSecrets() {
        const Sensitive key(QStringLiteral("wg-private-0123456789"));
        DiagnosticsReport::Facts facts;
        facts.version = QStringLiteral("Pelmora VPN 1.0.0 (1)");
        facts.system = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        facts.desktop = QStringLiteral("GNOME (wayland session)");
        facts.run = {{QStringLiteral("Tunnel"), QStringLiteral("linux")}};
        facts.log = {
            QStringLiteral("2027-01-02T19:00:00.000Z info pelmora.vpn: up with wg-private-0123456789"),
            QStringLiteral("2027-01-02T19:00:01.000Z info pelmora.account: signed in as a@b.de")};
        QCOMPARE(DiagnosticsReport::compose(facts),
                 QStringLiteral("Pelmora VPN 1.0.0 (1)\n"
                                "System: Debian GNU/Linux 12 (bookworm)\n"
                                "Desktop: GNOME (wayland session)\n"
                                "Tunnel: linux\n"
                                "\n"
                                "Log of this run (last 200 lines):\n"
                                "2027-01-02T19:00:00.000Z info pelmora.vpn: up with <redacted>\n"
                                "2027-01-02T19:00:01.000Z info pelmora.account: signed in as <redacted>\n"));
        facts.run.clear();
        QVERIFY(DiagnosticsReport::compose(facts).contains(QStringLiteral("\nTunnel: not started yet\n")));
    }
};

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], childArgument) == 0) return logAsChild(argc, argv);
    QCoreApplication app(argc, argv);
    LogSinkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_log_sink.moc"
