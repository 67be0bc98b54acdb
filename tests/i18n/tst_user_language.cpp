/*
 * Tests which language and number formats a start-up picks from the session's variables, and how
 * the pseudo-locale reshapes texts. The program plays two parts: run normally it is the test, and
 * run with one special argument it performs the start-up's language steps, prints a one-line
 * report and exits. followsTheSession starts the program again in that second part under a
 * controlled environment and compares the line. The pseudo-locale cases call the stretching code
 * directly in the test process.
 */
#include "account/password_checker_state.h"
#include "i18n/pseudo_locale.h"
#include "i18n/user_language.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTranslator>
#include <QtTest>
#include <cstdio>
#include <cstring>

namespace {

constexpr auto reportArgument = "--report-language";

// What a start-up under the environment it was given chose: a translated text, the locale dates
// and numbers are shown in, and numbers in it.
int reportLanguage(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTranslator translator;
    // Wraps the translator before a catalogue is loaded into it; the load below fills the same
    // object, so the order does no harm.
    PseudoLocale::Translator pseudo(translator);
    const QLocale user = QLocale::system();
    const QLocale shown = UserLanguage::load(translator, user);
    // One of the two is installed: the pseudo form if the user's locale asks for it, otherwise the
    // plain catalogue.
    QCoreApplication::installTranslator(PseudoLocale::asked(user) ? &pseudo : &translator);
    // fmt() takes no locale, so the translator and the default locale are both in place before the
    // report is built.
    QLocale::setDefault(shown);
    const QString report = QCoreApplication::translate("DeviceScanScreenState", "1 threat found") + u'|' +
                           shown.name() + u'|' + shown.toString(1234.5, 'f', 1) + u'|' +
                           PasswordCheckerState::fmt(1250);
    std::puts(report.toUtf8().constData());
    return 0;
}

} // namespace

// The language is the user's: the start-up is run in a child with the variables a session sets.
class UserLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheSession_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("expected");
        // The parts are the text, the locale's name, 1234.5 with one decimal, and 1250 shortened.
        // German swaps the two separators and has its own word for thousand.
        const QString german = QStringLiteral("1 Bedrohung gefunden|de_DE|1.234,5|1,3 Tsd.");
        const QString english = QStringLiteral("1 threat found|en_US|1,234.5|1.3k");
        QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << german;
        QTest::newRow("LANGUAGE order, first has none")
            << QStringList{"LANGUAGE=fr:de", "LANG=fr_FR.UTF-8"} << german;
        // French has no catalogue and is passed over; English comes next and wins over the German
        // after it and in LANG.
        QTest::newRow("LANGUAGE order, English first")
            << QStringList{"LANGUAGE=fr:en:de", "LANG=de_DE.UTF-8"} << english;
        // Austrian formats group digits with a no-break space, so the text is the German one but
        // the number differs from the de_DE row.
        QTest::newRow("LC_ALL over LANG, its own formats")
            << QStringList{"LC_ALL=de_AT.UTF-8", "LANG=en_US.UTF-8"}
            << QStringLiteral("1 Bedrohung gefunden|de_AT|1\u00A0234,5|1,3 Tsd.");
        // The messages follow LC_MESSAGES, the numbers LC_NUMERIC (here LANG's).
        QTest::newRow("LC_MESSAGES German, numbers from LANG")
            << QStringList{"LC_MESSAGES=de_DE.UTF-8", "LANG=en_US.UTF-8"}
            << QStringLiteral("1 Bedrohung gefunden|de_DE|1,234.5|1.3 Tsd.");
        QTest::newRow("no catalogue for the language") << QStringList{"LANG=fr_FR.UTF-8"} << english;
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << english;
        QTest::newRow("C ignores LANGUAGE") << QStringList{"LANG=C", "LANGUAGE=de"} << english;
        QTest::newRow("nothing set") << QStringList{} << english;
        // The text and the k are reshaped, but the locale stays en_US and the digits stay plain.
        QTest::newRow("pseudo-locale first")
            << QStringList{"LANGUAGE=en_XA:de", "LANG=en_US.UTF-8"}
            << QStringLiteral("[1 ŧħřḗȧŧ ƒǿŭƞḓ ~~~]|en_US|1,234.5|[1.3ķ ~~]");
    }

    void followsTheSession() {
        QFETCH(QStringList, variables);
        QFETCH(QString, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is kept so the child can run as its parent does. These five
        // are removed so the tester's own session cannot decide the result.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
            environment.remove(QString::fromLatin1(name));
        // Split at the first equals sign: the name before it, everything after it as the value.
        for (const QString& variable : std::as_const(variables))
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess child;
        child.setProcessEnvironment(environment);
        // A new process, because the locale variables must be in place before Qt first reads them.
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(reportArgument)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // The child's puts() ends the line with a newline, which trimmed() removes.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
    }

    void pseudoForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a word") << QStringLiteral("Connect") << QStringLiteral("[Ƈǿƞƞḗƈŧ ~~]");
        // Placeholders keep their plain letters, the L and n included, and the padding is split
        // into groups of five.
        QTest::newRow("placeholders stay") << QStringLiteral("Could not save: %1 (%L2, %n)")
                                           << QStringLiteral("[Ƈǿŭŀḓ ƞǿŧ şȧṽḗ: %1 (%L2, %n) ~~~~~ ~~~]");
        QTest::newRow("an ampersand")
            << QStringLiteral("Verify & continue") << QStringLiteral("[Ṽḗřīƒẏ & ƈǿƞŧīƞŭḗ ~~~~]");
        QTest::newRow("a lone percent sign")
            << QStringLiteral("100% sure") << QStringLiteral("[100% şŭřḗ ~~]");
        // With no letter outside the placeholders there is nothing to reshape, so the text comes
        // back without brackets or padding.
        QTest::newRow("no letters") << QStringLiteral("%1 (%2)") << QStringLiteral("%1 (%2)");
        QTest::newRow("a dash") << QStringLiteral("—") << QStringLiteral("—");
        QTest::newRow("empty") << QString() << QString();
    }

    void pseudoForm() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PseudoLocale::stretch(text), expected);
    }

    void pseudoFormIsAboutFortyPercentLonger() {
        const QString text =
            QStringLiteral("Secure your connection automatically every time you open Pelmora.");
        const QString stretched = PseudoLocale::stretch(text);
        // The text has 65 characters, so the result must have 91 to 97. Short texts may grow by
        // more: "Connect" goes from 7 to 11.
        QVERIFY2(stretched.size() >= text.size() * 1.4 && stretched.size() <= text.size() * 1.5,
                 qPrintable(stretched));
        QVERIFY(stretched.startsWith(QStringLiteral("[Şḗƈŭřḗ ẏǿŭř")));
        QVERIFY(stretched.endsWith(QStringLiteral("~]")));
        // The English catalogue's answer is what is stretched; without one, the source.
        const QTranslator english;
        // Nothing is loaded into the wrapped translator, so the source itself is stretched, and
        // the wrapper still reports that it is not empty.
        const PseudoLocale::Translator pseudo(english);
        QCOMPARE(pseudo.translate("SettingsScreen", "Connect"), QStringLiteral("[Ƈǿƞƞḗƈŧ ~~]"));
        QVERIFY(!pseudo.isEmpty());
    }
};

// Written out instead of using a QTest macro because the report must branch off before an
// application object exists: reportLanguage makes its own, and a process may have only one.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], reportArgument) == 0) return reportLanguage(argc, argv);
    QCoreApplication app(argc, argv);
    UserLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_user_language.moc"
