#include "account/password_checker_state.h"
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
    const QLocale shown = UserLanguage::load(translator, QLocale::system());
    QCoreApplication::installTranslator(&translator);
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
        const QString german = QStringLiteral("1 Bedrohung gefunden|de_DE|1.234,5|1,3 Tsd.");
        const QString english = QStringLiteral("1 threat found|en_US|1,234.5|1.3k");
        QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << german;
        QTest::newRow("LANGUAGE order, first has none")
            << QStringList{"LANGUAGE=fr:de", "LANG=fr_FR.UTF-8"} << german;
        QTest::newRow("LANGUAGE order, English first")
            << QStringList{"LANGUAGE=fr:en:de", "LANG=de_DE.UTF-8"} << english;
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
    }

    void followsTheSession() {
        QFETCH(QStringList, variables);
        QFETCH(QString, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
            environment.remove(QString::fromLatin1(name));
        for (const QString& variable : std::as_const(variables))
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(reportArgument)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
    }
};

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], reportArgument) == 0) return reportLanguage(argc, argv);
    QCoreApplication app(argc, argv);
    UserLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_user_language.moc"
