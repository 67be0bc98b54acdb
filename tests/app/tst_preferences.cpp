/*
 * Drives SettingsStore and RecentsStore over real INI files in one temporary directory, covering
 * first runs, restarts, caching, write order and failed writes. A test takes a new path from a
 * shared counter, may seed the file with plain QSettings, and then runs the stores' coroutine
 * tasks to completion from ordinary slots. Persistence is checked through a second store on the
 * same path, because the first one answers from memory. Changing the file behind a live store
 * shows that it is read only once.
 */
#include "platform/settings_store.h"
#include "support/wait_task.h"
#include "vpn/recents_store.h"

#include <QCoroTask>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Blocks the calling slot until the coroutine finishes and hands back its result. An exception
// thrown in the task comes out here, which the failed-write tests rely on. A task is move-only, so
// a named one has to be passed with std::move.
template <typename T> T run(QCoro::Task<T> task) {
    return test_support::waitTask(std::move(task));
}
} // namespace

// The auto-connect switch and the recent locations over a real preferences file. A "restart" is a
// new store over the same file.
class PreferencesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Shared by both path helpers and only ever raised, so no two tests or data rows meet in the
    // same file.
    int m_fileCounter = 0;

    // Only names the file and doesn't create it, so a store opened on the path sees a first run
    // until something is written.
    QString freshFile() { return m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(++m_fileCounter)); }

    // A path whose parent is a plain file: nothing can be written there, not even by root.
    QString unwritableFile() {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker-%1").arg(++m_fileCounter));
        QFile file(blocker);
        // Opening for writing is what creates the blocker. Without it the parent would merely be a
        // missing directory, which a writer could create.
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create the blocker file");
        return blocker + QStringLiteral("/prefs.ini");
    }

    // Writes with plain QSettings, bypassing the stores, to play an earlier run or another writer.
    // sync() puts the value on disk before the status check, so a store that loads afterwards
    // finds it.
    static void store(const QString& path, const char* key, const QVariant& value) {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QLatin1String(key), value);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

