// Launches the real pelmora-vpn program, each run with its own runtime, home and data folders.
#include "build_config.h"
#include "platform/app_identity.h"
#include "single_instance.h"
#include "support/isolated_environment.h"
#include "support/squatted_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Starts the built program as a child process and judges it from outside, by its exit code, its
// standard error and the socket file it creates. Launches made through one helper object share a
// root folder, so a later one can find an earlier one, while separate tests stay apart. The tests
// cover a start that fails on bad settings, the handover to a running instance, and the choice of
// a runtime folder when the usual one is absent. This limit applies to each single wait.
constexpr int exitTimeoutMs = 30000;

// Declare it before the processes it starts: locals are destroyed in reverse order, so the
// processes go before their folder is removed.
class Launches {
public:
    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }
    // Holds only while the program uses the run folder under the root, so not for launches that
    // take XDG_RUNTIME_DIR out.
    QString socketPath() const {
        return path("run") + QLatin1Char('/') + QLatin1String(AppIdentity::identifier) + QLatin1Char('/') +
               QLatin1String(SingleInstance::socketFileName);
    }

    // extra: variables to set; a null value takes the variable out.
    std::unique_ptr<QProcess> start(const QStringList& arguments,
                                    const QHash<QString, QString>& extra = {}) const {
        QProcessEnvironment environment = test_support::isolatedEnvironment(m_root.path());
        // Applied after the isolated defaults so that these values win. An empty but non-null
        // string sets the variable to empty instead of removing it.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            if (it.value().isNull())
                environment.remove(it.key());
            else
                environment.insert(it.key(), it.value());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(PELMORA_BINARY_DIR "/shell/pelmora-vpn"), arguments);
        return process;
    }

private:
    QTemporaryDir m_root;
};

// The exit code means something only once the process has ended.
QByteArray describe(QProcess& process) {
    return "exit code " + QByteArray::number(process.exitCode()) + ", standard error:\n" +
           process.readAllStandardError();
}

// Asks politely first and kills only after the limit, so the worst case is two full waits. After a
// clean end the last wait returns at once.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(exitTimeoutMs)) process.kill();
    process.waitForFinished(exitTimeoutMs);
}

} // namespace

class TestLaunch : public QObject {
    Q_OBJECT

private slots:
    void failedStartExitsAtOnceAndLeavesTheNameFree_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QByteArray>("fileContent");
        QTest::addColumn<QString>("reason");
        // The null content means that the variable takes the address itself; the other row's
        // content goes into a file and the variable takes its path.
        QTest::newRow("plain http backend") << "PELMORA_BACKEND_URL" << QByteArray() << "must use https";
        QTest::newRow("configuration not JSON")
            << "PELMORA_DEV_CONFIG" << QByteArray("baseUrl = nowhere\n") << "is not a JSON object";
    }

    void failedStartExitsAtOnceAndLeavesTheNameFree() {
        QFETCH(QString, variable);
        QFETCH(QByteArray, fileContent);
        QFETCH(QString, reason);
        Launches launches;
        QString value = QStringLiteral("http://example.com");
        if (!fileContent.isNull()) {
            value = launches.path("dev-config.json");
            QFile file(value);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file object closes at the end of this block, which flushes the content to disk
            // before the program starts.
            file.write(fileContent);
        }

        const auto failed = launches.start({}, {{variable, value}});
        QVERIFY2(failed->waitForFinished(exitTimeoutMs), "the failed launch is still running");
        const QString error = QString::fromUtf8(failed->readAllStandardError());
        // Tells a deliberate exit with code 1 from a crash.
        QCOMPARE(failed->exitStatus(), QProcess::NormalExit);
        QVERIFY2(failed->exitCode() == 1, qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Pelmora VPN could not start:")), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(!QFileInfo::exists(launches.socketPath()), "the failed launch left its instance socket");

        // A healthy launch now opens its own window and holds the name.
        const auto healthy = launches.start({});
        // Also stops waiting when the process ends, so a failed start is reported at once and not
        // after 30 seconds; the next check tells the two outcomes apart.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(launches.socketPath()) ||
                                      healthy->state() == QProcess::NotRunning,
                                  "the healthy launch neither started nor ended", exitTimeoutMs);
        QVERIFY2(healthy->state() == QProcess::Running, describe(*healthy).constData());

        // A later launch hands its link to it and ends.
        const auto later = launches.start({QStringLiteral("dovuvevude://scan")});
        QVERIFY2(later->waitForFinished(exitTimeoutMs), "the later launch did not hand over its link");
        QVERIFY2(later->exitCode() == 0, describe(*later).constData());
        // The handover must not end the instance that received the link.
        QVERIFY2(healthy->state() == QProcess::Running, describe(*healthy).constData());
        stop(*healthy);
    }

    // Without XDG_RUNTIME_DIR, a runtime folder someone else made first is left alone: the app
    // starts with a private one of its own and says so in one line.
    void squattedRuntimeFolderIsLeftAlone_data() { test_support::addSquatRows(); }

    void squattedRuntimeFolderIsLeftAlone() {
        QFETCH(test_support::Squat, kind);
        const test_support::ScratchTemp temp;
        QVERIFY(temp.isValid());
        const QString squatted = temp.runtimeFolder();
        const test_support::SquatResult made = test_support::squat(squatted, kind);
        if (!made.skip.isEmpty()) QSKIP(qPrintable(made.skip));
        QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
        // Taken before the launch, so any change the program makes to the folder shows in the
        // comparison.
        const QString before = test_support::describeFolder(squatted);
        Launches launches;
        const auto app = launches.start(
            {}, {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}, {QStringLiteral("TMPDIR"), temp.path()}});
        // Requires exactly one fallback folder: with none or two the condition stays false, even
        // if a socket exists.
        const auto socket = [&temp] {
            const QStringList folders = temp.fallbacks();
            return folders.size() == 1 && QFileInfo::exists(folders.first() + QLatin1Char('/') +
                                                            QLatin1String(SingleInstance::socketFileName));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(socket() || app->state() == QProcess::NotRunning,
                                  "the launch neither started nor ended", exitTimeoutMs);
        // describe() takes the standard error, which is read below.
        if (app->state() != QProcess::Running) QFAIL(describe(*app).constData());
        QCOMPARE(test_support::describeFolder(squatted), before);
        // Stopped before its standard error is read, so the count below covers the whole run,
        // shutdown included.
        stop(*app);
        const QString error = QString::fromUtf8(app->readAllStandardError());
        QCOMPARE(error.count(QStringLiteral("cannot be used")), 1);
        QVERIFY2(error.contains(squatted), qPrintable(error));
    }

    // Where no private runtime folder can be made, the start fails with its reason.
    void noRuntimeFolderEndsTheStart() {
        const QTemporaryDir scratch;
        const QString temp = scratch.filePath(QStringLiteral("plain-file"));
        // The temporary QFile creates an empty file and closes it at once. With TMPDIR naming a
        // plain file, no folder can be made beneath it.
        QVERIFY(QFile(temp).open(QIODevice::WriteOnly));
        Launches launches;
        const auto app = launches.start(
            {}, {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}, {QStringLiteral("TMPDIR"), temp}});
        QVERIFY2(app->waitForFinished(exitTimeoutMs), "the launch is still running");
        const QString error = QString::fromUtf8(app->readAllStandardError());
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        QVERIFY2(app->exitCode() == 1, qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Pelmora VPN could not start:")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("no private one could be made")), qPrintable(error));
    }
};

// The caller owns the returned test object.
std::unique_ptr<QObject> makeLaunchTest() {
    return std::make_unique<TestLaunch>();
}

#include "tst_launch.moc"
