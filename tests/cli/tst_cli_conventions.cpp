// pelmora-cli's command-line conventions: --version, --help for the program and for each command,
// and the exit status (0 success, 2 a mistake in the command line, 1 any other failure).
#include "cli_runner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Adjacent string literals are joined at compile time, so both macros must expand to string
// literals. The closing newline counts: versionIsTheWholeAnswer() compares the whole output with
// this value.
const QByteArray versionLine = "Pelmora VPN " PELMORA_VERSION_NAME " (" PELMORA_BUILD_NUMBER ")\n";
// Ends in a space so that a command's own usage, such as "login EMAIL [--code]", can be appended
// directly.
const QByteArray commandUsage =
    "usage: pelmora-cli [--json] [--backend URL] [--anon-key KEY] [--data-dir DIR] ";

// The command lines the program's --help lists under "commands:".
QStringList listedUsages(const QByteArray& help) {
    // The leading newline makes the heading match only at the start of a line. The pattern is 11
    // characters long, which is the 11 skipped below to reach the first listed command.
    const qsizetype start = help.indexOf("\ncommands:\n");
    // An empty list fails the size check in everyCommandHasHelp().
    if (start < 0) return {};
    QStringList usages;
    // Lines without the two-space indent are passed over and do not end the list, so indented
    // lines under a later heading would be taken as commands too.
    for (const QByteArray& line : help.mid(start + 11).split('\n'))
        if (line.startsWith("  ")) usages.append(QString::fromUtf8(line.trimmed()));
    return usages;
}

} // namespace

// Qt Test calls each slot once per row of the matching _data slot. The slots share only the
// dev.json that initTestCase() writes, and each builds its own CliRunner on it, so no row depends
// on an earlier one.
class TestCliConventions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(CliRunner::program()), "pelmora-cli is not built");
        // Nothing here needs the backend; a closed port keeps a stray request from going anywhere.
        QVERIFY(m_work.isValid());
        // The file is flushed and closed when config goes out of scope, before the first command
        // is run.
        QFile config(m_work.filePath("dev.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QJsonDocument(QJsonObject{{"baseUrl", "http://127.0.0.1:1"}, {"anonKey", "anon"}}).toJson());
    }

    void answers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out"); // what standard output starts with

        // The newline at the end makes the first output line match in full, although answers()
        // compares only a prefix.
        const QByteArray loginUsage = commandUsage + "login EMAIL [--code]\n";
        QTest::newRow("version") << QStringList{"--version"} << versionLine;
        QTest::newRow("version with --json") << QStringList{"--json", "--version"} << versionLine;
        QTest::newRow("version before a command") << QStringList{"--version", "whoami"} << versionLine;
        QTest::newRow("help") << QStringList{"--help"} << commandUsage + "COMMAND [ARGS]\n";
        QTest::newRow("-h") << QStringList{"-h"} << commandUsage + "COMMAND [ARGS]\n";
        QTest::newRow("help word") << QStringList{"help"} << commandUsage + "COMMAND [ARGS]\n";
        QTest::newRow("command --help") << QStringList{"login", "--help"} << loginUsage;
        QTest::newRow("--help after an argument")
            << QStringList{"login", "bob@pelmora.test", "--help"} << loginUsage;
        QTest::newRow("--help before the command") << QStringList{"--help", "login"} << loginUsage;
        QTest::newRow("help word and command") << QStringList{"help", "login"} << loginUsage;
        QTest::newRow("command --help with --json") << QStringList{"--json", "login", "--help"} << loginUsage;
        QTest::newRow("text that reads --help")
            << QStringList{"message", "--help"} << commandUsage + "message [TEXT|-] [--offline]\n";
    }

    void answers() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        const CliRunner cli(m_work.filePath("dev.json"));
        const CliRun run = cli.run(args);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // A prefix is enough here, as the program's help goes on with its list of commands.
        QVERIFY2(run.out.startsWith(out), run.out.constData());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    }

    // answers() would accept extra text after the version line; this exact comparison does not.
    void versionIsTheWholeAnswer() {
        const CliRunner cli(m_work.filePath("dev.json"));
        QCOMPARE(cli.run({"--version"}).out, versionLine);
    }

    // Every command the program lists answers --help with its own usage.
    void everyCommandHasHelp() {
        const CliRunner cli(m_work.filePath("dev.json"));
        const QStringList usages = listedUsages(cli.run({"--help"}).out);
        // Also keeps the loop from passing on an empty or cut list. New commands need no change
        // here; dropping below 19 does.
        QVERIFY(usages.size() >= 19);
        for (const QString& usage : usages) {
            // The first word is the command: "login EMAIL [--code]" gives "login".
            const QString name = usage.section(u' ', 0, 0);
            const CliRun run = cli.run({name, "--help"});
            QVERIFY2(run.exitCode == 0, qPrintable(name + ": " + QString::fromUtf8(run.err)));
            // Splitting drops the newline, so the expected text has none.
            QCOMPARE(QString::fromUtf8(run.out.split('\n').value(0)),
                     QString::fromUtf8(commandUsage) + usage);
        }
    }

    // In these rows exit status 2 goes with the error "usage", and status 1 with an error that
    // names the cause.
    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");

        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "usage";
        QTest::newRow("unknown command --help") << QStringList{"frobnicate", "--help"} << 2 << "usage";
        QTest::newRow("unknown option") << QStringList{"--verbose", "whoami"} << 2 << "usage";
        QTest::newRow("no command") << QStringList{} << 2 << "usage";
        QTest::newRow("option without its value") << QStringList{"--data-dir"} << 2 << "usage";
        QTest::newRow("extra argument") << QStringList{"whoami", "extra"} << 2 << "usage";
        QTest::newRow("missing argument") << QStringList{"link"} << 2 << "usage";
        QTest::newRow("bad switch value") << QStringList{"threat", "maybe"} << 2 << "usage";
        // After "--" the words are the command's, "--help" among them.
        QTest::newRow("--help after --") << QStringList{"message", "--", "--help"} << 2 << "usage";
        QTest::newRow("signed out") << QStringList{"whoami"} << 1 << "no_session";
        QTest::newRow("missing file")
            << QStringList{"file", "/nonexistent/pelmora/file.bin"} << 1 << "file_unreadable";
        QTest::newRow("not a link") << QStringList{"link", "notaurl"} << 1 << "not_a_link";
    }

    // Runs each command line twice. With --json the error is an object on standard output and a
    // message on standard error; without it, standard output must stay empty.
    void failures() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        const CliRunner cli(m_work.filePath("dev.json"));
        // --json goes in front because words after "--" belong to the command, which matters for
        // the row that contains it.
        const CliRun json = cli.run(QStringList{"--json"} + args);
        QCOMPARE(json.exitCode, exitCode);
        QCOMPARE(json.json().value("error").toString(), error);
        // Asks only that the key is present, whatever its value.
        QVERIFY(json.json().contains("status"));
        QVERIFY2(json.err.contains("pelmora-cli: "), json.err.constData());
        if (exitCode == 2) QVERIFY2(json.err.contains("usage: pelmora-cli"), json.err.constData());
        const CliRun human = cli.run(args);
        QCOMPARE(human.exitCode, exitCode);
        QVERIFY2(human.out.isEmpty(), human.out.constData());
    }

private:
    QTemporaryDir m_work;
};

QTEST_GUILESS_MAIN(TestCliConventions)
#include "tst_cli_conventions.moc"