private slots:
    void autoConnectIsFalseOnFirstRun() {
        // The braces matter: with parentheses this would declare a function instead of a store.
        SettingsStore settings{PreferencesFile(freshFile())};
        QCOMPARE(settings.isLoaded(), false);
        run(settings.load());
        QVERIFY(settings.isLoaded());
        QCOMPARE(settings.autoConnect(), false);
    }

    void autoConnectSurvivesRestart_data() {
        QTest::addColumn<QList<bool>>("writes");
        QTest::newRow("on") << QList<bool>{true};
        QTest::newRow("off") << QList<bool>{false};
        QTest::newRow("on then off") << QList<bool>{true, false};
        QTest::newRow("off then on") << QList<bool>{false, true};
    }

    void autoConnectSurvivesRestart() {
        QFETCH(QList<bool>, writes);
        const QString path = freshFile();
        {
            // The inner scope destroys this store before the second one opens the file, as a
            // restart would.
            SettingsStore first{PreferencesFile(path)};
            run(first.load());
            for (bool value : writes) {
                auto write = first.setAutoConnect(value);
                // Readers see the value before the write completes.
                QCOMPARE(first.autoConnect(), value);
                run(std::move(write));
            }
        }
        SettingsStore restarted{PreferencesFile(path)};
        // Until load() runs, the new store reports the default even if the file says true, so the
        // value checked below must come from the file.
        QCOMPARE(restarted.autoConnect(), false);
        run(restarted.load());
        QCOMPARE(restarted.autoConnect(), writes.last());
    }

    void settingsAreReadOncePerStore() {
        const QString path = freshFile();
        store(path, SettingsStore::autoConnectKey, true);
        SettingsStore settings{PreferencesFile(path)};
        run(settings.load());
        QCOMPARE(settings.autoConnect(), true);
        // Changes the file behind the live store; the second load() has to keep the cached true.
        store(path, SettingsStore::autoConnectKey, false);
        run(settings.load());
        QCOMPARE(settings.autoConnect(), true);
    }

    void failedSettingsWriteRaisesAfterTheValueChanged() {
        SettingsStore settings{PreferencesFile(unwritableFile())};
        QSignalSpy changed(&settings, &SettingsStore::autoConnectChanged);
        bool raised = false;
        try {
            run(settings.setAutoConnect(true));
        } catch (const PreferencesException& failure) {
            raised = QString::fromUtf8(failure.what()).contains(QLatin1String("Could not write"));
        }
        QVERIFY(raised);
        // A failed write doesn't roll the value back. The signal fires once, for the change, and
        // not again for the failure.
        QCOMPARE(settings.autoConnect(), true);
        QCOMPARE(changed.count(), 1);
    }

    void recentsPush_data() {
        QTest::addColumn<QVariant>("stored"); // what an earlier run left in the file
        QTest::addColumn<QStringList>("pushes");
        QTest::addColumn<QStringList>("expected");
        // An invalid QVariant means that nothing is seeded and the file doesn't exist yet.
        QTest::newRow("first run") << QVariant() << QStringList{"GB"} << QStringList{"GB"};
        QTest::newRow("moves to the front")
            << QVariant(QStringList{"GB", "DE", "FR"}) << QStringList{"DE"} << QStringList{"DE", "GB", "FR"};
        QTest::newRow("already first")
            << QVariant(QStringList{"GB", "DE"}) << QStringList{"GB"} << QStringList{"GB", "DE"};
        // The limit is five: A6 in front makes six, so A5 falls off the end.
        QTest::newRow("sixth drops the oldest")
            << QVariant(QStringList{"A1", "A2", "A3", "A4", "A5"}) << QStringList{"A6"}
            << QStringList{"A6", "A1", "A2", "A3", "A4"};
        // After A to G the list is G F E D C, with A and B dropped. Pushing C then moves it from
        // last to first.
        QTest::newRow("never more than five")
            << QVariant() << QStringList{"A", "B", "C", "D", "E", "F", "G", "C"}
            << QStringList{"C", "G", "F", "E", "D"};
        QTest::newRow("case counts") << QVariant(QStringList{"de"}) << QStringList{"DE"}
                                     << QStringList{"DE", "de"};
        // The FR at the front is removed and put back there, while the later FR stays, so the list
        // comes out unchanged.
        QTest::newRow("only the first duplicate goes")
            << QVariant(QStringList{"FR", "DE", "FR"}) << QStringList{"FR"} << QStringList{"FR", "DE", "FR"};
        // QSettings reads a one-element list back from an INI file as a plain string, so this case
        // needs its own row.
        QTest::newRow("single stored code")
            << QVariant(QStringList{"NL"}) << QStringList{"SE"} << QStringList{"SE", "NL"};
    }

    void recentsPush() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, pushes);
        QFETCH(QStringList, expected);
        const QString path = freshFile();
        if (stored.isValid()) store(path, RecentsStore::recentsKey, stored);

        RecentsStore recents{PreferencesFile(path)};
        QStringList last;
        for (const QString& code : pushes)
            last = run(recents.push(code));
        // The last push result, the cached list and the list a new store reads must all agree.
        QCOMPARE(last, expected);
        QCOMPARE(run(recents.load()), expected);

        RecentsStore restarted{PreferencesFile(path)};
        QCOMPARE(run(restarted.load()), expected);
    }

    void recentsLoadIsEmptyOnFirstRun() {
        RecentsStore recents{PreferencesFile(freshFile())};
        QCOMPARE(run(recents.load()), QStringList{});
    }

    void recentsAreReadOncePerStore() {
        const QString path = freshFile();
        store(path, RecentsStore::recentsKey, QStringList{"GB", "DE"});
        RecentsStore recents{PreferencesFile(path)};
        QCOMPARE(run(recents.load()), (QStringList{"GB", "DE"}));
        store(path, RecentsStore::recentsKey, QStringList{"US"});
        QCOMPARE(run(recents.load()), (QStringList{"GB", "DE"}));
        // A push starts from the cache, not from what the file says now.
        QCOMPARE(run(recents.push(QStringLiteral("FR"))), (QStringList{"FR", "GB", "DE"}));
    }

    void overlappingPushesApplyInCallOrder() {
        const QString path = freshFile();
        store(path, RecentsStore::recentsKey, QStringList{"GB"});
        RecentsStore recents{PreferencesFile(path)};
        auto first = recents.push(QStringLiteral("DE"));
        auto second = recents.push(QStringLiteral("FR"));
        auto third = recents.push(QStringLiteral("GB"));
        // Awaiting the last push first must not change the outcome: GB becomes DE GB, then FR DE
        // GB, then GB FR DE. Each task returns the list as its own push left it.
        QCOMPARE(run(std::move(third)), (QStringList{"GB", "FR", "DE"}));
        QCOMPARE(run(std::move(first)), (QStringList{"DE", "GB"}));
        QCOMPARE(run(std::move(second)), (QStringList{"FR", "DE", "GB"}));
        RecentsStore restarted{PreferencesFile(path)};
        QCOMPARE(run(restarted.load()), (QStringList{"GB", "FR", "DE"}));
    }

    // The file is replaced (a new inode) by every write, so an unchanged inode means no write.
    void pushingTheStoredListWritesNothing() {
        const QString path = freshFile();
        store(path, RecentsStore::recentsKey, QStringList{"GB", "DE"});
        const auto inode = [&path] {
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        // The lambda returns 0 when stat fails, so this rules out comparing two failed lookups.
        QVERIFY(before != 0);
        RecentsStore recents{PreferencesFile(path)};
        QCOMPARE(run(recents.push(QStringLiteral("GB"))), (QStringList{"GB", "DE"}));
        QCOMPARE(inode(), before);
        QCOMPARE(run(recents.push(QStringLiteral("DE"))), (QStringList{"DE", "GB"}));
        QVERIFY(inode() != before);
        RecentsStore restarted{PreferencesFile(path)};
        QCOMPARE(run(restarted.load()), (QStringList{"DE", "GB"}));
    }

    void failedRecentsWriteRaises() {
        RecentsStore recents{PreferencesFile(unwritableFile())};
        QVERIFY_THROWS_EXCEPTION(PreferencesException, run(recents.push(QStringLiteral("GB"))));
        // The cache already holds the new list; pushing the first code again still writes, and fails.
        QCOMPARE(run(recents.load()), QStringList{"GB"});
        // In the inode test such a push writes nothing because the list came from the file; here
        // the list never got there.
        QVERIFY_THROWS_EXCEPTION(PreferencesException, run(recents.push(QStringLiteral("GB"))));
    }
};

// Sets up a QCoreApplication, which gives the tasks an event loop without needing a display.
QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
