// The quarantine on real files: round trips, refusals, and a process killed between any two steps,
// on one file system and across two (a tmpfs mounted in this test's own mount namespace).
#include "scan/quarantine_exception.h"
#include "scan/quarantine_store.h"
#include "scan_test_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Step = QuarantineStore::Step;

// Over one copy chunk, so that a copy can be cut in the middle.
QByteArray threatBytes() {
    QByteArray bytes;
    for (int i = 0; bytes.size() < 1024 * 1024; ++i)
        bytes += "known bad program " + QByteArray::number(i) + '\n';
    return bytes;
}

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray contentOf(const QByteArray& path) {
    ::chmod(path.constData(), 0600); // a quarantined file has mode 0000
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

bool exists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                  QDir::Name);
}

QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const QuarantineException& refusal) {
        return refusal.error();
    }
    return QStringLiteral("<none>");
}

// Runs action in a child that the hook kills with SIGKILL at step; true when it died there.
bool killedAt(Step stop, const QString& folder, const std::function<void(QuarantineStore&)>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            QuarantineStore store(folder, [stop](Step step) {
                if (step == stop) ::raise(SIGKILL);
            });
            action(store);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

class TestQuarantineStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_otherFs; // a tmpfs in this process's mount namespace, when the machine allows
    bool m_crossFs = false;

    QString quarantineFolder(bool crossFs, QTemporaryDir& dir) const {
        return (crossFs ? m_otherFs.path() + "/q" + QFileInfo(dir.path()).fileName() : dir.filePath("q"));
    }

private slots:
    void initTestCase() {
        // Its own mount namespace, so that no mount outlives the test, whatever ends it.
        m_crossFs =
            ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", QFile::encodeName(m_otherFs.path()).constData(), "tmpfs", 0, "size=64m") == 0;
        if (!m_crossFs) qInfo("no private mount namespace here: the cases across file systems are skipped");
    }

    void cleanupTestCase() {
        if (m_crossFs) ::umount2(QFile::encodeName(m_otherFs.path()).constData(), MNT_DETACH);
    }

    void roundTrip_data() {
        QTest::addColumn<bool>("crossFs");
        QTest::newRow("one file system") << false;
        QTest::newRow("across file systems") << true;
    }
    void roundTrip() {
        QFETCH(bool, crossFs);
        if (crossFs && !m_crossFs) QSKIP("no tmpfs in a private mount namespace");
        QTemporaryDir dir;
        const QString folder = quarantineFolder(crossFs, dir);
        const QByteArray place = QFile::encodeName(dir.filePath("run.sh"));
        const QByteArray bytes = threatBytes();
        writeFile(QFile::decodeName(place), bytes);
        ::chmod(place.constData(), 0755);

        QuarantineStore store(folder);
        const QuarantineEntry added = store.add(place, sha256(bytes), "run.sh", "Known malware");
        QVERIFY(!exists(place));
        QCOMPARE(added.state, QuarantineEntry::State::quarantined);
        QCOMPARE(added.mode, mode_t(0755));
        QCOMPARE(added.path(), dir.filePath("run.sh"));
        const QByteArray inside = QFile::encodeName(folder + "/" + added.id);
        QCOMPARE(modeOf(inside), mode_t(0)); // no execute bit, no read bit while inside
        QCOMPARE(modeOf(QFile::encodeName(folder)), mode_t(0700));
        QCOMPARE(modeOf(QFile::encodeName(folder + "/manifest.json")), mode_t(0600));
        QCOMPARE(namesIn(folder), (QStringList{added.id, "manifest.json"}));

        // Another process sees the same list.
        const QList<QuarantineEntry> listed = QuarantineStore(folder).entries();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].sha256, sha256(bytes));
        QCOMPARE(listed[0].reason, QString("Known malware"));

        QCOMPARE(store.restore(added.id), place);
        QCOMPARE(modeOf(place), mode_t(0755));
        QCOMPARE(contentOf(place), bytes);
        QVERIFY(store.entries().isEmpty());
        QCOMPARE(namesIn(folder), QStringList{"manifest.json"});

        // Delete for ever.
        const QuarantineEntry again = store.add(place, {}, {}, "Known malware");
        QCOMPARE(again.name, QString("run.sh"));
        store.remove(again.id);
        QVERIFY(!exists(place));
        QVERIFY(store.entries().isEmpty());
        QCOMPARE(namesIn(folder), QStringList{"manifest.json"});
        QCOMPARE(errorOf([&] { store.remove(again.id); }), QString("not_found"));
    }

    // Each refusal changes nothing: the file stays where it was and the list as it was.
    void refusals() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("q");
        const QByteArray place = QFile::encodeName(dir.filePath("a.exe"));
        const QByteArray bytes = "MZ known bad\n";
        writeFile(QFile::decodeName(place), bytes);
        QuarantineStore store(folder);

        QCOMPARE(errorOf([&] { store.add(place, sha256("something else"), {}, {}); }),
                 QString("changed_since_scan"));
        QCOMPARE(contentOf(place), bytes);
        QCOMPARE(modeOf(place), mode_t(0600));
        QVERIFY(store.entries().isEmpty());
        QCOMPARE(namesIn(folder), QStringList{"manifest.json"});
        for (const QByteArray& bad : {QByteArray("a.exe"), QFile::encodeName(dir.filePath("x/../a.exe"))})
            QCOMPARE(errorOf([&] { store.add(bad, {}, {}, {}); }), QString("not_absolute"));
        QCOMPARE(errorOf([&] { store.add(QFile::encodeName(dir.path()), {}, {}, {}); }),
                 QString("not_a_file"));
        QCOMPARE(errorOf([&] { store.add(place + ".gone", {}, {}, {}); }), QString("file_gone"));

        // The place taken on restore: refused, a free name beside it offered and usable.
        const QuarantineEntry entry = store.add(place, sha256(bytes), {}, {});
        writeFile(QFile::decodeName(place), "a new file of the user\n");
        try {
            store.restore(entry.id);
            QFAIL("restored over an existing file");
        } catch (const QuarantineException& refusal) {
            QCOMPARE(refusal.error(), QString("target_exists"));
            QVERIFY(refusal.toString().contains(dir.filePath("a.exe")));
            QCOMPARE(refusal.suggestion(), QFile::encodeName(dir.filePath("a (1).exe")));
        }
        QCOMPARE(contentOf(place), QByteArray("a new file of the user\n"));
        QCOMPARE(store.entries().size(), 1);
        QCOMPARE(errorOf([&] { store.restore(entry.id, QFile::encodeName(dir.filePath("gone/a.exe"))); }),
                 QString("folder_gone"));
        QCOMPARE(store.restore(entry.id, QuarantineStore::freeName(place)),
                 QFile::encodeName(dir.filePath("a (1).exe")));
        QCOMPARE(contentOf(QFile::encodeName(dir.filePath("a (1).exe"))), bytes);
        QCOMPARE(errorOf([&] { store.restore(entry.id); }), QString("not_found"));
    }

    // A folder or list that someone else could have placed or changed is never used or followed.
    void untrustedFolder_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");
        QTest::newRow("folder is a link") << "folder-link"
                                          << "unsafe_folder";
        QTest::newRow("folder open to others") << "folder-0755"
                                               << "unsafe_folder";
        QTest::newRow("folder of another owner") << "folder-owner"
                                                 << "unsafe_folder";
        QTest::newRow("list is a link") << "manifest-link"
                                        << "unsafe_manifest";
        QTest::newRow("list open to others") << "manifest-0644"
                                             << "unsafe_manifest";
        QTest::newRow("list of another owner") << "manifest-owner"
                                               << "unsafe_manifest";
        QTest::newRow("list that does not parse") << "manifest-garbage"
                                                  << "unreadable_manifest";
    }
    void untrustedFolder() {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        if (setup.endsWith("owner") && ::geteuid() != 0) QSKIP("changing an owner needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath("q");
        const QByteArray q = QFile::encodeName(folder);
        const QByteArray manifest = q + "/manifest.json";
        const QByteArray elsewhere = QFile::encodeName(dir.filePath("elsewhere"));
        QCOMPARE(::mkdir(elsewhere.constData(), 0700), 0);
        writeFile(QFile::decodeName(elsewhere + "/manifest.json"), "{\"version\": 1, \"entries\": []}");
        if (setup == "folder-link") {
            QCOMPARE(::symlink(elsewhere.constData(), q.constData()), 0);
        } else {
            QuarantineStore{folder};
            writeFile(folder + "/manifest.json", quarantine::manifestBytes({}));
            ::chmod(manifest.constData(), 0600);
            if (setup == "folder-0755") ::chmod(q.constData(), 0755);
            if (setup == "folder-owner") QCOMPARE(::chown(q.constData(), 65534, 65534), 0);
            if (setup == "manifest-link") {
                ::unlink(manifest.constData());
                QCOMPARE(::symlink((elsewhere + "/manifest.json").constData(), manifest.constData()), 0);
            }
            if (setup == "manifest-owner") QCOMPARE(::chown(manifest.constData(), 65534, 65534), 0);
            if (setup == "manifest-garbage")
                writeFile(QFile::decodeName(manifest), "{\"version\": 1, \"entr");
            ::chmod(manifest.constData(), setup == "manifest-0644" ? 0644 : 0600);
        }
        const QByteArray place = QFile::encodeName(dir.filePath("a.exe"));
        writeFile(QFile::decodeName(place), "MZ\n");
        QCOMPARE(errorOf([&] { QuarantineStore(folder).add(place, {}, {}, {}); }), error);
        QCOMPARE(contentOf(place), QByteArray("MZ\n"));
        QCOMPARE(namesIn(QFile::decodeName(elsewhere)), QStringList{"manifest.json"});
        QCOMPARE(contentOf(elsewhere + "/manifest.json"), QByteArray("{\"version\": 1, \"entries\": []}"));
    }

    // An entry whose original place is relative or climbs with ".." is never acted on: not put
    // back, not completed at start.
    void unsafeEntry() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("q");
        QuarantineStore{folder};
        const QString id = QString(32, u'a');
        const QString moving = QString(32, u'b');
        writeFile(folder + "/" + id, "MZ\n");
        writeFile(folder + "/" + moving, "MZ\n");
        QuarantineEntry stored;
        stored.id = id;
        stored.originalPath = QFile::encodeName(dir.filePath("x/../../victim"));
        stored.state = QuarantineEntry::State::quarantined;
        QuarantineEntry half = stored;
        half.id = moving;
        half.originalPath = "relative/victim";
        half.state = QuarantineEntry::State::moving;
        writeFile(folder + "/manifest.json", quarantine::manifestBytes({stored, half}));
        ::chmod(QFile::encodeName(folder + "/manifest.json").constData(), 0600);

        QuarantineStore store(folder);
        QCOMPARE(store.entries().size(), 2);
        QCOMPARE(errorOf([&] { store.restore(id); }), QString("unsafe_entry"));
        QVERIFY(exists(QFile::encodeName(folder + "/" + id)));
        QVERIFY(exists(QFile::encodeName(folder + "/" + moving)));
        QVERIFY(!exists(QFile::encodeName(QDir::cleanPath(dir.filePath("../victim")))));
        // Put somewhere safe by the user's own choice, it comes out.
        QCOMPARE(store.restore(id, QFile::encodeName(dir.filePath("victim"))),
                 QFile::encodeName(dir.filePath("victim")));
    }

    // Killed between any two steps, the file is at its place or inside with its entry, byte for
    // byte, and the next open completes or undoes the step.
    void killedMidway_data() {
        QTest::addColumn<bool>("crossFs");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("restoring");
        QTest::addColumn<bool>("endsInside");
        const struct {
            const char* name;
            Step step;
            bool restoring;
            bool crossFsOnly;
            bool endsInside;
        } cases[] = {
            {"after the entry is written", Step::entryWritten, false, false, false},
            {"in the middle of the copy", Step::copying, false, true, false},
            {"after the copy, before the original goes", Step::copied, false, true, false},
            {"after the move", Step::moved, false, false, true},
            {"after the digest check", Step::checked, false, false, true},
            {"restore: after the entry is written", Step::restoreWritten, true, false, true},
            {"restore: in the middle of the copy", Step::restoreCopying, true, true, true},
            {"restore: after the move", Step::restored, true, false, false},
            {"delete: after the entry is written", Step::deleteWritten, true, false, false},
        };
        for (const auto& c : cases) {
            for (bool crossFs : {false, true}) {
                if (c.crossFsOnly && !crossFs) continue;
                QTest::addRow("%s, %s", c.name, crossFs ? "across file systems" : "one file system")
                    << crossFs << int(c.step) << c.restoring << c.endsInside;
            }
        }
    }
    void killedMidway() {
        QFETCH(bool, crossFs);
        QFETCH(int, step);
        QFETCH(bool, restoring);
        QFETCH(bool, endsInside);
        if (crossFs && !m_crossFs) QSKIP("no tmpfs in a private mount namespace");
        QTemporaryDir dir;
        const QString folder = quarantineFolder(crossFs, dir);
        const QString placeFolder = dir.filePath("place");
        QVERIFY(QDir().mkpath(placeFolder));
        const QByteArray place = QFile::encodeName(placeFolder + "/setup.bin");
        const QByteArray bytes = threatBytes();
        writeFile(QFile::decodeName(place), bytes);
        ::chmod(place.constData(), 0750);
        const Step stop = Step(step);

        QString id;
        if (restoring) id = QuarantineStore(folder).add(place, sha256(bytes), {}, {}).id;
        const bool deleting = stop == Step::deleteWritten;
        QVERIFY(killedAt(stop, folder, [&](QuarantineStore& store) {
            if (deleting)
                store.remove(id);
            else if (restoring)
                store.restore(id);
            else
                store.add(place, sha256(bytes), "setup.bin", "Known malware");
        }));

        // The next start.
        const QList<QuarantineEntry> entries = QuarantineStore(folder).entries();
        QStringList expectedInside{"manifest.json"};
        if (endsInside) {
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries[0].state, QuarantineEntry::State::quarantined);
            QCOMPARE(entries[0].originalPath, place);
            const QByteArray inside = QFile::encodeName(folder + "/" + entries[0].id);
            QCOMPARE(modeOf(inside), mode_t(0));
            QVERIFY(!exists(place));
            QCOMPARE(contentOf(inside), bytes);
            expectedInside.prepend(entries[0].id);
        } else if (deleting) {
            QVERIFY(entries.isEmpty());
            QVERIFY(!exists(place));
        } else {
            QVERIFY(entries.isEmpty());
            QCOMPARE(modeOf(place), mode_t(0750));
            QCOMPARE(contentOf(place), bytes);
        }
        QCOMPARE(namesIn(folder), expectedInside);
        // Nothing else was written beside the place.
        QCOMPARE(namesIn(placeFolder), endsInside || deleting ? QStringList{} : QStringList{"setup.bin"});
    }
};

QTEST_GUILESS_MAIN(TestQuarantineStore)
#include "tst_quarantine_store.moc"
