#include "platform/app_dirs.h"
#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "platform/feedback.h"
#include "platform/file_picker.h"
#include "platform/log.h"
#include "platform/package_info.h"
#include "platform/platform_exception.h"
#include "platform/preferences.h"
#include "platform/share.h"
#include "platform/url_opener.h"

#include "build_config.h"
#include "support/signal_values.h"
#include "support/squatted_folder.h"
#include "support/wait_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Sets (or, with no value, unsets) environment variables for a scope, then puts them back.
class EnvironmentChange {
public:
    EnvironmentChange(std::initializer_list<std::pair<const char*, std::optional<QString>>> changes) {
        for (const auto& [name, value] : changes) {
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                       : std::nullopt);
            if (value)
                qputenv(name, value->toLocal8Bit());
            else
                qunsetenv(name);
        }
    }
    ~EnvironmentChange() {
        for (const auto& [name, value] : m_saved)
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
    }
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

} // namespace

class TestPlatformServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Moves the standard locations to test folders, so the user's own settings stay untouched.
        // It has to come before the first preference or folder is opened.
        QStandardPaths::setTestModeEnabled(true);
        AppIdentity::apply();
        // Later tests open mail and web links and look only at the opened signal, so launching is
        // switched off once on the shared instance.
        UrlOpener::instance().setLaunching(false);
    }

    // An empty link column means that no link may be found. The refused rows include near misses:
    // a path containing the scheme name, a drive letter that reads like a one-letter scheme, and a
    // file link, which is a valid URL yet not a deep link.
    void linkFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");
        QTest::newRow("scan link") << QStringList{"dovuvevude://scan"} << "dovuvevude://scan";
        QTest::newRow("after an option")
            << QStringList{"--verbose", "dovuvevude://scan?x=1"} << "dovuvevude://scan?x=1";
        QTest::newRow("other scheme is still a link")
            << QStringList{"https://a.example/p"} << "https://a.example/p";
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("absolute path") << QStringList{"/home/user/dovuvevude:scan"} << "";
        QTest::newRow("relative path") << QStringList{"notes.txt"} << "";
        QTest::newRow("drive letter") << QStringList{"C:/Users/x"} << "";
        QTest::newRow("file link") << QStringList{"file:///tmp/x"} << "";
        QTest::newRow("invalid link") << QStringList{"dovuvevude://sc an%zz"} << "";
    }

    void linkFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        const auto found = DeepLinks::linkFromArguments(arguments);
        QCOMPARE(found ? found->toString() : QString(), link);
    }

    void laterLinksAreAnnounced() {
        QSignalSpy links(&DeepLinks::instance(), &DeepLinks::linkReceived);
        DeepLinks::instance().setInitialLink(QUrl("dovuvevude://scan"));
        QCOMPARE(test_support::waitTask(DeepLinks::instance().getInitialLink()),
                 std::optional(QUrl("dovuvevude://scan")));
        DeepLinks::instance().deliver(QUrl("dovuvevude://scan/2"));
        // The spy was attached before setInitialLink, so a count of 1 also shows that the initial
        // link is not announced; it is available only through getInitialLink.
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.at(0).at(0).toUrl(), QUrl("dovuvevude://scan/2"));
    }

    // An empty list must be read back as an empty list and not as "no value", and an item with a
    // comma must not be split in two.
    void preferencesRoundTrip_data() {
        QTest::addColumn<QStringList>("list");
        QTest::newRow("empty") << QStringList{};
        QTest::newRow("one") << QStringList{"DE"};
        QTest::newRow("several") << QStringList{"GB", "DE", "FR"};
        QTest::newRow("comma inside") << QStringList{"a,b", "c"};
    }

    void preferencesRoundTrip() {
        QFETCH(QStringList, list);
        const QString key = QStringLiteral("test_list");
        // The stored value outlives a row, and even the whole run, so the key is removed before
        // its absence is checked.
        Preferences::remove(key);
        QCOMPARE(Preferences::stringListValue(key), std::nullopt);
        Preferences::setStringList(key, list);
        QCOMPARE(Preferences::stringListValue(key), std::optional(list));
        Preferences::setBool(QStringLiteral("test_flag"), true);
        QCOMPARE(Preferences::boolValue(QStringLiteral("test_flag")), std::optional(true));
        QVERIFY(QFileInfo(Preferences::open()->fileName()).fileName().contains(AppIdentity::applicationName));
    }

    void failedPreferencesWriteThrows() {
        const QString file = Preferences::open()->fileName();
        QFile::remove(file);
        // A folder with the name of the settings file makes the write fail, even for root, whom
        // permission bits would not stop. It is removed afterwards so that preferences can be
        // written again.
        QVERIFY(QDir().mkpath(file));
        QVERIFY_THROWS_EXCEPTION(PreferencesException, Preferences::setBool(QStringLiteral("k"), true));
        QVERIFY(QDir(file).removeRecursively());
    }

    void runtimeDirIsPrivate() {
        QTemporaryDir base;
        qputenv("XDG_RUNTIME_DIR", base.path().toLocal8Bit());
        const QString dir = AppDirs::runtimeDir();
        // Unset before the checks, because a failing QCOMPARE returns at once and would leave the
        // variable pointing at a deleted folder.
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(dir, base.path() + "/com.brantlow.dovuvevude");
        // In Qt's permission flags the mask 0x0077 covers the read, write and execute bits of
        // group and others; none of them may be set.
        QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFileInfo(AppDirs::applicationSupportDir()).isDir());
    }

    // With no XDG_RUNTIME_DIR, a folder under the temporary folder that another user could have
    // made first is never used: a fresh private one stands in for it, the same for every call.
    void squattedRuntimeDirIsNeverUsed_data() { test_support::addSquatRows(); }

    void squattedRuntimeDirIsNeverUsed() {
        QFETCH(test_support::Squat, kind);
        const test_support::ScratchTemp temp;
        QVERIFY(temp.isValid());
        const QString squatted = temp.runtimeFolder();
        const test_support::SquatResult made = test_support::squat(squatted, kind);
        if (!made.skip.isEmpty()) QSKIP(qPrintable(made.skip));
        QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
        const QString before = test_support::describeFolder(squatted);
        const EnvironmentChange environment{{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", temp.path()}};

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the runtime folder .* cannot be used"));
        const QString dir = AppDirs::runtimeDir();
        QCOMPARE(temp.fallbacks(), QStringList{dir});
        const QFileInfo info(dir);
        QVERIFY(info.isDir() && !info.isSymLink());
        QCOMPARE(info.ownerId(), ::getuid());
        QCOMPARE(info.permissions() & 0x0077, QFileDevice::Permissions());
        // One line said so; later calls keep the same folder.
        QTest::failOnWarning(QRegularExpression("the runtime folder"));
        QCOMPARE(AppDirs::runtimeDir(), dir);
        QCOMPARE(test_support::describeFolder(squatted), before);
    }

    void noRuntimeDirAtAllThrows_data() {
        QTest::addColumn<QString>("tempName");
        QTest::addColumn<bool>("file");
        QTest::newRow("temporary folder missing") << "missing" << false;
        QTest::newRow("temporary folder is a file") << "plain-file" << true;
    }

    void noRuntimeDirAtAllThrows() {
        QFETCH(QString, tempName);
        QFETCH(bool, file);
        const QTemporaryDir scratch;
        const QString temp = scratch.filePath(tempName);
        if (file) QVERIFY(QFile(temp).open(QIODevice::WriteOnly));
        const EnvironmentChange environment{{"XDG_RUNTIME_DIR", std::nullopt}, {"TMPDIR", temp}};
        try {
            AppDirs::runtimeDir();
            QFAIL("a runtime folder was answered");
        } catch (const DirectoryException& failure) {
            const QString expected = file ? "no private one could be made in " + temp
                                          : "the temporary folder " + temp + " does not exist";
            QVERIFY2(QString::fromUtf8(failure.what()).contains(expected), failure.what());
        }
    }

    void desktopStandInsAreObservable() {
        QSignalSpy performed(&Feedback::instance(), &Feedback::performed);
        Feedback::instance().selectionClick();
        Feedback::instance().heavyImpact();
        QCOMPARE(test_support::signalValues<Feedback::Kind>(performed),
                 (QList<Feedback::Kind>{Feedback::Kind::SelectionClick, Feedback::Kind::HeavyImpact}));

        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        QVERIFY(UrlOpener::instance().openUrl(QUrl("mailto:support@pelmora.example")));
        QCOMPARE(test_support::signalValues<QUrl>(opened),
                 QList<QUrl>{QUrl("mailto:support@pelmora.example")});

        // A Linux desktop has no share sheet: the share becomes a new mail.
        QSignalSpy shared(&Share::instance(), &Share::shared);
        // Drops the mail link recorded by the openUrl call above, so the comparison below sees
        // just the one made by share.
        opened.clear();
        Share::instance().share(QStringLiteral("Pelmora VPN — share me"), QStringLiteral("Pelmora"));
        QCOMPARE(shared.size(), 1);
        QCOMPARE(shared.at(0),
                 (QList<QVariant>{QStringLiteral("Pelmora VPN — share me"), QStringLiteral("Pelmora")}));
        // Subject and body are percent-encoded as UTF-8: a space becomes %20 and the long dash
        // becomes %E2%80%94.
        QCOMPARE(test_support::signalValues<QUrl>(opened),
                 QList<QUrl>{QUrl::fromEncoded(
                     "mailto:?subject=Pelmora&body=Pelmora%20VPN%20%E2%80%94%20share%20me")});
    }

    void secretsNeverPrint() {
        QString out;
        const Sensitive token(QStringLiteral("eyJhbGciOi.secret"));
        // The temporary QDebug writes its text out when it is destroyed at the end of this
        // statement, so out is complete on the next line.
        QDebug(&out) << "token" << token;
        QVERIFY(!out.contains(QStringLiteral("secret")));
        QVERIFY(out.contains(QStringLiteral("<redacted>")));
        QCOMPARE(token.reveal(), QStringLiteral("eyJhbGciOi.secret"));
    }

    void filePicker() {
        FilePicker& picker = FilePicker::instance();
        // Without a host to show a dialog, picking fails. This must run before attachHost, since
        // the picker is shared.
        QVERIFY_THROWS_EXCEPTION(PlatformException, test_support::waitTask(picker.pickNativeFile()));
        picker.attachHost();
        QSignalSpy requests(&picker, &FilePicker::requested);
        QTemporaryDir dir;

        // The task starts running when it is called, so the request is already recorded before
        // anything waits for the answer.
        auto chosen = picker.pickNativeFolder(QStringLiteral("Choose a folder"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).value<FilePicker::Mode>(), FilePicker::Mode::Folder);
        // A second pick is refused while the first is open, and the refusal must leave the first
        // one able to complete.
        QVERIFY_THROWS_EXCEPTION(PlatformException, test_support::waitTask(picker.pickNativeFile()));
        picker.complete(QUrl::fromLocalFile(dir.path()));
        QCOMPARE(test_support::waitTask(std::move(chosen)), std::optional(QFile::encodeName(dir.path())));

        auto cancelled = picker.pickNativeFile();
        picker.cancel();
        QCOMPARE(test_support::waitTask(std::move(cancelled)), std::nullopt);

        auto orphaned = picker.pickNativeFile();
        // Losing the host ends an open pick like a cancel, with no value and no exception.
        // Otherwise the waiting task would hang.
        picker.detachHost();
        QCOMPARE(test_support::waitTask(std::move(orphaned)), std::nullopt);
    }

    // The services reach QML as singletons of the module, and the QML helpers load.
    void qmlFaces() {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QSignalSpy performed(&Feedback::instance(), &Feedback::performed);
        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "import Pelmora.Platform\n"
                          "Item {\n"
                          "  property string version: PackageInfo.version + '+' + PackageInfo.buildNumber\n"
                          "  WindowDragArea { anchors.fill: parent }\n"
                          "  FilePickerHost {}\n"
                          "  Component.onCompleted: {\n"
                          "    Feedback.lightImpact(); UrlOpener.openUrl('https://pelmora.example/terms')\n"
                          "  }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("version").toString(),
                 QStringLiteral(PELMORA_VERSION_NAME "+" PELMORA_BUILD_NUMBER));
        QCOMPARE(test_support::signalValues<Feedback::Kind>(performed),
                 QList<Feedback::Kind>{Feedback::Kind::LightImpact});
        QCOMPARE(test_support::signalValues<QUrl>(opened),
                 QList<QUrl>{QUrl("https://pelmora.example/terms")});
        QVERIFY(test_support::waitTask([]() -> QCoro::Task<bool> {
            auto pending = FilePicker::instance().pickNativeFile();
            FilePicker::instance().cancel();
            const std::optional<QByteArray> path = co_await pending;
            co_return !path.has_value();
        }()));
    }
};

// The QML test creates visual items, so this program needs a GUI application and not just an event
// loop.
QTEST_MAIN(TestPlatformServices)
#include "tst_platform_services.moc"
