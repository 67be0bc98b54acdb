// The device scan screen over real trees: the real scan service and malware database (seed filter,
// devserver names), folder picks of the test's choosing, and both systems' wording.
#include "backend/brain.h"
#include "build_config.h"
#include "platform/app_identity.h"
#include "scan/device_scan_screen_state.h"
#include "scan/device_scan_service.h"
#include "scan/malware_db.h"
#include "scan/scanner_service.h"
#include "scan_test_util.h"
#include "support/accessibility_walk.h"
#include "support/deep_tree.h"
#include "support/devserver_fixture.h"
#include "support/qml_fixture.h"
#include "support/screen_sizes.h"
#include "support/wait_task.h"

#include "platform/file_picker.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QThreadPool>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, bytes);
}

// A screen over a scan service confined to its own root, with the folder the "user" picks.
struct Rig {
    // Members are destroyed in reverse order, which this order relies on: the QML fixture goes
    // before the state it is bound to, the state before the service it refers to, and the
    // temporary directory last.
    QTemporaryDir dir;
    std::unique_ptr<DeviceScanService> service;
    // The answer of the folder picker, where no value is a cancelled pick. It holds bytes and not
    // a QString, because a folder name need not be valid UTF-8.
    std::optional<QByteArray> picked;
    int settingsOpened = 0;
    std::unique_ptr<DeviceScanScreenState> state;
    testing::QmlFixture fixture;
    QObject* screen = nullptr;

    // The platform argument, not the system the test runs on, picks both the scan profile and the
    // wording, so the two systems' screens are tested on either host.
    explicit Rig(DeviceScanPlatform platform = DeviceScanPlatform::Linux, bool embedded = false) {
        QProcessEnvironment environment;
        // This home is a path inside the scan root: the files of /home/ann are found under
        // root/home/ann in the temporary directory.
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ann"));
        DeviceScanService::Options options;
        options.profile = platform == DeviceScanPlatform::Mac ? scan::ScanProfile::forMacos()
                                                              : scan::ScanProfile::forLinux();
        options.root = QFile::encodeName(dir.filePath(QStringLiteral("root")));
        options.environment = environment;
        // Downloads exists but is empty, so a system scan of a fresh rig has nothing to match and
        // ends clean.
        QDir().mkpath(dir.filePath(QStringLiteral("root/home/ann/Downloads")));
        service =
            std::make_unique<DeviceScanService>(MalwareDb::instance(), ScannerService::instance(), options);
        // The value is read when the pick runs, not when the rig is built, so a test can change
        // the answer between scans. The coroutine has nothing to wait for and finishes at once,
        // which lets a test check busy() right after scanFolder().
        auto pick = [this]() -> QCoro::Task<std::optional<QByteArray>> { co_return picked; };
        state = std::make_unique<DeviceScanScreenState>(
            *service, MalwareDb::instance(), pick, deviceScanWording(platform), [this] { ++settingsOpened; });
        screen = fixture.load(QStringLiteral("qrc:/qt/qml/Pelmora/Scan/DeviceScanScreen.qml"),
                              {{QStringLiteral("screenState"), QVariant::fromValue(state.get())},
                               {QStringLiteral("embedded"), embedded}});
    }
    // A failed check returns mid-scan: the scan must end before its service and state go.
    ~Rig() {
        // qWaitFor keeps the event loop turning, so the end of the scan can be delivered here. On
        // a timeout it can only warn, and the members are destroyed all the same.
        if (state && !QTest::qWaitFor([this] { return !state->busy(); }, 30000))
            qWarning("the scan did not end within 30 s of the test's end");
    }
    QString root() const { return dir.filePath(QStringLiteral("root")); }
    // These folders lie beside the root, not in it, so a system scan doesn't meet them. They are
    // reached by a folder pick, which takes a real path.
    QString folder(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QQuickItem* item(const char* name) const { return fixture.find<QQuickItem>(QLatin1String(name)); }
    // isVisible() is the effective visibility: an item whose parent is hidden counts as hidden
    // too. An item that isn't found also counts as not shown.
    bool shown(const char* name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // An empty path gives a pick that is set but holds no bytes, which differs from the cancelled
    // pick of an unset value.
    void scanFolder(const QString& path) {
        picked = QFile::encodeName(path);
        state->scanFolder();
    }
    void screenshot(const QString& name) {
        // QVERIFY returns from this function only: a failed size ends the loop and marks the test
        // as failed, but the calling test goes on.
        for (const testing::ScreenSize& size : testing::screenSizes)
            QVERIFY(testing::showAtSize(fixture, size, name));
    }
};

} // namespace

// Qt Test runs the private slots as tests. A slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row, and initTestCase runs once before them.
class DeviceScanScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wording_data();
    void wording();
    void accessBannerOnlyForAKnownRefusal();
    void cleanResult_data();
    void cleanResult();
    void threats_data();
    void threats();
    void progressWhileCollectingAndCounting();
    void cancelledPickKeepsTheResult();
    void vanishedFolderCannotFinish();
    void scanKeepsRunningWhileHidden();
    void notes_data();
    void notes();
    void capIsSaidUnderTheResult();
    void folderNamedInOtherBytes();
    void deepFolderPick_data();
    void deepFolderPick();
    void unreadableFilesNote();

private:
    // The home of the test process itself, apart from the /home/ann that a rig hands to its scan
    // service.
    QTemporaryDir m_home;
    std::unique_ptr<DevServerFixture> m_devserver;
};

