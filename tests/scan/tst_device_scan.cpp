/*
 * Runs the device scan, the download watch and the helpers below them on real files that each test
 * lays out in a temporary folder, with a scripted local server as the backend. Most tests build a
 * Rig, write files, take a service from it, wait for the scan's task and compare threats, counts
 * and progress with numbers worked out by hand. Whole-system scans read a made-up system below the
 * Rig's root, while folder scans and the watch get paths that lie beside it. The remaining tests
 * call the path mapping, the property list reader, the record of checked files and the hashing run
 * directly.
 */
#include "scan/checked_files.h"
#include "scan/device_scan_service.h"
#include "scan/download_watch.h"
#include "scan/hash_run.h"
#include "scan/malware_db.h"
#include "scan/native_path.h"
#include "scan/plist_reader.h"
#include "scan/root_paths.h"
#include "scan/scanner_exception.h"
#include "scan/scanner_service.h"
#include "scan/system_tree.h"
#include "scan_test_util.h"
#include "support/scripted_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <dirent.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one endpoint the tests script. Requests to it are read back to see which digests were looked
// up, or that none were.
const QByteArray kScanFile = "/functions/v1/scan-file";
const QByteArray kBad = "known bad program\n"; // the filter of every test holds its digest

// Lower-case hex, the form in which threats and lookups carry a digest, so results can be compared
// as plain text.
QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Makes the folders on the way first, since opening a file for writing does not. A failed check
// inside writeFile leaves only writeFile: the test is marked failed, but its caller runs on.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, bytes);
}

// A property list dictionary of text values and text lists, as XML or binary.
QByteArray plistBytes(const QVariantMap& values, bool binary) {
    // The value's own type picks the node: a QStringList becomes an array, an int an unsigned
    // number, and everything else its text form. A plain string must therefore not be passed as a
    // one-element list, or the reader gets an array.
    plist_t dict = plist_new_dict();
    for (auto it = values.begin(); it != values.end(); ++it) {
        plist_t node;
        if (it.value().typeId() == QMetaType::QStringList) {
            node = plist_new_array();
            for (const QString& item : it.value().toStringList())
                plist_array_append_item(node, plist_new_string(item.toUtf8().constData()));
        } else if (it.value().typeId() == QMetaType::Int) {
            node = plist_new_uint(uint64_t(it.value().toInt()));
        } else {
            node = plist_new_string(it.value().toString().toUtf8().constData());
        }
        // The dictionary takes over the node, so the single plist_free below releases the nested
        // nodes too; freeing a node here as well would free it twice.
        plist_dict_set_item(dict, it.key().toUtf8().constData(), node);
    }
    char* out = nullptr;
    uint32_t size = 0;
    if (binary)
        plist_to_bin(dict, &out, &size);
    else
        plist_to_xml(dict, &out, &size);
    // Built with an explicit size because a binary property list may hold NUL bytes. The bytes are
    // copied, so the library's buffer can be freed right after.
    const QByteArray bytes(out, qsizetype(size));
    free(out);
    plist_free(dict);
    return bytes;
}

void putPlist(const QString& path, const QVariantMap& values, bool binary) {
    put(path, plistBytes(values, binary));
}

// A file at a path given as bytes.
void putNative(const QByteArray& path, const QByteArray& bytes) {
    // Makes each folder above the file, one level at a time: for "/a/b/c" it makes "/a", then
    // "/a/b", and leaves "c" to open(). The search starts at 1 to pass over the leading slash, so
    // the path must be absolute.
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755); // a folder already there stays
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    // One write has to take all the bytes; a short write fails the test rather than leaving a file
    // with another digest.
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// Turns threats into "name: reason" texts in the order of the result, so a test that compares the
// whole list checks the order as well.
QStringList names(const QList<DeviceThreat>& threats) {
    QStringList out;
    for (const DeviceThreat& t : threats)
        out.append(t.name + ": " + t.reason);
    return out;
}

// Everything one test needs to scan: a temporary folder, a local server, a malware database seeded
// from files, and the scanner service on top. The order of the members matters. Each one uses
// those above it, and they are destroyed from the bottom up, so the scanner goes before the
// backend its caller points into, and the folder goes last.
struct Rig {
    NativeTempDir dir;
    // Only a path at first: the folder comes into being when a test writes something below it.
    QString root = dir.filePath("root");
    ScriptedServer server;
    std::unique_ptr<MalwareDb> db;
    std::unique_ptr<FunctionsOver> backend;
    std::unique_ptr<ScannerService> scanner;

    // The default indicators know one path part and one bundle identifier, which is what the
    // "Known-bad location" and "Known-bad app" expectations rest on.
    explicit Rig(QByteArray indicators =
                     R"({"builtAt": 1, "pathSubstrings": ["/evil/"], "bundleIds": ["com.bad.app"]})") {
        // The seed filter holds two digests, that of kBad and that of the EICAR file. The last two
        // arguments replace the helper's defaults of 3 and 4096. Both seed files are written
        // before the database is given their paths.
        writeFile(dir.filePath("seed.bin"), filterBytes(1, {sha256Of(kBad), kEicar}, 7, 1 << 16));
        writeFile(dir.filePath("seed.json"), indicators);
        // The cache folder and the server address are passed as functions that capture this, so a
        // Rig has to stay at the address where it was built.
        db = std::make_unique<MalwareDb>(
            MalwareDb::Config{[this] { return dir.filePath("cache"); }, [this] { return server.baseUrl(); },
                              dir.filePath("seed.bin"), dir.filePath("seed.json")});
        // Kept on the heap and alive as long as the scanner, because the function returned by
        // caller() holds a bare pointer to this object.
        backend = std::make_unique<FunctionsOver>(server.baseUrl());
        scanner = std::make_unique<ScannerService>(*db, backend->caller());
        // By default the server names nothing, so a filter hit keeps the general reason "Known
        // malware". A test that wants another answer scripts its own.
        server.script("POST", kScanFile, ScriptedServer::json(200, R"({"results": []})"));
    }

    // Builds a service that sees the Rig's root as the system and an environment holding at most
    // HOME, so nothing of the account running the tests leaks in. The home is a path inside that
    // system: "/Users/ann" stands for root + "/Users/ann" on disk. The service is given the Rig's
    // database and scanner, so use it only while the Rig lives.
    DeviceScanService service(std::shared_ptr<const scan::ScanProfile> profile, QString home = "/Users/ann") {
        QProcessEnvironment env;
        // An empty home leaves HOME out altogether, which is not the same as setting it to an
        // empty text.
        if (!home.isEmpty()) env.insert("HOME", home);
        return DeviceScanService(*db, *scanner, {std::move(profile), QFile::encodeName(root), env});
    }
    // Plain joining of texts: the system path must start with a slash.
    QString at(const QString& systemPath) const { return root + systemPath; }
};

} // namespace

