// pelmora-cli's account commands end to end: the built program against a devserver.
#include "cli_runner.h"
#include "support/devserver_fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace {
const QString bob = QStringLiteral("bob@pelmora.test");
const QString bobPassword = QStringLiteral("bob-password-1");
} // namespace

// One devserver, started once, serves all tests except the expiry test, which starts its own. What
// a test changes on the server therefore outlives it, while the session lives in the home of that
// test's CliRunner and starts out absent.
class TestCliAccount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A failure in initTestCase keeps the tests from running, so a missing program is reported
        // once and by name.
        QVERIFY2(QFile::exists(CliRunner::program()), "pelmora-cli is not built");
        m_fixture = std::make_unique<DevServerFixture>(
            DevServerFixture::Options{{{bob, bobPassword}}, 3600, 60, false});
    }
    void cleanupTestCase() { m_fixture.reset(); }

    // The commands build on each other through one runner: login leaves the session that later
    // runs use, monitor adds an address that breaches must list, and logout has to come last.
    void accountCommandsEndToEnd() {
        CliRunner cli(m_fixture->devConfigPath());
        // The id is asked from the devserver, so the program's answer is checked against the real
        // account and not a fixed value.
        const QString userId = *m_fixture->userIdFor(m_fixture->demoEmail());
        const QJsonObject me{{"email", m_fixture->demoEmail()}, {"userId", userId}};

        // The password goes in through standard input, ended by a newline, and never appears among
        // the arguments.
        const CliRun login =
            cli.run({"--json", "login", m_fixture->demoEmail()}, m_fixture->demoPassword().toUtf8() + '\n');
        QCOMPARE(login.exitCode, 0);
        QCOMPARE(login.json(), me);
        QCOMPARE(login.out.count('\n'), 1); // exactly one object

        // The whole object is compared with expected, so an extra key fails a step just as a
        // missing one does.
        struct Step {
            QStringList args;
            QByteArray input;
            QJsonObject expected;
        };
        // The order matters: threat starts on, is switched off, is read back as off and is
        // switched on again. Each step is a new process, so the off has to survive outside the
        // program that set it.
        const std::vector<Step> steps = {
            {{"--json", "whoami"}, {}, me},
            {{"--json", "threat"}, {}, {{"enabled", true}}},
            {{"--json", "threat", "off"}, {}, {{"enabled", false}}},
            {{"--json", "threat"}, {}, {{"enabled", false}}},
            {{"--json", "threat", "on"}, {}, {{"enabled", true}}},
            {{"--json", "monitor", "leaked@pelmora.test"}, {}, {}},
            {{"--json", "password-check"}, "violet-harbour-anvil-73\n", {{"count", 0}, {"leaked", false}}},
        };
        for (const Step& step : steps) {
            const CliRun run = cli.run(step.args, step.input);
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QCOMPARE(run.json(), step.expected);
        }

        const CliRun leaked = cli.run({"--json", "password-check"}, "password\n");
        QCOMPARE(leaked.json().value("leaked"), QJsonValue(true));
        // Only a lower bound is checked, so the test doesn't hang on an exact count.
        QVERIFY(leaked.json().value("count").toInteger() > 1000);

        const CliRun breaches = cli.run({"--json", "breaches"});
        QCOMPARE(breaches.exitCode, 0);
        const QJsonObject summary = breaches.json();
        // QJsonObject::keys() is sorted, so the expected names are alphabetical whatever order the
        // program printed them in.
        QCOMPARE(QStringList(summary.keys()), (QStringList{"assets", "enabled", "hits", "totalHits"}));
        QCOMPARE(summary.value("enabled"), QJsonValue(true));
        QCOMPARE(summary.value("totalHits").toInt(), 4);
        // The demo address is listed without having been added here, and the second one comes from
        // the monitor step. Array comparison also fixes their order.
        QCOMPARE(
            summary.value("assets").toArray(),
            (QJsonArray{
                QJsonObject{{"kind", "email"}, {"value", m_fixture->demoEmail()}, {"status", "leaked"}},
                QJsonObject{{"kind", "email"}, {"value", "leaked@pelmora.test"}, {"status", "leaked"}}}));
        const QJsonObject hit = summary.value("hits").toArray().first().toObject();
        QCOMPARE(QStringList(hit.keys()),
                 (QStringList{"breachDate", "breachName", "breachTitle", "dataClasses"}));
        QCOMPARE(hit.value("breachName").toString(), QStringLiteral("NimbusNotes"));
        // Text that isn't an ISO date gives an invalid QDateTime, so this checks the format
        // without fixing the day.
        QVERIFY(QDateTime::fromString(hit.value("breachDate").toString(), Qt::ISODate).isValid());
        // A breach without a title says so with null.
        bool untitled = false;
        // Both conditions must hold for the same hit. An absent key reads as undefined, for which
        // isNull() is false, so the program has to print an explicit null.
        for (const QJsonValue& h : summary.value("hits").toArray())
            untitled |= h.toObject().value("breachName").toString() == QLatin1String("QuietForum") &&
                        h.toObject().value("breachTitle").isNull();
        QVERIFY(untitled);

        const CliRun logout = cli.run({"--json", "logout"});
        QCOMPARE(logout.exitCode, 0);
        QCOMPARE(logout.json(), QJsonObject{});
        // A new process has to find no session, which shows that logout removed the stored one.
        const CliRun after = cli.run({"--json", "whoami"});
        QCOMPARE(after.exitCode, 1);
        QCOMPARE(after.json(), (QJsonObject{{"error", "no_session"}, {"status", 401}}));
    }

    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("error");
        // Kept as a QJsonValue so that a row can expect a number or, by default construction, JSON
        // null. The rows from "not an address" on expect null, whereas an unreachable backend
        // gives 0.
        QTest::addColumn<QJsonValue>("status");
        QTest::newRow("whoami signed out")
            << QStringList{"whoami"} << QByteArray() << "no_session" << QJsonValue(401);
        QTest::newRow("breaches signed out")
            << QStringList{"breaches"} << QByteArray() << "no_session" << QJsonValue(401);
        QTest::newRow("wrong password") << QStringList{"login", "bob@pelmora.test"} << QByteArray("nope\n")
                                        << "Invalid login credentials" << QJsonValue(400);
        QTest::newRow("code for unknown address")
            << QStringList{"login", "ghost@pelmora.test", "--code"} << QByteArray()
            << "Signups not allowed for otp" << QJsonValue(422);
        // Nothing is expected to listen on port 1 of the loopback address, so connecting fails
        // without leaving the machine.
        QTest::newRow("backend unreachable")
            << QStringList{"--backend", "http://127.0.0.1:1", "login", "bob@pelmora.test"}
            << QByteArray("pw\n") << "connection failed" << QJsonValue(0);
        QTest::newRow("not an address")
            << QStringList{"login", "bob"} << QByteArray() << "invalid_email" << QJsonValue();
        // With no input, standard input ends at once and there is no line to take a password from.
        QTest::newRow("no password") << QStringList{"login", "bob@pelmora.test"} << QByteArray()
                                     << "no_password" << QJsonValue();
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << QByteArray() << "usage" << QJsonValue();
        QTest::newRow("bad switch value")
            << QStringList{"threat", "maybe"} << QByteArray() << "usage" << QJsonValue();
        QTest::newRow("unknown option")
            << QStringList{"--verbose", "whoami"} << QByteArray() << "usage" << QJsonValue();
        QTest::newRow("no command") << QStringList{} << QByteArray() << "usage" << QJsonValue();
        // An empty value is a usage mistake; it isn't treated as if the option had been left out.
        QTest::newRow("empty backend")
            << QStringList{"--backend", "", "whoami"} << QByteArray() << "usage" << QJsonValue();
        QTest::newRow("empty public key")
            << QStringList{"--anon-key", "", "whoami"} << QByteArray() << "usage" << QJsonValue();
    }

    void failures() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, error);
        QFETCH(QJsonValue, status);
        // A new runner for each row means a new home, so no session from an earlier row can turn
        // the signed-out cases into successes.
        CliRunner cli(m_fixture->devConfigPath());
        // A mistake in the command line exits with 2, every other failure with 1.
        const int exitCode = error == QLatin1String("usage") ? 2 : 1;
        const CliRun json = cli.run(QStringList{"--json"} + args, input);
        QCOMPARE(json.exitCode, exitCode);
        QCOMPARE(json.json(), (QJsonObject{{"error", error}, {"status", status}}));
        // Other lines may come before the message on standard error, so it is accepted at the very
        // start or right after a line break.
        QVERIFY(json.err.startsWith("pelmora-cli: ") || json.err.contains("\npelmora-cli: "));
        if (error == QLatin1String("usage"))
            QVERIFY2(json.err.contains("usage: pelmora-cli"), json.err.constData());
        // Without --json the failure is a message on standard error only.
        const CliRun human = cli.run(args, input);
        QCOMPARE(human.exitCode, exitCode);
        QVERIFY2(human.out.isEmpty(), human.out.constData());
        QVERIFY(human.err.contains("pelmora-cli: "));
    }

    void insecureBackendIsRefused() {
        CliRunner cli(m_fixture->devConfigPath());
        // Plain http to this host is refused, while the loopback http address among the failures
        // gets as far as connecting. The run is signed out too, yet the error is about https and
        // not no_session, so the address is judged first.
        const CliRun run = cli.run({"--json", "--backend", "http://backend.example", "whoami"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.json().value("error").toString().contains(QStringLiteral("https")));
        QCOMPARE(run.json().value("status"), QJsonValue());
    }

    void loginWithEmailedCode() {
        CliRunner cli(m_fixture->devConfigPath());
        QProcess process;
        // start() leaves standard input open, which is needed because the code doesn't exist until
        // the program has asked for it.
        cli.start(process, {"--json", "login", bob, "--code"});
        QByteArray err;
        // Standard error arrives in pieces, so it is gathered until the phrase shows up, with at
        // most 100 waits of 100 ms, or about ten seconds.
        for (int i = 0; i < 100 && !err.contains("code was sent"); ++i) {
            process.waitForReadyRead(100);
            err += process.readAllStandardError();
        }
        QVERIFY2(err.contains("A sign-in code was sent to bob@pelmora.test."), err.constData());
        // The code is taken from the devserver, in place of opening the mail.
        const auto code = m_fixture->latestCode(bob);
        QVERIFY(code.has_value());
        // The notice may say that a code was sent, but must not contain the code.
        QVERIFY(!err.contains(code->toLatin1()));
        process.write(code->toLatin1() + '\n');
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QJsonDocument::fromJson(process.readAllStandardOutput()).object(),
                 (QJsonObject{{"email", bob}, {"userId", *m_fixture->userIdFor(bob)}}));
    }

    void humanOutputAndNoSecrets() {
        // The runner drops an inherited QT_LOGGING_RULES when it is built, so the rule has to be
        // set on its own environment afterwards.
        CliRunner cli(m_fixture->devConfigPath());
        // Every category on: the most the program would ever print.
        cli.environment().insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        const CliRun login = cli.run({"login", bob}, bobPassword.toUtf8() + '\n');
        QCOMPARE(login.exitCode, 0);
        QCOMPARE(login.out, QByteArray("Signed in as bob@pelmora.test\n"));
        const CliRun whoami = cli.run({"whoami"});
        QCOMPARE(whoami.out, "bob@pelmora.test (" + m_fixture->userIdFor(bob)->toLatin1() + ")\n");

        // The stored session holds the tokens; none of them, nor the password, reached the terminal.
        QByteArray stored;
        // Searches the whole home, so the test doesn't depend on the directory in which the
        // program keeps its session.
        QDirIterator files(cli.home(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // QFile::fileName() returns the path the file was built with, so session may also
            // match in a directory name. If several files match, the last one read is kept.
            if (file.fileName().contains(QLatin1String("session")) && file.open(QIODevice::ReadOnly))
                stored = file.readAll();
        }
        const QJsonObject session = QJsonDocument::fromJson(stored).object();
        const QByteArray access = session.value("access_token").toString().toLatin1();
        const QByteArray refresh = session.value("refresh_token").toString().toLatin1();
        // An empty token counts as contained in any output, so the checks below would fail with a
        // misleading message. This one names the real cause.
        QVERIFY2(!access.isEmpty() && !refresh.isEmpty(), "no stored session found");
        for (const CliRun& run : {login, whoami}) {
            // Both streams are searched, because log lines go to standard error and not into the
            // regular output.
            const QByteArray all = run.out + run.err;
            QVERIFY(!all.contains(bobPassword.toUtf8()));
            QVERIFY(!all.contains(access));
            QVERIFY(!all.contains(refresh));
        }
    }

    void expiredSessionIsRefreshedFirst() {
        // Tokens that are always near their end: every run starts by refreshing the stored session.
        DevServerFixture shortLived(DevServerFixture::Options{{{bob, bobPassword}}, 2, 60, false});
        CliRunner cli(shortLived.devConfigPath());
        QCOMPARE(cli.run({"login", bob}, bobPassword.toUtf8() + '\n').exitCode, 0);
        // Waits past the two-second token lifetime, so the token from the login has run out before
        // the first command.
        QTest::qWait(2100);
        // Repeated because each run is a new process that depends on the session the previous one
        // stored. A single run wouldn't show that a refreshed session was saved in usable form.
        for (int i = 0; i < 3; ++i) {
            const CliRun run = cli.run({"--json", "threat"});
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QCOMPARE(run.json(), (QJsonObject{{"enabled", true}}));
        }
    }

private:
    // Set in initTestCase and released in cleanupTestCase. Tests may dereference it because they
    // don't run when initTestCase fails.
    std::unique_ptr<DevServerFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestCliAccount)
#include "tst_cli_account.moc"