// The environment is set before the first use of the singletons, so what they read from it is
// already the test's own. Then the steps build on each other: a running server, an initialized
// Brain, a sign-in with the server's demo account, and the loaded database.
void DeviceScanScreenTest::initTestCase() {
    qputenv("HOME", m_home.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_SCREENSHOT_DIR", QByteArray(PELMORA_BINARY_DIR "/screenshots/device-scan"));
    AppIdentity::apply();
    m_devserver = std::make_unique<DevServerFixture>();
    test_support::waitTask(Brain::instance().initialize());
    test_support::waitTask(Brain::instance().signIn(m_devserver->demoEmail(), m_devserver->demoPassword()));
    // The database is a singleton shared by the tests below, so one load here serves their scans.
    test_support::waitTask(MalwareDb::instance().ensureLoaded());
}

// Each row pairs a platform with its full texts. Only macOS has the access gate, the Full Disk
// Access permission that the screen can ask for.
void DeviceScanScreenTest::wording_data() {
    QTest::addColumn<DeviceScanPlatform>("platform");
    QTest::addColumn<QString>("progressTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accessGate");
    QTest::newRow("macOS")
        << DeviceScanPlatform::Mac << "Scanning your Mac…"
        << "Scan your Mac for malware"
        << "Checks the places malware hides — startup items, your apps and Downloads — against "
           "the latest threat lists. Everything is checked on your Mac; nothing is uploaded."
        << true;
    QTest::newRow("Linux")
        << DeviceScanPlatform::Linux << "Scanning this computer…"
        << "Scan this computer for malware"
        << "Checks the places malware hides — autostart entries, services, your programs, "
           "Downloads, Desktop and Documents — against the latest threat lists. Everything is "
           "checked on this computer; nothing is uploaded."
        << false;
}

void DeviceScanScreenTest::wording() {
    QFETCH(DeviceScanPlatform, platform);
    QFETCH(QString, progressTitle);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, accessGate);
    Rig rig(platform);
    QVERIFY(rig.screen);
    QCOMPARE(rig.state->scanTitle(), title);
    QCOMPARE(rig.state->scanText(), text);
    QCOMPARE(rig.state->accessGate(), accessGate);
    QCOMPARE(rig.state->scanButtonLabel(), QStringLiteral("Scan now"));
    // The access answer comes later than the constructor. Waiting for it keeps the idle screenshot
    // from showing a screen that is about to change.
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->fullDiskAccess().has_value(), 5000);
    rig.screenshot(QStringLiteral("device-scan-idle-") + QString::fromUtf8(QTest::currentDataTag()));
    // An empty system may be scanned before the call returns.
    rig.state->primaryScan();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.state->busy(), 30000);
    // The progress title still names the scan after it has ended, so it can be read here without
    // catching the scan in flight.
    QCOMPARE(rig.state->progressTitle(), progressTitle);
    QVERIFY(rig.state->hasResult());
    QCOMPARE(rig.state->resultTitle(), QStringLiteral("No malware found"));
    // The label turns from "Scan now" to "Scan again" once there is a result.
    QCOMPARE(rig.state->scanButtonLabel(), QStringLiteral("Scan again"));
    // This root has no access probe: macOS reads that as no Full Disk Access and says so.
    QTRY_COMPARE_WITH_TIMEOUT(rig.shown("accessBanner"), accessGate, 5000);
}

