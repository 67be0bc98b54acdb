// pelmora-vpn --help and --version: answered before any window or display, from the real program
// started with no display at all.
#include "build_config.h"
#include "program_options.h"

#include "platform/package_info.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Built by joining adjacent string literals, so both macros have to be quoted strings. The newline
// belongs to the expected text because the program's whole standard output is compared with it.
const QString versionLine =
    QStringLiteral("Pelmora VPN " PELMORA_VERSION_NAME " (" PELMORA_BUILD_NUMBER ")\n");

// Encodes the arguments as UTF-8 byte strings, the form informationRequest is given here. The
// lists hold no program name: the first entry is already the first argument.
QList<QByteArray> bytes(const QStringList& arguments) {
    QList<QByteArray> list;
    for (const QString& argument : arguments)
        list.append(argument.toUtf8());
    return list;
}

} // namespace

// Tests the option handling at two levels: the parsing and text functions are called directly,
// then the built program is started as a child process and its output compared with the same
// texts. The expected help comes from helpText() itself, so helpNamesEveryOption checks separately
// that this text mentions the options.
class TestProgramOptions : public QObject {
    Q_OBJECT

private slots:
    void informationRequest_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("answer"); // "help", "version" or empty for a start

        QTest::newRow("no arguments") << QStringList{} << QString();
        QTest::newRow("--help") << QStringList{"--help"} << "help";
        QTest::newRow("--version") << QStringList{"--version"} << "version";
        QTest::newRow("--hidden --help") << QStringList{"--hidden", "--help"} << "help";
        QTest::newRow("after a scan") << QStringList{"--scan", "/tmp/a.exe", "--version"} << "version";
        QTest::newRow("after a link") << QStringList{"dovuvevude://scan", "--help"} << "help";
        // Order decides, not the kind of request: with --version in front, the --help behind it is
        // not answered.
        QTest::newRow("first one wins") << QStringList{"--version", "--help"} << "version";
        // A value is the thing to check, whatever it reads.
        QTest::newRow("text that reads --help") << QStringList{"--scan-text", "--help"} << QString();
        QTest::newRow("path that reads --version") << QStringList{"--scan", "--version"} << QString();
        QTest::newRow("joined value") << QStringList{"--scan=--help"} << QString();
        QTest::newRow("--hidden") << QStringList{"--hidden"} << QString();
        // The whole argument has to match. This one only ends in the option's letters, so it
        // counts as a file and the program would start.
        QTest::newRow("a file") << QStringList{"/tmp/--help"} << QString();
    }

    void informationRequest() {
        QFETCH(QStringList, args);
        QFETCH(QString, answer);
        const std::optional<QString> text = ProgramOptions::informationRequest(bytes(args));
        // An empty answer column means that no request may be found. If one is, its text becomes
        // the failure message.
        if (answer.isEmpty())
            QVERIFY2(!text, qPrintable(text.value_or(QString())));
        else
            QCOMPARE(*text, answer == QLatin1String("help") ? ProgramOptions::helpText() : versionLine);
    }

    void versionIsTheAboutRowsText() {
        QCOMPARE(PackageInfo::instance().versionLine(),
                 PackageInfo::instance().appName() + u' ' + PackageInfo::instance().versionText());
        // PackageInfo's line has no line end, while the printed answer has one, so it is added
        // before comparing.
        QCOMPARE(PackageInfo::instance().versionLine() + u'\n', versionLine);
    }

    void helpNamesEveryOption() {
        const QString help = ProgramOptions::helpText();
        for (const char* option : {"--hidden", "--scan PATH|URL", "--scan-text TEXT", "--help", "--version",
                                   "FILE", "dovuvevude://LINK"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // The program itself, with no display of any kind: it answers and exits without trying one.
    void programAnswersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("help");
        QTest::newRow("--help") << QStringList{"--help"} << true;
        QTest::newRow("--version") << QStringList{"--version"} << false;
        QTest::newRow("--hidden --help") << QStringList{"--hidden", "--help"} << true;
        QTest::newRow("link --version") << QStringList{"dovuvevude://scan", "--version"} << false;
    }

    void programAnswersWithoutADisplay() {
        QFETCH(QStringList, args);
        QFETCH(bool, help);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child starts from a copy of the test's own environment. Left in place on a desktop,
        // these variables could give it a display to use and the run would prove nothing.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            env.remove(QLatin1String(name));
        // An empty private home makes the listing at the end meaningful: whatever the program
        // writes there shows up, hidden entries included.
        env.insert(QStringLiteral("HOME"), home.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PELMORA_BINARY_DIR "/shell/pelmora-vpn"), args);
        QVERIFY(program.waitForStarted());
        // A program that opens its window instead of answering would run on, so the wait is
        // limited to 30 seconds. The wait after kill() lets the process end before QProcess is
        // destroyed.
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("pelmora-vpn did not exit");
        }
        // Checked before the exit code, which has a meaning only after a normal exit.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 help ? ProgramOptions::helpText() : versionLine);
        QCOMPARE(program.readAllStandardError(), QByteArray());
        // Nothing was set up for a start: no runtime folder, no preferences.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
