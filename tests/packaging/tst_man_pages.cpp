// The manual pages against the programs: every option and argument each program's --help names,
// and every command pelmora-cli lists with the options of its usage, has its place in the page.
#include "build_config.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// The pages are read from the source tree, so a changed page is tested without a new install.
QString pagePath(const QString& name) {
    return QStringLiteral(PELMORA_SOURCE_DIR "/packaging/linux/") + name;
}

struct Run {
    // Stays at -1 when the program did not start, ran out of time or crashed, and so never equals
    // an expected exit status.
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args) {
    // The display settings are taken out, so the programs have to answer --help without a screen
    // to draw on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Run result;
    // Also false when the program never started. The second wait after the kill collects the ended
    // process before its QProcess goes away.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Run cli(const QStringList& args) {
    return run(QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"), args);
}

// A page as groff sets it in plain text, one paragraph a line: its sections by name, each with
// its text and the tags of its tagged paragraphs.
struct Section {
    QString text;
    QStringList tags;
};

// Groff's complaints go to the caller through warnings, and the plain text is cut into sections.
// When groff gives no output the map has no named sections, so the callers' lookups fail.
QMap<QString, Section> render(const QString& page, QString* warnings) {
    QProcess groff;
    // The 2000-character line and the disabled hyphenation keep a paragraph on one line, so an
    // option's name is never split. All warnings are switched on, and the options passed on to the
    // terminal driver remove bold and underline codes that would break the matching.
    groff.start(QStringLiteral("groff"), {"-man", "-Tascii", "-ww", "-rLL=2000n", "-rHY=0", "-P-cbou", page});
    groff.waitForFinished(30000);
    *warnings = QString::fromUtf8(groff.readAllStandardError());
    QMap<QString, Section> sections;
    QString current;
    // Seven spaces are the normal indent of a section, where a tag starts; its description lies
    // deeper and does not match. A plain paragraph starts at the same indent, so its first word is
    // listed as a tag too.
    static const QRegularExpression tag(QStringLiteral("^ {7}(\\S+)"));
    for (const QString& line : QString::fromUtf8(groff.readAllStandardOutput()).split(u'\n')) {
        // Text in the first column is a heading. The page's header and footer lines start there as
        // well and become names that no test looks up.
        if (!line.isEmpty() && !line.front().isSpace()) {
            current = line.trimmed();
            continue;
        }
        Section& section = sections[current];
        section.text += line + u'\n';
        if (const auto match = tag.match(line); match.hasMatch()) section.tags.append(match.captured(1));
    }
    return sections;
}

QStringList optionsIn(const QString& text) {
    // The look-behind demands that no letter, digit or hyphen stands before the option. In
    // "pelmora-cli [--json]" the hyphen before "cli" follows a letter, so only --json is found.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    QStringList options;
    for (auto it = option.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(1);
        // Keeps the first mention of each option, in the order of the text.
        if (!options.contains(found)) options.append(found);
    }
    return options;
}

// The lines of a --help text under a heading ("commands:"), without their indent.
QStringList linesUnder(const QString& help, const QString& heading) {
    QStringList lines;
    // Collecting starts after the heading and ends at the first line without the two-space indent,
    // an empty line included. A missing heading gives an empty list, which is why the callers
    // check the size of the result.
    bool inside = false;
    for (const QString& line : help.split(u'\n')) {
        if (line == heading)
            inside = true;
        else if (inside && line.startsWith(QLatin1String("  ")))
            lines.append(line.trimmed());
        else if (inside)
            break;
    }
    return lines;
}

} // namespace

class TestManPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, so no test runs without groff.
        if (QStandardPaths::findExecutable(QStringLiteral("groff")).isEmpty())
            QSKIP("groff is not installed: the pages cannot be set");
    }

    void pagesSetWithoutWarnings_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("pelmora-cli") << "pelmora-cli.1"
                                     << QStringList{"NAME",        "SYNOPSIS", "DESCRIPTION",
                                                    "OPTIONS",     "COMMANDS", "EXIT STATUS",
                                                    "ENVIRONMENT", "FILES",    "SEE ALSO"};
        QTest::newRow("pelmora-vpn") << "pelmora-vpn.1"
                                     << QStringList{"NAME",        "SYNOPSIS",  "DESCRIPTION",
                                                    "OPTIONS",     "ARGUMENTS", "EXIT STATUS",
                                                    "ENVIRONMENT", "FILES",     "SEE ALSO"};
    }

    void pagesSetWithoutWarnings() {
        QFETCH(QString, page);
        QFETCH(QStringList, sections);
        QString warnings;
        const QMap<QString, Section> set = render(pagePath(page), &warnings);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
        // A heading without text below it is not enough: the section must hold something besides
        // spaces.
        for (const QString& name : sections)
            QVERIFY2(set.contains(name) && !set.value(name).text.trimmed().isEmpty(), qPrintable(name));
    }

    void cliPageHasEveryOptionAndCommand() {
        QString warnings;
        const QMap<QString, Section> page = render(pagePath(QStringLiteral("pelmora-cli.1")), &warnings);
        const Run help = cli({"--help"});
        QCOMPARE(help.exitCode, 0);
        // The usage is the text before the first empty line, which leaves out the options
        // mentioned later among the commands.
        const QString usage = help.out.section(QStringLiteral("\n\n"), 0, 0);
        const QStringList options = optionsIn(usage);
        // Guards the loop below, which would pass without checking anything if no option were
        // recognised.
        QVERIFY2(options.contains(QStringLiteral("--version")), qPrintable(usage));
        for (const QString& option : options)
            QVERIFY2(page.value("OPTIONS").tags.contains(option), qPrintable(option));

        const QStringList commands = linesUnder(help.out, QStringLiteral("commands:"));
        // A floor for the same reason: a changed heading or indent would give a short or empty
        // list and let the loop pass unnoticed.
        QVERIFY(commands.size() >= 19);
        for (const QString& listed : commands) {
            const QString name = listed.section(u' ', 0, 0);
            QVERIFY2(page.value("COMMANDS").tags.contains(name), qPrintable(name));
            // The command's own options, as its --help gives them.
            const Run own = cli({name, "--help"});
            QCOMPARE(own.exitCode, 0);
            // Keeps only what follows the command's name in the first line. Options in front of
            // the name belong to the whole program and are looked up under OPTIONS instead.
            const QString ownUsage = own.out.section(u'\n', 0, 0).section(name, 1, -1);
            for (const QString& option : optionsIn(ownUsage))
                QVERIFY2(page.value("COMMANDS").text.contains(option), qPrintable(name + u' ' + option));
        }
    }

    void exitStatusesAreTheProgramsOwn() {
        QString warnings;
        const Section exit =
            render(pagePath(QStringLiteral("pelmora-cli.1")), &warnings).value("EXIT STATUS");
        // One run for each outcome: a success, a file that does not exist, and an argument the
        // command does not take.
        QStringList statuses{
            QString::number(cli({"--version"}).exitCode),
            QString::number(cli({"--json", "file", "/nonexistent/pelmora/file.bin"}).exitCode),
            QString::number(cli({"--json", "whoami", "extra"}).exitCode)};
        // Pins the numbers first, so the page is not compared with the -1 of a run that failed to
        // finish.
        QCOMPARE(statuses, (QStringList{"0", "1", "2"}));
        // Exact order and no extras, so each paragraph of this section has to be a tagged status;
        // an introductory sentence would add its first word to the tags.
        QCOMPARE(exit.tags, statuses);
    }

    void vpnPageHasEveryOptionAndArgument() {
        QString warnings;
        const QMap<QString, Section> page = render(pagePath(QStringLiteral("pelmora-vpn.1")), &warnings);
        const Run help = run(QStringLiteral(PELMORA_BINARY_DIR "/shell/pelmora-vpn"), {"--help"});
        QCOMPARE(help.exitCode, 0);
        const QStringList options = linesUnder(help.out, QStringLiteral("options:"));
        // As with the commands, a short list would mean that the help text was not understood.
        QVERIFY(options.size() >= 5);
        for (const QString& line : options) {
            const QString option = line.section(u' ', 0, 0);
            QVERIFY2(page.value("OPTIONS").tags.contains(option), qPrintable(option));
            // "--scan PATH|URL": the value's name as well.
            const QString value = line.section(u' ', 1, 1);
            // An upper-case start marks a value's name. In "--scan PATH|URL" the second field is
            // "PATH|URL"; where the option is followed by two or more spaces that field is empty,
            // and only the tag is checked.
            if (!value.isEmpty() && value.at(0).isUpper())
                QVERIFY2(page.value("OPTIONS").text.contains(value), qPrintable(line));
        }
        const QStringList arguments = linesUnder(help.out, QStringLiteral("arguments:"));
        QCOMPARE(arguments.size(), 2);
        for (const QString& line : arguments) {
            // "dovuvevude://LINK": the tag is LINK, and the section names the scheme.
            const QString argument = line.section(u' ', 0, 0);
            // Takes the part after the last "://", or the whole argument when there is none.
            const QString name = argument.section(QStringLiteral("://"), -1);
            QVERIFY2(page.value("ARGUMENTS").tags.contains(name), qPrintable(argument));
            if (argument != name)
                QVERIFY2(page.value("ARGUMENTS").text.contains(argument.chopped(name.size())),
                         qPrintable(argument));
        }
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_man_pages.moc"