void DeviceScanScreenTest::accessBannerOnlyForAKnownRefusal() {
    // The spy is set before the rig exists, so a refresh that finishes at any point of this test
    // is counted by the check further down.
    QSignalSpy refreshed(&MalwareDb::instance(), &MalwareDb::refreshFinished);
    Rig rig(DeviceScanPlatform::Mac);
    {
        // The access probe runs on the shared thread pool; holding every thread keeps its answer
        // back, so a screen is seen before its first answer.
        struct Gate {
            // started counts the pool threads that are held; release lets them go.
            QSemaphore started, release;
        };
        // Shared ownership, because a job may still be using the semaphores after this block has
        // been left by a failed check.
        const auto gate = std::make_shared<Gate>();
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        // If a check returns early, this still frees the threads; otherwise they would stay
        // blocked and the rig's own work on the pool could not end.
        auto open = qScopeGuard([gate, threads] { gate->release.release(threads); });
        // One blocking job per thread. With 8 threads, 8 jobs each release started once and then
        // wait, so acquiring 8 succeeds only when the whole pool is held.
        for (int i = 0; i < threads; ++i)
            pool->start([gate] {
                gate->started.release();
                gate->release.acquire();
            });
        QVERIFY(gate->started.tryAcquire(threads, 10000));
        // A second state on the same service, built while the pool is held, so its probe has to
        // queue. It needs no picker and no settings action, as neither is used here.
        DeviceScanScreenState fresh(*rig.service, MalwareDb::instance(), {},
                                    deviceScanWording(DeviceScanPlatform::Mac), [] {});
        // An answer already posted would be delivered here, so an unset value below means that
        // none has been given yet.
        QCoreApplication::processEvents();
        QVERIFY(!fresh.fullDiskAccess().has_value());
        QVERIFY(!fresh.showAccessBanner());
        gate->release.release(threads);
        // The threads were released by hand just above, so the guard must not release them a
        // second time.
        open.dismiss();
        // Unset and false are different answers: unset keeps the banner away, while false, a known
        // refusal, shows it.
        QTRY_COMPARE_WITH_TIMEOUT(fresh.fullDiskAccess(), std::optional<bool>(false), 5000);
        QVERIFY(fresh.showAccessBanner());
    }
    // The Desktop must exist for the scan below to have a folder to leave out and report.
    QDir().mkpath(rig.root() + QStringLiteral("/home/ann/Desktop"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.state->fullDiskAccess(), std::optional<bool>(false), 5000);
    QVERIFY(rig.shown("accessBanner"));
    rig.state->openAccessSettings();
    QCOMPARE(rig.settingsOpened, 1);

    // A scan without access leaves the Desktop out and offers access for it.
    rig.state->primaryScan();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.state->busy(), 30000);
    QCOMPARE(rig.state->resultTitle(), QStringLiteral("No malware found"));
    QVERIFY(rig.shown("blockedNote"));
    rig.screenshot(QStringLiteral("device-scan-mac-blocked"));

    // Access granted in the settings shows when the app is active again, without a new scan.
    QDir().mkpath(rig.root() + QStringLiteral("/home/ann/Library/Application Support/com.apple.TCC/db"));
    // The signal is emitted by hand in place of the user coming back from the settings, as a test
    // run can't count on real window activation.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QTRY_COMPARE_WITH_TIMEOUT(rig.state->fullDiskAccess(), std::optional<bool>(true), 5000);
    QVERIFY(!rig.shown("accessBanner"));
    // The banner follows the current permission, but this note belongs to the last result, which
    // was made without access. It stays until another scan replaces that result.
    QVERIFY(rig.shown("blockedNote"));
    QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 1, 30000);

    // Linux has no such permission: never a banner, never "Grant".
    Rig linuxRig(DeviceScanPlatform::Linux);
    QTRY_VERIFY_WITH_TIMEOUT(linuxRig.state->fullDiskAccess().has_value(), 5000);
    QVERIFY(!linuxRig.shown("accessBanner"));
    linuxRig.state->openAccessSettings();
    // The call on Linux doesn't reach the settings callback, so the counter stays at 0.
    QCOMPARE(linuxRig.settingsOpened, 0);
}

