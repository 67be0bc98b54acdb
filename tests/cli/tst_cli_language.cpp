// pelmora-cli speaks the session's language in its human output and not at all in its JSON: a
// German session gets German sentences, and the same JSON object, error code and exit status as an
// English one.
#include "cli_runner.h"

#include <QFile>
#include <QTest>

class TestCliLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;

    CliRun run(const QStringList& args, bool german, const QByteArray& input = {}) {
        CliRunner runner(m_work.filePath("dev.json"));
        QProcessEnvironment& env = runner.environment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"),
                   german ? QStringLiteral("de_DE.UTF-8") : QStringLiteral("C.UTF-8"));
        if (german) env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        return runner.run(args, input);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(CliRunner::program()), "pelmora-cli is not built");
        // Nothing here needs the backend; a closed port keeps a stray request from going anywhere.
        QVERIFY(m_work.isValid());
        QFile config(m_work.filePath("dev.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QJsonDocument(QJsonObject{{"baseUrl", "http://127.0.0.1:1"}, {"anonKey", "anon"}}).toJson());
    }

    void humanTextsFollowTheSession_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("english"); // in standard output, or standard error on failure
        QTest::addColumn<QByteArray>("german");
        QTest::newRow("a result") << QStringList{"message", "--offline", "See you at lunch tomorrow"} << 0
                                  << QByteArray("verdict: clean (score 0)\n")
                                  << QByteArray("Urteil: clean (Punktzahl 0)\n");
        QTest::newRow("a failure")
            << QStringList{"whoami"} << 1
            << QByteArray("pelmora-cli: Not signed in. Run: pelmora-cli login EMAIL\n")
            << QByteArray("pelmora-cli: Nicht angemeldet. Führen Sie aus: pelmora-cli login EMAIL\n");
        QTest::newRow("a usage error")
            << QStringList{"--frobnicate"} << 2 << QByteArray("pelmora-cli: unknown option --frobnicate\n")
            << QByteArray("pelmora-cli: unbekannte Option --frobnicate\n");
        QTest::newRow("a command's usage error")
            << QStringList{"threat", "maybe"} << 2
            << QByteArray("pelmora-cli: threat takes \"on\", \"off\" or nothing\n")
            << QByteArray("pelmora-cli: threat nimmt „on“, „off“ oder nichts\n");
    }

    void humanTextsFollowTheSession() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, german);
        const CliRun inEnglish = run(args, false);
        const CliRun inGerman = run(args, true);
        QCOMPARE(inEnglish.exitCode, exitCode);
        QCOMPARE(inGerman.exitCode, exitCode);
        const QByteArray& said = exitCode == 0 ? inEnglish.out : inEnglish.err;
        const QByteArray& gesagt = exitCode == 0 ? inGerman.out : inGerman.err;
        // Standard error may hold the services' notes before it.
        QVERIFY2(exitCode == 0 ? said.startsWith(english) : said.contains(english), said.constData());
        QVERIFY2(exitCode == 0 ? gesagt.startsWith(german) : gesagt.contains(german), gesagt.constData());

        // The JSON object, its error code and the exit status are the same in both.
        const CliRun jsonEnglish = run(QStringList{"--json"} + args, false);
        const CliRun jsonGerman = run(QStringList{"--json"} + args, true);
        QCOMPARE(jsonGerman.exitCode, jsonEnglish.exitCode);
        QVERIFY(!jsonEnglish.json().isEmpty());
        QCOMPARE(jsonGerman.out, jsonEnglish.out);
    }
};

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "tst_cli_language.moc"