// The test runner calls each private slot as one test. A slot whose name ends in _data fills a
// table, and the slot of the same name then runs once per row. Tests share no state: those that
// need files build a folder of their own and drop it at the end.
class TestDeviceScan : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the order in which the variables count: a filled HOME first, with a macOS
    // container's tail cut off, then other variables when HOME is missing or empty.
    void realHome_data() {
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<QString>("home");            // empty: none
        QTest::newRow("plain") << QStringList{"HOME=/Users/ann"} << "/Users/ann";
        QTest::newRow("container") << QStringList{"HOME=/Users/ann/Library/Containers/com.example.app/Data"}
                                   << "/Users/ann";
        // Here the container part begins at the very start, so cutting it off would leave no home
        // at all; the path is kept whole.
        QTest::newRow("container at start kept")
            << QStringList{"HOME=/Library/Containers/x"} << "/Library/Containers/x";
        QTest::newRow("user only") << QStringList{"USER=ann"} << "/Users/ann";
        QTest::newRow("empty home, user") << QStringList{"HOME=", "USER=ann"} << "/Users/ann";
        // USERPROFILE is taken as the path it is, whereas USER is only a name and gets "/Users/"
        // put before it.
        QTest::newRow("userprofile") << QStringList{"USERPROFILE=/home/bo"} << "/home/bo";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void realHome() {
        QFETCH(QStringList, environment);
        QProcessEnvironment env;
        // Splits at the first equals sign only, so a value may hold more of them. "HOME=" yields a
        // variable that is set but empty, which the "empty home, user" row needs.
        for (const QString& entry : environment)
            env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        // A missing home is turned into an empty text, so the "nothing" row expects an empty cell.
        QTEST(DeviceScanService::realHome(env).value_or(QString()), "home");
    }

    // New downloads: checked once complete and quiet, top level only; a browser's partial file
    // waits for its rename, a file gone before its check is passed over.
    void downloadWatch() {
        Rig rig;
        DeviceScanService service = rig.service(scan::ScanProfile::forLinux(), "/home/ann");
        const QString folder = rig.dir.filePath("Downloads");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        DownloadWatch watch(service, QFile::encodeName(folder));
        QVERIFY(watch.start());
        // Both spies are attached before the first file is written, so the signal counts below
        // start at zero and miss nothing.
        QSignalSpy threats(&watch, &DownloadWatch::threatFound);
        QSignalSpy checked(&watch, &DownloadWatch::checked);

        // Of these three files only notes.sh is due. The other two hold the bad program, so
        // checking either by mistake would show up as a threat.
        put(folder + "/notes.sh", "echo hi\n");
        put(folder + "/invoice.com.part", kBad);
        put(folder + "/sub/deeper.sh", kBad);
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, 10000);
        // The signal's argument is the number of files in that round of checks, not a running
        // total.
        QCOMPARE(checked.last().at(0).toLongLong(), 1); // the clean file alone
        QVERIFY(threats.isEmpty());

        // The rename writes nothing, so the new name alone has to bring about the check.
        QVERIFY(QFile::rename(folder + "/invoice.com.part", folder + "/invoice.com"));
        QTRY_COMPARE_WITH_TIMEOUT(threats.size(), 1, 10000);
        const auto threat = threats.last().at(0).value<DeviceThreat>();
        QCOMPARE(threat.paths(), QStringList{folder + "/invoice.com"});
        QCOMPARE(threat.sha256, sha256Of(kBad));

        // Written and removed before the event loop gets to run, so by the time the watch hears of
        // the file there is nothing left to open.
        put(folder + "/gone.sh", kBad);
        QVERIFY(QFile::remove(folder + "/gone.sh"));
        put(folder + "/later.sh", "echo later\n");
        // The rounds are notes.sh, invoice.com and later.sh. The threat count staying at 1 shows
        // that gone.sh, bad as its content was, raised nothing.
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 3, 10000);
        QCOMPARE(threats.size(), 1);
        // Judged by the name alone; none of these files exist.
        QVERIFY(DownloadWatch::isPartial("a.crdownload") && DownloadWatch::isPartial("b.download") &&
                DownloadWatch::isPartial("c.tmp") && !DownloadWatch::isPartial("d.exe"));
    }

    // A burst that overflows the kernel's event queue while the watch is held (this thread is busy
    // writing): the file whose event was dropped is found by listing the folder again; files
    // already checked, and those there before the watch began, are not checked again.
    void downloadQueueOverflow() {
        bool known = false;
        // The kernel's own limit decides how long the burst must be. If the file cannot be read,
        // the text is empty, known becomes false and the test fails at once.
        const qsizetype queueLimit =
            readFile("/proc/sys/fs/inotify/max_queued_events").trimmed().toLongLong(&known);
        QVERIFY(known);
        // The burst opens a file more often than the limit, so a limit above 1048576 would mean
        // over a million opens.
        if (queueLimit > (1 << 20)) QSKIP("the event queue is too long to overflow here");
        Rig rig;
        DeviceScanService service = rig.service(scan::ScanProfile::forLinux(), "/home/ann");
        const QString folder = rig.dir.filePath("Downloads");
        QVERIFY(QDir().mkpath(folder));
        // Already there when the watch starts, so it must not turn up in any count, not even when
        // the folder is listed again.
        put(folder + "/before.sh", "echo before\n");
        DownloadWatch watch(service, QFile::encodeName(folder));
        QVERIFY(watch.start());
        QSignalSpy threats(&watch, &DownloadWatch::threatFound);
        QSignalSpy checked(&watch, &DownloadWatch::checked);
        // Checked in a round of its own before the burst, so that the new listing meets a file the
        // watch already knows.
        put(folder + "/first.sh", "echo first\n");
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, 10000);

        // A second queue, never read during the burst, shows that the burst overflows one.
        const int witness = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Each inotify instance has its own queue with the same limit. This one is not read until
        // the burst is over, so what overflows it would overflow the watch's as well, provided
        // that one was left unread too.
        QVERIFY(witness >= 0);
        QVERIFY(::inotify_add_watch(witness, QFile::encodeName(folder).constData(),
                                    IN_CLOSE_WRITE | IN_MOVED_TO) >= 0);
        // Two names in turn, so that no event is merged with the one before it.
        const std::array<QByteArray, 2> names{QFile::encodeName(folder + "/a.sh"),
                                              QFile::encodeName(folder + "/b.sh")};
        // Each open for writing followed by a close queues one close-write event. With a limit of
        // 16384 there are 16400 of them, 16 more than fit, so the queue is full before late.com is
        // written.
        for (qsizetype i = 0; i < queueLimit + 16; ++i) {
            const int fd =
                ::open(names[size_t(i % 2)].constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // Written last, when the queue has no room left: its own event is lost and only a new
        // listing of the folder can find it.
        put(folder + "/late.com", kBad);
        bool overflowed = false;
        alignas(inotify_event) char buffer[16 * 1024];
        // The descriptor does not block, so once the queue is drained the read returns -1 and the
        // loop ends instead of hanging.
        for (ssize_t n; (n = ::read(witness, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                overflowed = overflowed || (event->mask & IN_Q_OVERFLOW);
                // Records differ in length: a fixed header followed by len bytes of name. Stepping
                // by the header alone would land inside a name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        ::close(witness);
        // Confirms the premise. Without a real overflow the checks below could pass through
        // ordinary events and prove nothing about the new listing.
        QVERIFY(overflowed);

        // Waiting here lets the event loop run for the first time since the burst began, so the
        // watch only now gets to its events.
        QTRY_COMPARE_WITH_TIMEOUT(threats.size(), 1, 10000);
        QCOMPARE(threats.last().at(0).value<DeviceThreat>().paths(), QStringList{folder + "/late.com"});
        // One round for first.sh and one for everything in the burst, although a.sh and b.sh were
        // written thousands of times.
        QCOMPARE(checked.size(), 2);
        // The count would be higher if before.sh or first.sh had been checked in this round too.
        QCOMPARE(checked.last().at(0).toLongLong(), 3); // a.sh, b.sh, late.com
    }

    // The record of checked files forgets the least recently checked past its limit, knows a file
    // again only by the same identity, and keeps only names still in the folder.
    void checkedFilesRecord() {
        // With room for two names: after a and b the oldest is a; recording a again makes b the
        // oldest; recording c then drops b and leaves a and c.
        CheckedFiles record(2);
        const FileIdentity one{1, 10, 100};
        record.record("a", one);
        record.record("b", one);
        record.record("a", one); // checked again: now the latest
        record.record("c", one);
        QVERIFY(record.holds("a", one) && !record.holds("b", one) && record.holds("c", one));
        QCOMPARE(record.size(), 2);
        // Each of these differs from the recorded identity in just one of its three numbers, and
        // one difference is enough to make it another file.
        QVERIFY(!record.holds("a", {1, 11, 100}) && !record.holds("a", {1, 10, 101}) &&
                !record.holds("a", {2, 10, 100}));
        // The name d was not recorded before. Keeping it must not add it, so the size falls to 1.
        record.keepOnly({"c", "d"});
        QVERIFY(!record.holds("a", one) && record.holds("c", one));
        QCOMPARE(record.size(), 1);
    }

    // A download folder that is missing (with the folder above it) is watched once it appears, and
    // again after it was removed or moved away and made anew; what a folder moved into place
    // already holds is checked.
    void downloadFolderAppears() {
        Rig rig;
        DeviceScanService service = rig.service(scan::ScanProfile::forLinux(), "/home/ann");
        // Neither "home" nor "Downloads" exists yet, so the watch cannot simply wait at the parent
        // folder.
        const QString folder = rig.dir.filePath("home/Downloads");
        DownloadWatch watch(service, QFile::encodeName(folder));
        // False means only that the folder is not watched yet. The same object goes on waiting for
        // it, and start() is not called again in this test.
        QVERIFY(!watch.start());
        QSignalSpy threats(&watch, &DownloadWatch::threatFound);
        const auto lastThreatPath = [&threats] { return threats.last().at(0).value<DeviceThreat>().paths(); };

        // Makes both levels in one go, before the event loop runs. The watch must therefore notice
        // that Downloads is already there by the time it reaches home.
        QVERIFY(QDir().mkpath(folder));
        // Waiting until the folder is watched makes made.com a new file in a watched folder, not
        // one found when the watch took hold.
        QTRY_VERIFY_WITH_TIMEOUT(watch.watching(), 10000);
        put(folder + "/made.com", kBad);
        QTRY_COMPARE_WITH_TIMEOUT(threats.size(), 1, 10000);
        QCOMPARE(lastThreatPath(), QStringList{folder + "/made.com"});

        QVERIFY(QDir(folder).removeRecursively());
        // The loss must be noticed before the folder comes back; otherwise the next step could not
        // tell a new watch from the old one.
        QTRY_VERIFY_WITH_TIMEOUT(!watch.watching(), 10000);
        const QString staging = rig.dir.filePath("staging");
        // Written while the folder still has another name. No write happens in Downloads itself,
        // so only a look at its content can find this file.
        put(staging + "/inside.com", kBad);
        QVERIFY(QFile::rename(staging, folder));
        QTRY_COMPARE_WITH_TIMEOUT(threats.size(), 2, 10000);
        QCOMPARE(lastThreatPath(), QStringList{folder + "/inside.com"});
        QVERIFY(watch.watching());

        // Unlike a removal, this leaves the folder alive under another name, and an inotify watch
        // stays with the folder, not with its path. The watch has to let go of it by itself.
        QVERIFY(QFile::rename(folder, rig.dir.filePath("home/Old")));
        QTRY_VERIFY_WITH_TIMEOUT(!watch.watching(), 10000);
        QVERIFY(QDir().mkpath(folder));
        QTRY_VERIFY_WITH_TIMEOUT(watch.watching(), 10000);
        put(folder + "/anew.com", kBad);
        QTRY_COMPARE_WITH_TIMEOUT(threats.size(), 3, 10000);
        QCOMPARE(lastThreatPath(), QStringList{folder + "/anew.com"});
    }

    // The decision rests on the name alone, so none of these files need to exist. A leading dot
    // rules a file out even when its extension is listed.
    void scannableNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("scannable");
        QTest::newRow("hidden") << ".hidden.sh" << false;
        QTest::newRow("unlisted extension") << "notes.txt" << false;
        QTest::newRow("no extension") << "Installer" << true;
        QTest::newRow("upper-case extension") << "setup.PKG" << true;
        QTest::newRow("last extension counts") << "archive.txt.zip" << true;
        QTest::newRow("trailing dot") << "odd." << false;
    }
    void scannableNames() {
        QFETCH(QString, name);
        QTEST(DeviceScanService::isScannable(name), "scannable");
    }

    void plistReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("json"); // empty: none
        const QByteArray xmlHead = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
        // The expected text has its keys in sorted order, since a QJsonObject keeps them so, and
        // not in the order of the XML.
        QTest::newRow("xml")
            << xmlHead + "<dict><key>Program</key><string>/a</string><key>N</key><integer>-3</integer>"
                         "<key>L</key><array><true/><real>1.5</real></array></dict></plist>"
            << R"({"L":[true,1.5],"N":-3,"Program":"/a"})";
        // One value of a type that is not accepted refuses the whole dictionary; the key is not
        // merely left out.
        QTest::newRow("data value") << xmlHead + "<dict><key>D</key><data>AAE=</data></dict></plist>"
                                    << "";
        // Well-formed, but the top level has to be a dictionary.
        QTest::newRow("array root") << xmlHead + "<array><string>x</string></array></plist>"
                                    << "";
        QTest::newRow("broken xml") << xmlHead + "<dict><key>a</key><string>x</dict>"
                                    << "";
        QTest::newRow("not a plist") << QByteArray("hello") << "";
        QTest::newRow("crafted binary with a NUL key") // once ended the process inside libplist
            << QByteArray::fromHex(
                   "62706c6973743030d2010203045f1012434642756e646c6545786563757461626c655f1010507"
                   "26f6772616d417267756d656e74735342616479000000000000002f792f6461656d6f6e562d2d"
                   "666c6167080d2e2236303c4a00000000000001010000000000000007000000000000000000000"
                   "00000000051")
            << "";
    }
    void plistReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, json);
        const auto parsed = scan::parsePlist(bytes);
        // An empty dictionary would print as "{}", so an empty text here means only that the parse
        // gave no result.
        QCOMPARE(parsed ? QString::fromUtf8(QJsonDocument(*parsed).toJson(QJsonDocument::Compact))
                        : QString(),
                 json);
    }

    void folderScanEdges() {
        Rig rig;
        // A folder scan takes a path as it is on this machine. This one lies beside the Rig's
        // root, not below it.
        const QString folder = rig.dir.filePath("pick");
        // This file and notes.txt hold the bad program but fail the test of names. They show up
        // neither as checked nor as skipped, nor as threats.
        put(folder + "/.hidden.sh", kBad);
        put(folder + "/notes.txt", kBad);
        put(folder + "/run.sh", "");                        // empty: skipped
        put(folder + "/Installer", "#!/bin/sh\necho hi\n"); // scanned, clean
        put(folder + "/a/first.sh", kBad);                  // a filter hit
        put(folder + "/b/copy.sh", kBad);                   // identical copy: not a second threat
        // Matches the "/evil/" indicator by its path. Its mode is set to 0 next, so that for an
        // ordinary user there is no digest to go by.
        put(folder + "/evil/unreadable.sh", "secret");      // path hit even without a digest
        ::chmod(QFile::encodeName(folder + "/evil/unreadable.sh").constData(), 0);
        QFile big(folder + "/disk.dmg");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(200ll * 1024 * 1024)); // sparse, over the limit
        big.close();
        ::mkfifo(QFile::encodeName(folder + "/pipe.sh").constData(), 0600); // never opened
        QFile::link(folder + "/a/first.sh", folder + "/link.sh");           // never followed

        auto service = rig.service(scan::ScanProfile::forMacos());
        QList<std::pair<qint64, qint64>> progress;
        const DeviceScanResult result =
            test_support::waitTask(service.scanFolder(folder, [&](qint64 done, qint64 total) {
                progress.append({done, total});
            }));
        QCOMPARE(result.filesChecked, 4); // Installer, first.sh, copy.sh, unreadable.sh
        QCOMPARE(result.filesSkipped, 2); // run.sh, disk.dmg; a path hit is never skipped
        // The two copies are hashed by workers, so which of them gives the threat its name is not
        // fixed. The checks below accept either one and sort the paths before comparing.
        QStringList threats = names(result.threats);
        QCOMPARE(threats.size(), 2);
        QVERIFY(threats.contains("unreadable.sh: Known-bad location"));
        QVERIFY(threats.contains("first.sh: Known malware") || threats.contains("copy.sh: Known malware"));
        // The one threat of the digest names both copies by their full paths; the path hit names its own.
        for (const DeviceThreat& threat : result.threats) {
            QStringList paths = threat.paths();
            paths.sort();
            if (threat.reason == "Known malware") {
                QCOMPARE(paths, (QStringList{folder + "/a/first.sh", folder + "/b/copy.sh"}));
                QCOMPARE(threat.sha256, sha256Of(kBad));
            } else {
                QCOMPARE(paths, QStringList{folder + "/evil/unreadable.sh"});
            }
        }
        QVERIFY(result.blockedFolders.isEmpty());
        // Coalesced deliveries, rising, ending with (total, total).
        QVERIFY(!progress.isEmpty() && progress.size() <= 4);
        QCOMPARE(progress.last(), std::make_pair(qint64(4), qint64(4)));
        // The total is 4 from the first delivery on and the done count rises strictly, so a
        // delivery that repeats the one before it would fail.
        for (int i = 0; i < progress.size(); ++i) {
            QCOMPARE(progress[i].second, 4);
            if (i > 0) QVERIFY(progress[i].first > progress[i - 1].first);
        }
        QVERIFY(!result.capReached);
        QVERIFY(result.unreadableFolders.isEmpty());
        // One batch lookup names only the filter's hit.
        const auto lookups = rig.server.requestsTo(kScanFile);
        // Installer was hashed too, but the filter does not hold its digest, so it is not sent.
        // The two copies of the bad program share one entry.
        QCOMPARE(lookups.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(lookups.first().body).object().value("hashes").toArray(),
                 QJsonArray{sha256Of(kBad)});
    }

    // The count of files to check is known soon after the listing, not only once the last file
    // has been opened: big files keep the workers busy long after the listing ended.
    void progressCountsBeforeTheLastFileIsOpened() {
        Rig rig;
        const QString folder = rig.dir.filePath("big");
        QVERIFY(QDir().mkpath(folder));
        // 32 files of 64 MiB make 2 GiB to hash, which is why the wait below is given a full
        // minute.
        constexpr int files = 32;
        for (int i = 0; i < files; ++i) {
            QFile file(folder + QStringLiteral("/part%1.bin").arg(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(64ll * 1024 * 1024)); // sparse: no disk used
        }
        put(folder + "/empty.bin", ""); // never counted
        auto service = rig.service(scan::ScanProfile::forLinux());
        QList<std::pair<qint64, qint64>> progress;
        const DeviceScanResult result =
            test_support::waitTask(service.scanFolder(folder,
                                                      [&](qint64 done, qint64 total) {
                                                          progress.append({done, total});
                                                      }),
                                   std::chrono::seconds(60));
        QCOMPARE(result.filesChecked, files);
        // A total held back until the last file was opened would first be delivered with nearly
        // all 32 files done. At most 16 done at the first delivery rules that out.
        QVERIFY(!progress.isEmpty());
        // Had empty.bin been counted, the total would end at 33.
        QCOMPARE(progress.last(), std::make_pair(qint64(files), qint64(files)));
        // Before every file was opened, at most the workers' share could still be unchecked.
        QVERIFY2(
            progress.first().first <= files / 2,
            qPrintable(QStringLiteral("first delivery %1 of %2").arg(progress.first().first).arg(files)));
        for (const auto& [done, total] : progress)
            QVERIFY(done <= total);
    }

    void folderScanMissingAndEmpty() {
        Rig rig;
        auto service = rig.service(scan::ScanProfile::forMacos());
        // The error leaves the scan as an exception passed on through the awaited task. The empty
        // progress function given here is allowed as well.
        try {
            test_support::waitTask(service.scanFolder(rig.dir.filePath("nope"), {}));
            QFAIL("a missing folder was scanned");
        } catch (const ScannerException& e) {
            QCOMPARE(e.error(), QString("folder_not_found"));
        }
        QDir().mkpath(rig.dir.filePath("empty"));
        bool called = false;
        const DeviceScanResult empty = test_support::waitTask(
            service.scanFolder(rig.dir.filePath("empty"), [&](qint64, qint64) { called = true; }));
        QCOMPARE(empty.filesChecked, 0);
        QCOMPARE(empty.filesSkipped, 0);
        QVERIFY(empty.clean());
        // With nothing to check there is no delivery at all, not even (0, 0), so a caller cannot
        // rely on progress to learn that a scan has ended.
        QVERIFY(!called);
    }

    // The cap counts the files within size: empty files listed before it stopped are skipped, those
    // after it are not looked at. The expected counts follow the folder's own listing order.
    void scanCap_data() {
        // The rows sit around the cap of 6000: exactly at it, over it by 1 or by 100, and at it
        // with 300 empty files mixed in, which must not use up any of the cap.
        QTest::addColumn<bool>("system");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("empty");
        QTest::newRow("folder, at the cap") << false << 6000 << 0;
        QTest::newRow("folder, over it") << false << 6100 << 0;
        QTest::newRow("system, over it") << true << 6001 << 0;
        QTest::newRow("folder, empty files among them") << false << 6000 << 300;
        QTest::newRow("system, empty files among them") << true << 6000 << 300;
    }
    void scanCap() {
        QFETCH(bool, system);
        QFETCH(int, files);
        QFETCH(int, empty);
        Rig rig;
        // A system scan reaches the files through the home's Downloads below the root; a folder
        // scan is handed its folder directly.
        const QString folder = system ? rig.at("/home/bo/Downloads") : rig.dir.filePath("many");
        QDir().mkpath(folder);
        // Each file holds its own number, so no two have the same digest. The first letter of the
        // name, f or e, tells full files from empty ones in the count below.
        for (int i = 0; i < files; ++i)
            writeFile(QStringLiteral("%1/f%2.sh").arg(folder).arg(i), QByteArray::number(i));
        for (int i = 0; i < empty; ++i)
            writeFile(QStringLiteral("%1/e%2.sh").arg(folder).arg(i), {});
        qint64 checked = 0;
        qint64 skipped = 0;
        bool capReached = false;
        // Replays the rule on the same folder, which does not change before the scan, so both meet
        // the entries in the same order.
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        QVERIFY(dir);
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            // Tested before the entry is counted, so the cap counts as reached only if something
            // follows the 6000th full file. With exactly 6000 files nothing does, and the flag
            // stays false. With 300 empty ones among them, the first entry after the 6000th full
            // file sets it, and the empty files from there on are not counted as skipped.
            if (checked == DeviceScanService::fileCap) {
                capReached = true;
                break;
            }
            ++(entry->d_name[0] == 'e' ? skipped : checked);
        }
        ::closedir(dir);
        auto service = rig.service(scan::ScanProfile::forLinux(), "/home/bo");
        // A value no delivery can give, so a scan that reported no progress fails the comparison
        // below.
        qint64 lastTotal = -1;
        const auto progress = [&](qint64, qint64 total) { lastTotal = total; };
        const DeviceScanResult result = test_support::waitTask(system ? service.scanSystem(progress)
                                                                      : service.scanFolder(folder, progress));
        // Compared with the plain arithmetic and with the replayed listing, so a slip in the loop
        // above cannot go unnoticed.
        QCOMPARE(result.filesChecked, std::min(files, 6000));
        QCOMPARE(result.filesChecked, checked);
        QCOMPARE(result.filesSkipped, skipped);
        // The delivered total leaves out the skipped files and stops at the cap.
        QCOMPARE(lastTotal, result.filesChecked);
        QCOMPARE(result.capReached, capReached);
    }

    // A name that is not UTF-8 (Latin-1 "é") is listed, opened and shown with its byte escaped.
    void latin1Names_data() {
        QTest::addColumn<bool>("system");
        QTest::newRow("folder scan") << false;
        QTest::newRow("system scan") << true;
    }
    void latin1Names() {
        QFETCH(bool, system);
        Rig rig;
        const QString folder = system ? rig.at("/home/bo/Downloads") : rig.dir.filePath("pick");
        const QByteArray base = QFile::encodeName(folder);
        // Must come first: putNative also makes the folders above the file, which the mkdir below
        // relies on.
        putNative(base + "/invoice\xe9.com", kBad);
        QCOMPARE(::mkdir(base + "/sub\\dir", 0755), 0); // a folder whose name holds a backslash
        putNative(base + "/sub\\dir/caf\xe9.sh", kBad); // an identical copy: not a second threat
        auto service = rig.service(scan::ScanProfile::forLinux(), "/home/bo");
        const DeviceScanResult result =
            test_support::waitTask(system ? service.scanSystem({}) : service.scanFolder(folder, {}));
        QCOMPARE(result.filesChecked, 2);
        QCOMPARE(result.filesSkipped, 0);
        // Either copy may give the threat its name. value(0) yields an empty entry when there is
        // no threat, so the check fails with a message instead of reading past the end.
        const QString name = names(result.threats).value(0);
        QVERIFY2(name == "invoice\\xE9.com: Known malware" || name == "caf\\xE9.sh: Known malware",
                 qPrintable(name));
        QStringList paths = result.threats.value(0).paths();
        paths.sort();
        // A backslash that belongs to a name is shown doubled, so a shown \xE9 can only be an
        // escaped byte and not four characters of the name.
        QCOMPARE(paths, (QStringList{folder + "/invoice\\xE9.com", folder + "/sub\\\\dir/caf\\xE9.sh"}));
        QCOMPARE(result.threats.value(0).nativePaths.size(), 2);
        // The byte E9 is followed by C3, which cannot continue a UTF-8 sequence, so it is escaped.
        // C3 A9 is a valid pair and shown as the letter, and FF is not valid anywhere.
        QCOMPARE(scan::displayPath("a\\b\xe9\xc3\xa9\xff"), QString("a\\\\b\\xE9\u00e9\\xFF"));
    }

    // Launch items and applications whose own name is not UTF-8 are read, and so are their targets.
    void latin1LaunchItems_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QByteArray>("item"); // below the root
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("target"); // below the root, holding EICAR
        QTest::addColumn<QStringList>("threats");
        // Launch items count as checked files themselves; application entries and a bundle's
        // Info.plist are only read to find their program. An autostart entry or launch agent with
        // its target thus makes 2, an application with its program only 1.
        QTest::addColumn<int>("checked");
        const QStringList starter{"starter: Known malware"};
        QTest::newRow("autostart entry")
            << "linux" << QByteArray("/home/bo/.config/autostart/caf\xe9.desktop")
            << QByteArray("[Desktop Entry]\nExec=/opt/latin/starter --quiet\n")
            << QByteArray("/opt/latin/starter") << starter << 2;
        QTest::newRow("application entry") << "linux" << QByteArray("/usr/share/applications/caf\xe9.desktop")
                                           << QByteArray("[Desktop Entry]\nExec=/opt/latin/starter\n")
                                           << QByteArray("/opt/latin/starter") << starter << 1;
        QTest::newRow("launch agent") << "macos" << QByteArray("/Library/LaunchAgents/caf\xe9.plist")
                                      << plistBytes({{"Program", "/opt/latin/starter"}}, false)
                                      << QByteArray("/opt/latin/starter") << starter << 2;
        // Gives two threats at once: the program by its digest and the application by its
        // identifier, in that order.
        QTest::newRow("bundle") << "macos" << QByteArray("/Applications/Caf\xe9.app/Contents/Info.plist")
                                << plistBytes({{"CFBundleIdentifier", "com.bad.app"},
                                               {"CFBundleExecutable", "starter"}},
                                              true)
                                << QByteArray("/Applications/Caf\xe9.app/Contents/MacOS/starter")
                                << QStringList{"starter: Known malware", "Caf\\xE9.app: Known-bad app"} << 1;
    }
    void latin1LaunchItems() {
        QFETCH(QString, profile);
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, target);
        Rig rig;
        const QByteArray root = QFile::encodeName(rig.root);
        putNative(root + item, content);
        // Uses the second digest of the seed filter, so a target that was found and read turns up
        // as a threat.
        putNative(root + target, kEicarBytes);
        auto service =
            rig.service(scan::ScanProfile::named(profile), profile == "linux" ? "/home/bo" : "/Users/ann");
        const DeviceScanResult result = test_support::waitTask(service.scanSystem({}));
        QTEST(names(result.threats), "threats");
        QTEST(int(result.filesChecked), "checked");
    }

    // A run ends when its workers have let go of it: back-to-back runs of one file each, where
    // most workers find nothing left to hash, never read a finished run.
    void workersOutliveNoRun() {
        Rig rig;
        const QString folder = rig.dir.filePath("one");
        put(folder + "/only.sh", "echo one");
        auto service = rig.service(scan::ScanProfile::forMacos());
        // A worker still touching a finished run would do harm only by chance of timing, so the
        // short scan is repeated many times to give it the chance.
        for (int i = 0; i < 400; ++i)
            QCOMPARE(test_support::waitTask(service.scanFolder(folder, {})).filesChecked, 1);
    }

    // A listed file that can no longer be opened, nor sized (it went after the listing), was
    // still listed: it is unreadable, not a file skipped for its size.
    void vanishedFileIsUnreadable() {
        NativeTempDir dir;
        const QByteArray kept = QFile::encodeName(dir.filePath("kept.sh"));
        writeNativeFile(kept, "echo kept\n");
        // Declared before the run, so the pool outlives it.
        QThreadPool pool;
        scan::HashRun run(pool, 2, {}, nullptr);
        // This file was never made. To the run that is the same as one that vanished after it had
        // been listed.
        run.add(QFile::encodeName(dir.filePath("gone.sh")), true);
        run.add(kept, true);
        // Tells the run that no more files will come. The results are read only after
        // isFinished(), when they can no longer change.
        run.close();
        QTRY_VERIFY_WITH_TIMEOUT(run.isFinished(), 10000);
        // The results keep the order in which the files were added: 0 is the missing one, 1 the
        // one that is there.
        QCOMPARE(run.files().size(), std::size_t(2));
        QCOMPARE(run.files()[0].state, scan::HashedFile::State::unreadable);
        // An unreadable file still counts as checked, the rule that the next test sees in the
        // totals of a whole scan.
        QVERIFY(run.files()[0].checked());
        QVERIFY(run.files()[1].hashed());
    }

    // An unreadable file is named in the result, counted as checked and skipped. Root reads any
    // file, so this needs another user; the command line's test covers it as root.
    void unreadableFileIsNamed() {
        if (::geteuid() == 0) QSKIP("root can read a file of mode 000");
        Rig rig;
        const QString folder = rig.dir.filePath("pick");
        put(folder + "/locked.sh", kBad);
        put(folder + "/open.sh", "echo open\n");
        QCOMPARE(::chmod(QFile::encodeName(folder + "/locked.sh").constData(), 0), 0);
        auto service = rig.service(scan::ScanProfile::forLinux());
        const DeviceScanResult result = test_support::waitTask(service.scanFolder(folder, {}));
        // locked.sh is in both numbers, so checked and skipped do not add up to the number of
        // files: here there are 2 files, yet 2 and 1.
        QCOMPARE(result.filesChecked, 2);
        QCOMPARE(result.filesSkipped, 1);
        QCOMPARE(result.unreadableFiles, QStringList{folder + "/locked.sh"});
        // The locked file holds the bad program, but nobody could read it. clean() therefore says
        // only that no threat was found; unreadableFiles has to be looked at as well.
        QVERIFY(result.clean());
    }

    void serverNamesTheHit_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("reason");
        const QString digest = sha256Of(kBad);
        QTest::newRow("named") << QStringLiteral(
                                      R"({"results":[{"sha256":"%1","found":true,"signature":"OSX.Bad"}]})")
                                      .arg(digest)
                                      .toUtf8()
                               << "OSX.Bad";
        // The answer "not found" does not take back the filter's hit. The file stays a threat,
        // only under the general reason.
        QTest::newRow("server does not know it")
            << QStringLiteral(R"({"results":[{"sha256":"%1","found":false}]})").arg(digest).toUtf8()
            << "Known malware";
        QTest::newRow("lookup fails") << QByteArray("not json") << "Known malware";
        // A signature that is empty or made of spaces counts as none; otherwise the threat would
        // be shown with a blank reason.
        for (const char* blank : {"", "  "})
            QTest::addRow("signature \"%s\"", blank)
                << QStringLiteral(R"({"results":[{"sha256":"%1","found":true,"signature":"%2"}]})")
                       .arg(digest, QLatin1StringView(blank))
                       .toUtf8()
                << "Known malware";
    }
    void serverNamesTheHit() {
        QFETCH(QByteArray, reply);
        Rig rig;
        // Takes the place of the empty answer that the Rig scripted.
        rig.server.script("POST", kScanFile, ScriptedServer::text(200, reply, "application/json"));
        put(rig.dir.filePath("pick/x.sh"), kBad);
        auto service = rig.service(scan::ScanProfile::forMacos());
        const DeviceScanResult result =
            test_support::waitTask(service.scanFolder(rig.dir.filePath("pick"), {}));
        QCOMPARE(result.threats.size(), 1);
        QTEST(result.threats.first().reason, "reason");
    }

    // A fake Mac below a root folder: launch items with their targets, applications, the trees.
    void macSystemScan_data() {
        QTest::addColumn<bool>("fullDiskAccess");
        QTest::newRow("with full disk access") << true;
        QTest::newRow("without") << false;
    }
    void macSystemScan() {
        QFETCH(bool, fullDiskAccess);
        Rig rig;
        const QString home = rig.at("/Users/ann");
        // Both keys name the same program, which is still counted once.
        putPlist(
            home + "/Library/LaunchAgents/com.x.agent.plist",
            {{"Program", "/usr/local/bin/agent"}, {"ProgramArguments", QStringList{"/usr/local/bin/agent"}}},
            false);
        put(rig.at("/usr/local/bin/agent"), kBad);
        // Only the first argument is the program; "--flag" must not be taken for a file.
        putPlist(rig.at("/Library/LaunchDaemons/com.y.daemon.plist"),
                 {{"ProgramArguments", QStringList{"/opt/y/daemon", "--flag"}}}, true);
        put(rig.at("/opt/y/daemon"), "daemon program");
        // The property list itself is still checked, but an empty Program leads to no target.
        putPlist(rig.at("/Library/LaunchAgents/numbers.plist"), {{"Program", ""}}, false);
        // A launch folder is also searched for scannable files that are not property lists;
        // readme.txt falls out by its extension.
        put(rig.at("/Library/LaunchAgents/helper.sh"), "helper");
        put(rig.at("/Library/LaunchAgents/readme.txt"), "not scannable");
        // Written in capitals while the indicator is in small letters: the identifiers are
        // compared without regard to case.
        putPlist(rig.at("/Applications/Bad.app/Contents/Info.plist"),
                 {{"CFBundleIdentifier", "COM.BAD.APP"}, {"CFBundleExecutable", "Bad"}}, true);
        put(rig.at("/Applications/Bad.app/Contents/MacOS/Bad"), "bad app binary");
        // The program it names does not exist, and that adds neither to the checked files nor to
        // the skipped ones.
        putPlist(rig.at("/Applications/Good.app/Contents/Info.plist"),
                 {{"CFBundleIdentifier", "com.good"}, {"CFBundleExecutable", "Missing"}}, false);
        put(home + "/Applications", "a file where a folder belongs"); // not a location, not blocked
        put(home + "/Downloads/setup.pkg", kBad); // same digest as the agent: not a second threat
        put(home + "/Downloads/empty.sh", "");
        put(home + "/Desktop/d.sh", "desktop");
        put(home + "/Documents/evil/payload", "x");
        QDir().mkpath(home + "/Library/Safari");
        // This folder is the only difference between the two rows, so its presence below the root
        // is what the full disk access answer depends on here.
        if (fullDiskAccess) QDir().mkpath(home + "/Library/Application Support/com.apple.TCC");

        auto service = rig.service(scan::ScanProfile::forMacos());
        QCOMPARE(test_support::waitTask(service.hasFullDiskAccess()), fullDiskAccess);
        const DeviceScanResult result = test_support::waitTask(service.scanSystem({}));
        QStringList expectedThreats{"agent: Known malware", "Bad.app: Known-bad app"};
        qint64 checked = 8; // 3 plists, agent, daemon, helper.sh, Bad, setup.pkg
        if (fullDiskAccess) {
            // Goes between the two others: the hit by path comes before the one by bundle
            // identifier.
            expectedThreats.insert(1, "payload: Known-bad location");
            // Desktop/d.sh and Documents/evil/payload, which are out of reach without the access.
            checked += 2;
            QVERIFY(result.blockedFolders.isEmpty());
        } else {
            // Downloads is not among them: setup.pkg is checked in both rows.
            QCOMPARE(result.blockedFolders,
                     (QStringList{home + "/Desktop", home + "/Documents", home + "/Library/Safari"}));
        }
        QCOMPARE(names(result.threats), expectedThreats);
        QCOMPARE(result.filesChecked, checked);
        QCOMPARE(result.filesSkipped, 1); // empty.sh
    }

    // With a root, nothing outside it is read: not through "..", not through a link.
    void rootEscapes_data() {
        QTest::addColumn<QString>("escape");
        QTest::newRow("program with dot-dot") << "program";
        QTest::newRow("bundle executable with dot-dot") << "executable";
        QTest::newRow("program argument is a link out") << "argument link";
        QTest::newRow("bundle executable is a link out") << "executable link";
        QTest::newRow("downloads is a link out") << "downloads link";
        QTest::newRow("launch agents is a link out") << "agents link";
    }
    void rootEscapes() {
        QFETCH(QString, escape);
        Rig rig;
        const QString outside = rig.dir.filePath("outside");
        // The bait lies beside the root. Its digest is in the filter, so reading it in any of the
        // rows would give a threat.
        put(outside + "/bad.sh", kBad);
        const QString home = rig.at("/Users/ann");
        QDir().mkpath(home + "/Downloads");
        QDir().mkpath(rig.at("/Library"));
        if (escape == "program") {
            // Joined to the root as text and resolved by the system, this would climb out. From
            // /tmp/t/root, three steps up reach "/", a further one stays there, and the rest is
            // the bait's full path.
            putPlist(rig.at("/Library/LaunchDaemons/a.plist"),
                     {{"Program", "/../../../.." + outside + "/bad.sh"}}, false);
        } else if (escape == "executable") {
            putPlist(
                rig.at("/Applications/E.app/Contents/Info.plist"),
                {{"CFBundleExecutable", "../../../../../../../../../../../../../.." + outside + "/bad.sh"}},
                false);
        } else if (escape == "argument link") {
            putPlist(rig.at("/Library/LaunchDaemons/a.plist"),
                     {{"ProgramArguments", QStringList{"/opt/run"}}}, false);
            QDir().mkpath(rig.at("/opt"));
            QVERIFY(QFile::link(outside + "/bad.sh", rig.at("/opt/run")));
        } else if (escape == "executable link") {
            putPlist(rig.at("/Applications/E.app/Contents/Info.plist"), {{"CFBundleExecutable", "run"}},
                     false);
            QDir().mkpath(rig.at("/Applications/E.app/Contents/MacOS"));
            QVERIFY(QFile::link(outside + "/bad.sh", rig.at("/Applications/E.app/Contents/MacOS/run")));
        } else if (escape == "downloads link") {
            // The empty folder made above has to go, or the link could not take its name.
            QDir(home).rmdir("Downloads");
            QVERIFY(QFile::link(outside, home + "/Downloads"));
        } else {
            QVERIFY(QFile::link(outside, rig.at("/Library/LaunchAgents")));
        }
        auto service = rig.service(scan::ScanProfile::forMacos());
        const DeviceScanResult result = test_support::waitTask(service.scanSystem({}));
        QCOMPARE(names(result.threats), QStringList{});
        // Stronger than finding no threat: a hit in the filter leads to a lookup, so no request at
        // all means that the bait's digest did not come up.
        QVERIFY(rig.server.requestsTo(kScanFile).isEmpty());
    }

    // The root is opened once and every path is walked from it: a folder on the way swapped for a
    // link out between the check and the read is not followed, and a root swapped meanwhile is
    // still the folder that was opened.
    void rootSwappedAfterTheCheck() {
        NativeTempDir dir;
        const QByteArray root = QFile::encodeName(dir.filePath("root"));
        const QByteArray outside = QFile::encodeName(dir.filePath("outside"));
        putNative(root + "/opt/x/run", "inside");
        putNative(outside + "/x/run", kBad);
        // Opened before anything is swapped; the checks below rest on this one opening.
        const scan::SystemTree tree(root);
        // The result is still a full path that begins with the root's name. If the mapping gave
        // nothing, the empty path would fail the next check.
        const QByteArray run = tree.map("/opt/x/run").value_or(QByteArray());
        QCOMPARE(tree.kind(run), scan::NodeKind::File);
        QCOMPARE(::rename(root + "/opt", root + "/opt.old"), 0);
        // The outside folder has the same x/run below it, so the old path still leads to a file,
        // but now to the bad one.
        QCOMPARE(::symlink(outside, root + "/opt"), 0);
        QCOMPARE(readFile(QFile::decodeName(run)), kBad); // what a read by the path would reach
        QCOMPARE(tree.read(run, 1024), std::nullopt);
        QCOMPARE(tree.openFile(run), -1);
        QCOMPARE(tree.kind(run), scan::NodeKind::None);
        QCOMPARE(::rename(root, root + ".old"), 0);
        QCOMPARE(::symlink(outside, root), 0);
        // The path is spelled with the root's old name, though on disk that name is now a link and
        // the folder is called root.old. The walk starts from the folder held open; a read by the
        // path would look in the outside folder, which has no opt.old.
        QCOMPARE(tree.read(root + "/opt.old/x/run", 1024), QByteArray("inside"));
    }

    void rootMapping_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("mapped"); // empty: refused
        QTest::newRow("plain") << QByteArray("/usr/bin/x") << QByteArray("/R/usr/bin/x");
        QTest::newRow("dot-dot stops at the top")
            << QByteArray("/../../etc/passwd") << QByteArray("/R/etc/passwd");
        // Step by step: a stays, "." is dropped, b is undone by "..", c stays, the empty part
        // between the two slashes is dropped and d stays.
        QTest::newRow("inner dot-dot") << QByteArray("/a/./b/../c//d") << QByteArray("/R/a/c/d");
        QTest::newRow("the root itself") << QByteArray("/..") << QByteArray("/R");
        QTest::newRow("relative") << QByteArray("etc/passwd") << QByteArray();
    }
    void rootMapping() {
        QFETCH(QByteArray, path);
        QTEST(scan::mapUnderRoot("/R", path).value_or(QByteArray()), "mapped");
        // Where mapUnderRoot stops at the top, this function refuses. The four steps up undo
        // MacOS, Contents, A.app and R itself, leaving "/x", which is outside.
        QCOMPARE(scan::keepUnderRoot("/R", "/R/A.app/Contents/MacOS/../../../../x"), std::nullopt);
        // Only two steps up, undoing MacOS and Contents, so the path stays inside and is returned
        // in its shortened form.
        QCOMPARE(scan::keepUnderRoot("/R", "/R/A.app/Contents/MacOS/../../B.app/y"),
                 QByteArray("/R/A.app/B.app/y"));
        // The text begins with "/R", but the folder is another one: the root has to match as a
        // whole path part.
        QCOMPARE(scan::keepUnderRoot("/R", "/Rx/y"), std::nullopt);
    }

    void linuxSystemScan() {
        Rig rig;
        const QString home = rig.at("/home/bo");
        // The program has to be picked out of the line: env and the assignment A=1 come before it,
        // and the quotes hold a name with a space together.
        put(home + "/.config/autostart/miner.desktop",
            "[Desktop Entry]\nType=Application\nExec=env A=1 \"/opt/miner/run me\" --quiet\n");
        put(rig.at("/opt/miner/run me"), kBad);
        // The leading minus is systemd's mark for ignoring a failure, not part of the path.
        put(home + "/.config/systemd/user/sync.service", "[Service]\nExecStart=-/usr/bin/syncd --daemon\n");
        put(rig.at("/usr/bin/syncd"), "sync daemon");
        // A bare name without a folder, found in /usr/bin below the root. The entry itself is not
        // counted, as the list of six below shows.
        put(rig.at("/usr/share/applications/org.bad.App.desktop"), "[Desktop Entry]\nExec=badapp %u\n");
        put(rig.at("/usr/bin/badapp"), "bad app");
        put(home + "/Documents/report.pdf", "pdf");
        auto service = rig.service(scan::ScanProfile::forLinux(), "/home/bo");
        // Nothing was set up for this: the Linux profile has no such permission to ask for.
        QVERIFY(test_support::waitTask(service.hasFullDiskAccess()));
        const DeviceScanResult result = test_support::waitTask(service.scanSystem({}));
        QCOMPARE(names(result.threats), QStringList{"run me: Known malware"});
        // miner.desktop, run me, sync.service, syncd, badapp, report.pdf
        QCOMPARE(result.filesChecked, 6);
        QVERIFY(result.blockedFolders.isEmpty());
    }
};

// Runs with a core application and no display. Its event loop is what delivers the watch's signals
// while the tests wait.
QTEST_GUILESS_MAIN(TestDeviceScan)
#include "tst_device_scan.moc"