// Empty files are counted as skipped and not as checked: 3 files with content and 2 empty ones
// read "Checked 3 files (2 skipped)", not 5. The first row covers the singular and leaves out the
// brackets when nothing was skipped.
void DeviceScanScreenTest::cleanResult_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("empty");
    QTest::addColumn<QString>("body");
    const QString rest = QStringLiteral(
        ". Nothing matched known malware — that's reassuring, though no scan is a 100% guarantee.");
    QTest::newRow("1 file") << 1 << 0 << QStringLiteral("Checked 1 file") + rest;
    QTest::newRow("3 files, 2 skipped") << 3 << 2 << QStringLiteral("Checked 3 files (2 skipped)") + rest;
}

void DeviceScanScreenTest::cleanResult() {
    QFETCH(int, files);
    QFETCH(int, empty);
    QFETCH(QString, body);
    Rig rig;
    for (int i = 0; i < files; ++i)
        put(rig.folder("tree") + QStringLiteral("/run%1.sh").arg(i), "echo " + QByteArray::number(i) + "\n");
    for (int i = 0; i < empty; ++i)
        put(rig.folder("tree") + QStringLiteral("/empty%1.sh").arg(i), {});
    rig.scanFolder(rig.folder("tree"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasResult(), 30000);
    QCOMPARE(rig.state->resultVerdict(), QStringLiteral("clean"));
    QCOMPARE(rig.state->resultTitle(), QStringLiteral("No malware found"));
    QCOMPARE(rig.state->resultBody(), body);
    QVERIFY(rig.shown("resultCard"));
    // The state's text was compared above; this reads the card's own property, which shows that
    // the QML binding carries it to the screen.
    QCOMPARE(rig.item("resultCard")->property("body").toString(), body);
    // A picked folder has its own progress title, whatever the platform's wording for a system
    // scan.
    QCOMPARE(rig.state->progressTitle(), QStringLiteral("Scanning this folder…"));
    if (files == 3) rig.screenshot(QStringLiteral("device-scan-clean"));
}

void DeviceScanScreenTest::threats_data() {
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("bullets");
    QTest::newRow("one") << false << "1 threat found" << QStringList{"eicar.com — EICAR-Test-File"};
    QTest::newRow("two") << true << "2 threats found"
                         << QStringList{"eicar.com — EICAR-Test-File", "run.sh — Known-bad location"};
}

void DeviceScanScreenTest::threats() {
    QFETCH(bool, second);
    QFETCH(QString, title);
    QFETCH(QStringList, bullets);
    Rig rig;
    // EICAR is the standard harmless test file that scanners report as a threat, so this one is
    // found by its content.
    put(rig.folder("tree") + QStringLiteral("/eicar.com"), kEicarBytes);
    put(rig.folder("tree") + QStringLiteral("/notes.sh"), "echo fine\n");
    // The content is harmless here: the match comes from the folder in the path, which is why the
    // bullet reads "Known-bad location".
    if (second) put(rig.folder("tree") + QStringLiteral("/pelmora-indicator-test/run.sh"), "echo hi\n");
    // Listening starts before the scan, so an announcement made as soon as the result appears
    // isn't missed.
    testing::Announcements announcements(rig.fixture.window());
    rig.scanFolder(rig.folder("tree"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasResult(), 30000);
    QCOMPARE(rig.state->resultVerdict(), QStringLiteral("malicious"));
    QCOMPARE(rig.state->resultTitle(), title);
    // A screen reader says the result as it appears.
    QTRY_VERIFY2(announcements.said().contains(title), qPrintable(announcements.said().join(u'|')));
    QCOMPARE(rig.state->resultBody(),
             QStringLiteral("We checked %1 files and matched the following against known malware. Delete or "
                            "quarantine them.")
                 .arg(second ? 3 : 2));
    // The order in which threats are found isn't part of the contract. Sorting gives the order of
    // the expected list, with eicar.com before run.sh.
    QStringList shown = rig.state->resultBullets();
    shown.sort();
    QCOMPARE(shown, bullets);
    if (!second) rig.screenshot(QStringLiteral("device-scan-eicar"));
}

void DeviceScanScreenTest::progressWhileCollectingAndCounting() {
    Rig rig;
    // The fill letter repeats after 26 files, so f0 and f26 have equal content. Files with the
    // same content still count one by one: the total below is 40, not 26.
    for (int i = 0; i < 40; ++i)
        put(rig.folder("tree") + QStringLiteral("/f%1.sh").arg(i), QByteArray(4096, char('a' + i % 26)));
    QList<std::pair<qint64, qint64>> seen;
    connect(rig.state.get(), &DeviceScanScreenState::progressChanged, this, [&] {
        seen.append({rig.state->done(), rig.state->total()});
    });
    rig.scanFolder(rig.folder("tree"));
    QVERIFY(rig.state->busy());
    // While files are still being listed the total isn't known, so the bar can't show a share yet.
    QVERIFY(rig.state->progressIndeterminate());
    QCOMPARE(rig.state->progressCaption(), QStringLiteral("Finding files…"));
    // Read before the loop runs again: on a loaded machine the listing may end before a frame does.
    QVERIFY(rig.shown("progressCard"));
    QVERIFY(!rig.shown("scanCard"));
    QVERIFY(!rig.shown("folderLink"));
    QVERIFY(rig.item("progressBar")->property("indeterminate").toBool());
    QVERIFY(rig.fixture.waitForFrame());
    rig.screenshot(QStringLiteral("device-scan-collecting"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.state->busy(), 30000);
    QVERIFY(!seen.isEmpty());
    for (const auto& [done, total] : seen)
        QVERIFY(done <= total);
    // The last signal must report the finished state, 40 of 40, or the bar would stop short of its
    // end. That gives the progress value of 1.0 below.
    QCOMPARE(seen.last(), (std::pair<qint64, qint64>{40, 40}));
    QCOMPARE(rig.state->progressCaption(), QStringLiteral("40 of 40 files checked"));
    QCOMPARE(rig.state->progressValue(), 1.0);
}

void DeviceScanScreenTest::cancelledPickKeepsTheResult() {
    Rig rig;
    put(rig.folder("tree") + QStringLiteral("/a.sh"), "echo a\n");
    rig.scanFolder(rig.folder("tree"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasResult(), 30000);
    const QString body = rig.state->resultBody();
    // Set after the first scan has ended, so its busy changes aren't counted and a single later
    // change means that a new scan was started.
    QSignalSpy busy(rig.state.get(), &DeviceScanScreenState::busyChanged);
    // Both forms of "no folder" are tried: here a pick that is set but empty, then one that is
    // unset.
    rig.scanFolder(QString());
    rig.picked.reset();
    rig.state->scanFolder();
    QCoreApplication::processEvents();
    QCOMPARE(busy.count(), 0);
    QCOMPARE(rig.state->resultBody(), body);
}

void DeviceScanScreenTest::vanishedFolderCannotFinish() {
    Rig rig;
    QDir().mkpath(rig.folder("gone"));
    rig.picked = QFile::encodeName(rig.folder("gone"));
    // The folder exists when it is picked and is gone when the scan starts, so the scan fails on
    // opening it. The verdict is then "unknown": a scan that couldn't run must not read as clean.
    QDir(rig.folder("gone")).removeRecursively();
    rig.state->scanFolder();
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasError(), 30000);
    QVERIFY(!rig.state->busy());
    QCOMPARE(rig.state->resultVerdict(), QStringLiteral("unknown"));
    QCOMPARE(rig.state->resultTitle(), QStringLiteral("Couldn't finish the scan"));
    QCOMPARE(rig.state->resultBody(), QStringLiteral("Please try again in a moment."));
    QVERIFY(rig.shown("resultCard"));
    rig.screenshot(QStringLiteral("device-scan-error"));
}

void DeviceScanScreenTest::scanKeepsRunningWhileHidden() {
    Rig rig(DeviceScanPlatform::Linux, true);
    QVERIFY(rig.screen);
    // The screen has to be an item and not a window of its own, since it is hidden below the way a
    // host would hide one of its pages.
    auto* screen = qobject_cast<QQuickItem*>(rig.screen);
    QVERIFY(screen);
    for (int i = 0; i < 20; ++i)
        put(rig.folder("tree") + QStringLiteral("/f%1.sh").arg(i), "echo " + QByteArray::number(i) + "\n");
    rig.scanFolder(rig.folder("tree"));
    QVERIFY(rig.state->busy());
    // Another destination is shown; this one stays alive, hidden.
    screen->setVisible(false);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.state->busy(), 30000);
    screen->setVisible(true);
    // The screen is drawn again before the card is checked, so the result that arrived while it
    // was hidden must show without a new scan.
    QVERIFY(rig.fixture.waitForFrame());
    QVERIFY(rig.shown("resultCard"));
    QCOMPARE(rig.item("resultCard")->property("title").toString(), QStringLiteral("No malware found"));
}

// The cap note depends on the kind of scan: a system scan suggests a specific folder, a folder
// scan a smaller one. Left-out folders join the unreadable ones, and come first, only without the
// access gate; with it they give no note here, because the screen has a separate one for them.
void DeviceScanScreenTest::notes_data() {
    QTest::addColumn<bool>("capReached");
    QTest::addColumn<bool>("folderScan");
    QTest::addColumn<bool>("accessGate");
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<QStringList>("unreadable");
    QTest::addColumn<QStringList>("notes");
    const QString some = QStringLiteral("Some folders could not be read (no permission): ");
    QTest::newRow("system scan at the cap")
        << true << false << false << QStringList{} << QStringList{}
        << QStringList{"Stopped after 6000 files — scan a specific folder to "
                       "check the rest."};
    QTest::newRow("folder scan at the cap")
        << true << true << false << QStringList{} << QStringList{}
        << QStringList{"Stopped after 6000 files — scan a smaller folder to "
                       "check the rest."};
    QTest::newRow("unreadable folders")
        << false << true << true << QStringList{}
        << QStringList{"/home/ann/Downloads/locked", "/home/ann/Downloads/x"}
        << QStringList{some + "/home/ann/Downloads/locked, /home/ann/Downloads/x"};
    QTest::newRow("Linux: left-out folders are unreadable ones")
        << false << false << false << QStringList{"/etc/systemd/system"}
        << QStringList{"/home/ann/Downloads/y"}
        << QStringList{some + "/etc/systemd/system, /home/ann/Downloads/y"};
    QTest::newRow("macOS: left-out folders get the access note instead")
        << false << false << true << QStringList{"/Users/ann/Desktop"} << QStringList{} << QStringList{};
    QTest::newRow("nothing to say") << false << false << false << QStringList{} << QStringList{}
                                    << QStringList{};
}

void DeviceScanScreenTest::notes() {
    QFETCH(bool, capReached);
    QFETCH(bool, folderScan);
    QFETCH(bool, accessGate);
    QFETCH(QStringList, blocked);
    QFETCH(QStringList, unreadable);
    QFETCH(QStringList, notes);
    // The result is filled in by hand, so the rows need neither a real scan nor folders without
    // permission.
    DeviceScanResult result;
    result.capReached = capReached;
    result.blockedFolders = blocked;
    result.unreadableFolders = unreadable;
    QCOMPARE(deviceScanNotes(result, folderScan, accessGate), notes);
}

void DeviceScanScreenTest::capIsSaidUnderTheResult() {
    // The loop includes the cap itself and so makes one file more than the cap: 6,001 files for
    // 6,000. They are spread over 50 folders by i % 50, so file 6000 lands in d0.
    Rig rig;
    for (int i = 0; i <= DeviceScanService::fileCap; ++i)
        put(rig.folder("big") + QStringLiteral("/d%1/f%2.sh").arg(i % 50).arg(i), QByteArray::number(i));
    rig.scanFolder(rig.folder("big"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasResult(), 60000);
    // The count in the locale's form (en_US here).
    QCOMPARE(rig.state->resultBody().left(20), QStringLiteral("Checked 6,000 files."));
    // The note writes the number without a group separator, unlike the body and the caption.
    QCOMPARE(rig.state->resultNotes(),
             QStringList{"Stopped after 6000 files — scan a smaller folder to check the rest."});
    QCOMPARE(rig.state->progressCaption(), QStringLiteral("6,000 of 6,000 files checked"));
    rig.screenshot(QStringLiteral("device-scan-cap"));
}

void DeviceScanScreenTest::folderNamedInOtherBytes() {
    // A Latin-1 name: not UTF-8, so only its bytes can open it.
    Rig rig;
    // The single byte E9 is an é in Latin-1 but an incomplete sequence in UTF-8, so the name can't
    // make the trip through a QString. That is why the folder and its files are made with system
    // calls on the raw bytes.
    const QByteArray folder = QFile::encodeName(rig.dir.path()) + "/caf\xe9";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    for (const char* name : {"/a.sh", "/b.sh"}) {
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        // The file's content is its own name: "/a.sh" and "/b.sh" are 5 bytes each, so neither
        // file is empty and skipped.
        QCOMPARE(::write(fd, name, 5), ssize_t(5));
        ::close(fd);
    }
    // The window's picker hands the folder over as the link's bytes.
    QCOMPARE(FilePicker::nativePath(
                 QUrl(QStringLiteral("file://") + QString::fromLatin1(folder.toPercentEncoding("/")))),
             std::optional<QByteArray>(folder));
    // Set directly, because the rig's scanFolder() takes a QString and would lose the byte.
    rig.picked = folder;
    rig.state->scanFolder();
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasResult(), 30000);
    QCOMPARE(rig.state->resultBody().left(15), QStringLiteral("Checked 2 files"));
}

// A picked folder whose file lies deeper than PATH_MAX: the file is opened and its threat shown.
void DeviceScanScreenTest::deepFolderPick_data() {
    // A level costs its name plus a slash. 17 levels of 250 letters make 17 × 251 = 4,267 bytes,
    // just past the 4,096 of PATH_MAX on Linux; 5,000 levels of one letter make 10,000 bytes and
    // test the depth itself.
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("past PATH_MAX") << 17 << 250;
    QTest::newRow("depth 5000") << 5000 << 1;
}

void DeviceScanScreenTest::deepFolderPick() {
    QFETCH(int, levels);
    QFETCH(int, nameLength);
    Rig rig;
    const QByteArray base = QFile::encodeName(rig.folder("deep"));
    QVERIFY(QDir().mkpath(rig.folder("deep")));
    // The guard is set before the tree is made, so a tree left half built is removed too. It
    // starts at the first level, from which the rest hangs, and it runs before the rig deletes its
    // temporary directory.
    const auto removed =
        qScopeGuard([&] { test_support::removeDeepTree(base + '/' + QByteArray(nameLength, 'a')); });
    // The length is checked so that a row can't pass with a path that ordinary calls could still
    // open.
    QVERIFY(test_support::makeDeepFile(base, levels, nameLength, "eicar.com", kEicarBytes).size() > PATH_MAX);
    rig.scanFolder(rig.folder("deep"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.state->hasResult(), 30000);
    QCOMPARE(rig.state->resultTitle(), QStringLiteral("1 threat found"));
    QCOMPARE(rig.state->resultBullets(), QStringList{"eicar.com — EICAR-Test-File"});
    // No note means that the deep folders were neither reported as unreadable nor cut off by the
    // file cap.
    QCOMPARE(rig.state->resultNotes(), QStringList());
}

// Folders and files that couldn't be read give separate notes, folders first. Both functions are
// given the same result: one joins the paths into a sentence, the other keeps them as a list.
void DeviceScanScreenTest::unreadableFilesNote() {
    DeviceScanResult result;
    result.unreadableFolders = {"/home/ann/Downloads/locked"};
    result.unreadableFiles = {"/home/ann/Downloads/a.sh", "/home/ann/Downloads/b.sh"};
    QCOMPARE(deviceScanNotes(result, true, false),
             (QStringList{"Some folders could not be read (no permission): /home/ann/Downloads/locked",
                          "Some files could not be read, so they were not checked: /home/ann/Downloads/a.sh, "
                          "/home/ann/Downloads/b.sh"}));
    // For the screen, the paths apart: a line each under the heading, with its kind's icon.
    const std::vector<DeviceScanNote> list = deviceScanNoteList(result, true, false);
    QCOMPARE(list.size(), std::size_t(2));
    QVERIFY(list[0].kind == DeviceScanNote::Kind::folders);
    QCOMPARE(list[0].paths, QStringList{"/home/ann/Downloads/locked"});
    QVERIFY(list[1].kind == DeviceScanNote::Kind::files);
    QCOMPARE(list[1].paths, result.unreadableFiles);
}

// This makes the main function with the application object that the QML screens need. The moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(DeviceScanScreenTest)
#include "tst_device_scan_screen.moc"
