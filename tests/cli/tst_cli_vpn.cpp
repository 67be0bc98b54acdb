// pelmora-cli's VPN commands end to end: the built program against a devserver and the
// simulated tunnel in a private runtime folder, each command in a process of its own.
#include "cli_runner.h"
#include "support/devserver_fixture.h"
#include "support/squatted_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace {

// Keeps the order of the answer, so comparing the result with a fixed list checks the order of the
// locations too. A country without a code gives an empty string instead of being dropped, so it
// still shows up as a difference.
QStringList codesOf(const QJsonArray& countries) {
    QStringList codes;
    for (const QJsonValue& country : countries)
        codes.append(country.toObject().value("code").toString());
    return codes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows of the test it is named after. The devserver is shared by all the tests, but
// each test makes a CliRunner of its own.
class TestCliVpn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A failure here makes Qt Test skip the test functions, so none of them reaches m_fixture
        // while it is still null.
        QVERIFY2(QFile::exists(CliRunner::program()), "pelmora-cli is not built");
        m_fixture = std::make_unique<DevServerFixture>(DevServerFixture::Options{{}, 3600, 60, false});
    }
    // Resetting a null pointer does nothing, so this also holds when initTestCase stopped before
    // making the fixture.
    void cleanupTestCase() { m_fixture.reset(); }

    // Every row names both lists, so a match that lands in the wrong one fails. "sing" must leave
    // available empty and put SG in comingSoon.
    void locations_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("comingSoon");
        // QString() is null, not just empty, and the test reads null as "pass no query argument at
        // all".
        QTest::newRow("all") << QString()
                             << QStringList{"GB", "DE", "USE", "USW", "AU", "CA", "ES", "FR", "JP", "NL"}
                             << QStringList{"SG"};
        QTest::newRow("use case") << "NEWS" << QStringList{"DE", "NL"} << QStringList{};
        QTest::newRow("name part") << "sing" << QStringList{} << QStringList{"SG"};
        QTest::newRow("tag") << "coast" << QStringList{"USE", "USW"} << QStringList{};
        // A search that finds nothing is still a success: exit code 0, with both lists present and
        // empty.
        QTest::newRow("nothing") << "atlantis" << QStringList{} << QStringList{};
    }

    void locations() {
        QFETCH(QString, query);
        QFETCH(QStringList, available);
        QFETCH(QStringList, comingSoon);
        CliRunner cli(m_fixture->devConfigPath());
        // An empty but non-null query would be passed on as an empty argument, which is a
        // different command line from the one the "all" row wants.
        const CliRun run = cli.run(QStringList{"--json", "locations"} +
                                   (query.isNull() ? QStringList{} : QStringList{query}));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject result = run.json();
        // keys() comes back sorted, so this pins the exact set of members: one more or one fewer
        // fails.
        QCOMPARE(QStringList(result.keys()), (QStringList{"available", "comingSoon"}));
        QCOMPARE(codesOf(result.value("available").toArray()), available);
        QCOMPARE(codesOf(result.value("comingSoon").toArray()), comingSoon);
        // Of the rows above only "all" starts with GB, so one full entry is checked once, member
        // by member. The isEmpty() test has to come first because first() must not be called on an
        // empty list, as in the "nothing" row.
        if (!available.isEmpty() && available.first() == u"GB")
            QCOMPARE(result.value("available").toArray().first().toObject(),
                     (QJsonObject{{"code", "GB"},
                                  {"name", "United Kingdom"},
                                  {"flag", "🇬🇧"},
                                  {"tag", "Fastest"},
                                  {"useCases", QJsonArray{"Streaming", "Gambling"}}}));
    }

    void connectStatusDisconnect() {
        CliRunner cli(m_fixture->devConfigPath());
        QTemporaryDir runtime;
        // Each command is a new process, so the tunnel can only be found again through the folder
        // named in the environment. The folder has to last until the final command of the test.
        useSimulatedTunnel(cli, runtime);
        // Connecting needs a session; connectSignedOutFails shows the 401 that comes without one.
        const CliRun login = signIn(cli);
        QVERIFY2(login.exitCode == 0, login.err.constData());

        // Compared as a whole object, so a disconnect must answer with the stage alone and no
        // location.
        const QJsonObject down{{"stage", "disconnected"}};
        struct Step {
            QStringList args;
            QJsonObject expected;
        };
        // The order matters. GB comes before DE so that the bare connect at the end can tell the
        // last location from the first one: going back to GB would fail. The last step also leaves
        // the tunnel up on DE for the status checks below.
        const std::vector<Step> steps = {
            {{"connect", "GB"}, {{"stage", "connected"}, {"location", "GB"}}},
            {{"disconnect"}, down},
            {{"connect", "DE"}, {{"stage", "connected"}, {"location", "DE"}}},
            {{"disconnect"}, down},
            // Without a code: the last location used.
            {{"connect"}, {{"stage", "connected"}, {"location", "DE"}}},
        };
        for (const Step& step : steps) {
            const CliRun run = cli.run(QStringList{"--json"} + step.args);
            // All the steps fail on this same line, so the message carries the arguments to tell
            // which one it was.
            QVERIFY2(run.exitCode == 0, (step.args.join(' ') + ": " + run.err).toUtf8().constData());
            QCOMPARE(run.json(), step.expected);
        }

        // Another process sees the tunnel another process brought up.
        QTest::qWait(1100);
        const CliRun status = cli.run({"--json", "status"});
        QVERIFY2(status.exitCode == 0, status.err.constData());
        QCOMPARE(status.json().value("stage").toString(), QStringLiteral("connected"));
        QCOMPARE(status.json().value("location").toString(), QStringLiteral("DE"));
        const QJsonValue seconds = status.json().value("connectedSeconds");
        // The wait of 1100 ms gives the count time to reach 1. The upper bound leaves room for a
        // slow machine but still catches a wrong unit: the same time in milliseconds would read at
        // least 1100 and fail.
        QVERIFY2(seconds.isDouble() && seconds.toDouble() >= 1 && seconds.toDouble() < 30,
                 status.out.constData());

        // A refused location fails with the backend's code and the home screen's words, and leaves
        // the running tunnel alone.
        const CliRun refused = cli.run({"--json", "connect", "SG"});
        QCOMPARE(refused.exitCode, 1);
        // With --json a failed command still answers in JSON, while the sentence meant for people
        // goes to the error output.
        QCOMPARE(refused.json(), (QJsonObject{{"error", "unknown_country"}, {"status", 404}}));
        QVERIFY2(refused.err.contains("That country isn't available right now."), refused.err.constData());
        QCOMPARE(cli.run({"--json", "status"}).json().value("location").toString(), QStringLiteral("DE"));

        const CliRun off = cli.run({"--json", "disconnect"});
        QVERIFY2(off.exitCode == 0, off.err.constData());
        QCOMPARE(off.json(), down);
        const QJsonObject after = cli.run({"--json", "status"}).json();
        QCOMPARE(after.value("stage").toString(), QStringLiteral("disconnected"));
        // A missing member would read as undefined, which does not equal the null of QJsonValue().
        // So connectedSeconds must be present and null once the tunnel is down.
        QCOMPARE(after.value("connectedSeconds"), QJsonValue());

        // Human status line: not JSON.
        const CliRun human = cli.run({"status"});
        QCOMPARE(human.exitCode, 0);
        // Only the start of the line is fixed. JSON output would start with a brace and fail here.
        QVERIFY2(human.out.startsWith("disconnected"), human.out.constData());
    }

    // killswitch on|off|status keeps the setting; over the local backend's split tunnel it is refused.
    void killSwitch() {
        CliRunner cli(m_fixture->devConfigPath());
        QTemporaryDir runtime;
        useSimulatedTunnel(cli, runtime);
        // The checks inside return from the lambda, not from the test, so after a failed one the
        // commands that follow still run. The whole answer is compared, so each call pins all four
        // members.
        const auto expect = [&](const QStringList& args, const QJsonObject& expected) {
            const CliRun run = cli.run(QStringList{"--json", "killswitch"} + args);
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QCOMPARE(run.json(), expected);
        };
        const QString refusal =
            QStringLiteral("The kill switch needs a tunnel that carries all your traffic.");
        // These are the states the test moves between. A disabled switch has a null reason; an
        // enabled one that is not active must say why, and on and unguarded differ only in that
        // reason.
        const QJsonObject off{
            {"enabled", false}, {"active", false}, {"reason", QJsonValue()}, {"persistent", false}};
        const QJsonObject on{{"enabled", true},
                             {"active", false},
                             {"reason", "No tunnel is up to guard."},
                             {"persistent", false}};
        const QJsonObject unguarded{
            {"enabled", true}, {"active", false}, {"reason", refusal}, {"persistent", false}};
        // Copied from on with one member changed, so making the switch persistent must leave the
        // other three as they were.
        QJsonObject kept = on;
        kept.insert("persistent", true);
        // Read before anything is set, so this pins the default.
        expect({"status"}, off);
        expect({"on"}, on);
        expect({"status"}, on);
        // Persistent: kept in the preferences and said in the human line too.
        expect({"persistent", "on"}, kept);
        // This status runs in another process than the command before it, so the value must have
        // been saved.
        expect({"status"}, kept);
        const CliRun keptLine = cli.run({"killswitch", "status"});
        QVERIFY2(keptLine.out.contains("It keeps blocking while the app is not running and after a restart."),
                 keptLine.out.constData());
        // Dropping persistence must leave the switch itself on. It goes first because the off
        // state expected next has persistent false.
        expect({"persistent", "off"}, on);
        expect({"off"}, off);

        // Signing in only now shows that the switch can be set and read without a session.
        const CliRun login = signIn(cli);
        QVERIFY2(login.exitCode == 0, login.err.constData());
        QCOMPARE(cli.run({"--json", "connect", "GB"}).exitCode, 0);
        const CliRun refused = cli.run({"--json", "killswitch", "on"});
        QCOMPARE(refused.exitCode, 1);
        // Here status is present but null, unlike the 404 that comes with a refused location.
        QCOMPARE(refused.json(), (QJsonObject{{"error", "kill_switch_refused"}, {"status", QJsonValue()}}));
        QVERIFY2(refused.err.contains("The kill switch needs a tunnel that carries all your traffic."),
                 refused.err.constData());
        // A refused "on" must not be saved: the setting reads as it did before the attempt.
        expect({"status"}, off);
        QCOMPARE(cli.run({"--json", "disconnect"}).exitCode, 0);

        // On first, then a tunnel that routes only its pool: the switch guards nothing, and says so.
        expect({"on"}, on);
        const CliRun connected = cli.run({"--json", "connect", "GB"});
        // In this order nothing is refused: the connect succeeds and the reason arrives only as a
        // warning on the error output.
        QCOMPARE(connected.exitCode, 0);
        QVERIFY2(connected.err.contains(refusal.toUtf8()), connected.err.constData());
        expect({"status"}, unguarded);
        const CliRun human = cli.run({"killswitch", "status"});
        QCOMPARE(human.exitCode, 0);
        QCOMPARE(QString::fromUtf8(human.out).trimmed(),
                 "The kill switch is on but guards nothing. " + refusal);
        QCOMPARE(cli.run({"--json", "disconnect"}).exitCode, 0);
        // Once the tunnel is gone the reason goes back to the one for no tunnel, while enabled
        // stays true. Connecting and disconnecting must not change the setting.
        expect({"status"}, on);
        expect({"off"}, off);

        // An unknown word, a persistent without its value, and a persistent followed by a word
        // that is valid only directly after killswitch.
        for (const QStringList& wrongArgs :
             {QStringList{"maybe"}, QStringList{"persistent"}, QStringList{"persistent", "status"}}) {
            const CliRun wrong = cli.run(QStringList{"--json", "killswitch"} + wrongArgs);
            QVERIFY(wrong.exitCode != 0);
            QCOMPARE(wrong.json().value("error").toString(), QStringLiteral("usage"));
        }
    }

    // Signing out stops the tunnel first, as the app's sign-out does.
    void logoutStopsTheTunnel() {
        CliRunner cli(m_fixture->devConfigPath());
        QTemporaryDir runtime;
        useSimulatedTunnel(cli, runtime);
        const CliRun login = signIn(cli);
        QVERIFY2(login.exitCode == 0, login.err.constData());
        QCOMPARE(cli.run({"--json", "connect", "GB"}).exitCode, 0);
        const CliRun logout = cli.run({"--json", "logout"});
        QVERIFY2(logout.exitCode == 0, logout.err.constData());
        QCOMPARE(logout.json(), QJsonObject());
        // The macro evaluates its expression again on each try, so every try starts a new status
        // process until the tunnel is down or 5 seconds have passed.
        QTRY_COMPARE_WITH_TIMEOUT(cli.run({"--json", "status"}).json().value("stage").toString(),
                                  QStringLiteral("disconnected"), 5000);
        // whoami failing shows that the session went as well as the tunnel.
        QCOMPARE(cli.run({"--json", "whoami"}).exitCode, 1);
    }

    // Nothing signs in here, so the test relies on a new CliRunner starting without a session,
    // whatever earlier tests did on the shared server.
    void connectSignedOutFails() {
        CliRunner cli(m_fixture->devConfigPath());
        QTemporaryDir runtime;
        useSimulatedTunnel(cli, runtime);
        const CliRun run = cli.run({"--json", "connect", "GB"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.json(), (QJsonObject{{"error", "no_session"}, {"status", 401}}));
        // Status needs no session, and it shows that the failed connect left no tunnel behind.
        QCOMPARE(cli.run({"--json", "status"}).json().value("stage").toString(),
                 QStringLiteral("disconnected"));
    }

    // Without XDG_RUNTIME_DIR, a runtime folder someone else made first is left alone: the
    // command runs in a private folder of its own (one line says so), removed when it ends; where
    // none can be made the command fails with the reason.
    void squattedRuntimeFolder_data() {
        QTest::addColumn<test_support::Squat>("kind");
        QTest::addColumn<bool>("possible"); // false: the temporary folder is a file
        QTest::newRow("made by nobody") << test_support::Squat::OtherUser << true;
        QTest::newRow("symbolic link") << test_support::Squat::SymbolicLink << true;
        QTest::newRow("mode 0777") << test_support::Squat::OpenToAll << true;
        // The kind is not used in this row: with possible false the test makes a plain file and
        // never calls squat.
        QTest::newRow("none can be made") << test_support::Squat::OpenToAll << false;
    }

    void squattedRuntimeFolder() {
        QFETCH(test_support::Squat, kind);
        QFETCH(bool, possible);
        const test_support::ScratchTemp temp;
        QVERIFY(temp.isValid());
        const QString squatted = temp.runtimeFolder();
        QString tempFolder = temp.path();
        if (!possible) {
            // No folder can be made beneath a plain file, so the fallback has nowhere to go.
            // Opening the file for writing is what creates it.
            tempFolder = temp.path() + QStringLiteral("/plain-file");
            QVERIFY(QFile(tempFolder).open(QIODevice::WriteOnly));
        } else {
            const test_support::SquatResult made = test_support::squat(squatted, kind);
            // A skip text ends the row as skipped, while a failure text makes it fail.
            if (!made.skip.isEmpty()) QSKIP(qPrintable(made.skip));
            QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
        }
        // Taken before the command runs, so the comparison at the end shows whether the command
        // touched the folder.
        const QString before = test_support::describeFolder(squatted);
        CliRunner cli(m_fixture->devConfigPath());
        // useSimulatedTunnel is not used here because it sets PELMORA_TUNNEL_DIR, which would hand
        // the command a folder and bypass the choice under test.
        cli.environment().remove("XDG_RUNTIME_DIR");
        cli.environment().remove("PELMORA_TUNNEL_DIR");
        cli.environment().insert("PELMORA_TUNNEL_BACKEND", "simulated");
        cli.environment().insert("TMPDIR", tempFolder);
        const CliRun run = cli.run({"--json", "status"});
        if (!possible) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("no private one could be made"), run.err.constData());
            return;
        }
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.json().value("stage").toString(), QStringLiteral("disconnected"));
        // Counted, not just searched for, because the notice must appear exactly once.
        QCOMPARE(run.err.count("cannot be used"), 1);
        QCOMPARE(test_support::describeFolder(squatted), before);
        QCOMPARE(temp.fallbacks(), QStringList());
    }

    void updateCheck_data() {
        QTest::addColumn<QJsonObject>("member"); // the manifest's member for this platform
        QTest::addColumn<QJsonObject>("expected");
        // Rows whose manifest has no url expect this address of the devserver instead. The fixture
        // already exists here, since initTestCase runs before any data function.
        const QString site = m_fixture->baseUrl();
        QTest::newRow("none") << QJsonObject{{"latest_build", 0}, {"min_build", 0}}
                              << QJsonObject{{"kind", "none"},
                                             {"url", site + "/#download"},
                                             {"latestName", QJsonValue()},
                                             {"notes", QJsonValue()}};
        // The two build numbers decide the kind: 0 and 0 give none, 900 and 0 give available, 900
        // and 800 give mandatory. A name or notes missing from the manifest must come back as
        // null.
        QTest::newRow("available") << QJsonObject{{"latest_build", 900},
                                                  {"min_build", 0},
                                                  {"latest_name", "2.0"},
                                                  {"notes", "Faster connects"},
                                                  {"url", "https://pelmora.example/get"}}
                                   << QJsonObject{{"kind", "available"},
                                                  {"url", "https://pelmora.example/get"},
                                                  {"latestName", "2.0"},
                                                  {"notes", "Faster connects"}};
        QTest::newRow("mandatory") << QJsonObject{{"latest_build", 900}, {"min_build", 800}}
                                   << QJsonObject{{"kind", "mandatory"},
                                                  {"url", site + "/#download"},
                                                  {"latestName", QJsonValue()},
                                                  {"notes", QJsonValue()}};
    }

    void updateCheck() {
        QFETCH(QJsonObject, member);
        QFETCH(QJsonObject, expected);
        QFile file(m_fixture->dataDir() + "/version.json");
        // The rows share one manifest file. Truncating keeps the longer "available" text from
        // leaving a tail behind the shorter "mandatory" one.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same member goes under both platforms, so the rows hold on either one.
        file.write(QJsonDocument(QJsonObject{{"linux", member}, {"macos", member}}).toJson());
        // Closing flushes the text to disk before the command asks the server for it.
        file.close();
        CliRunner cli(m_fixture->devConfigPath());
        cli.environment().insert("PELMORA_SITE_URL", m_fixture->baseUrl());
        const CliRun run = cli.run({"--json", "update-check"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.json(), expected);
    }

private:
    // Only the path is handed over, so the caller must keep the QTemporaryDir alive for as long as
    // it runs commands.
    static void useSimulatedTunnel(CliRunner& cli, const QTemporaryDir& runtime) {
        cli.environment().insert("PELMORA_TUNNEL_BACKEND", "simulated");
        cli.environment().insert("PELMORA_TUNNEL_DIR", runtime.path());
    }
    // The password is kept out of the command's arguments and ends with a newline, as a typed line
    // would. The result is returned unchecked, so callers test the exit code themselves.
    CliRun signIn(CliRunner& cli) const {
        return cli.run({"--json", "login", m_fixture->demoEmail()},
                       m_fixture->demoPassword().toUtf8() + '\n');
    }
    std::unique_ptr<DevServerFixture> m_fixture;
};

// The guiless main makes a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCliVpn)
#include "tst_cli_vpn.moc"
