// What the user can do about threats, on real files: the threat card's paths and actions and the
// quarantine screen's restore and delete, with the questions answered by the test.
#include "scan/folder_reveal.h"
#include "scan/quarantine_screen_state.h"
#include "scan/quarantine_store.h"
#include "scan/quarantine_texts.h"
#include "scan/threat_actions_state.h"
#include "scan_test_util.h"
#include "ui/snack_bar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

namespace {

const QByteArray kBad = "known bad program\n";

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QCoro::Task<std::optional<bool>> answerWith(std::optional<bool> answer) {
    co_return answer;
}

// Answers the questions in turn and keeps them.
struct Asker {
    QList<Dialogs::Question> asked;
    QList<std::optional<bool>> answers;

    std::function<QCoro::Task<std::optional<bool>>(const Dialogs::Question&)> ask() {
        return [this](const Dialogs::Question& question) {
            asked.append(question);
            return answerWith(answers.isEmpty() ? std::nullopt : answers.takeFirst());
        };
    }
};

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

QVariantMap row(const ThreatActionsState& state, int threat) {
    return state.threats().value(threat).toMap();
}

QStringList texts(const QVariantMap& threat, const char* key) {
    QStringList values;
    for (const QVariant& path : threat.value("paths").toList())
        values << path.toMap().value(key).toString();
    return values;
}

} // namespace

class TestQuarantineScreens : public QObject {
    Q_OBJECT

private slots:
    void threatCard() {
        QTemporaryDir dir;
        DeviceThreat threat{"a.com", "Known malware", {}, sha256(kBad)};
        QStringList paths;
        for (const char* name : {"a.com", "b/a.com", "c/a.com", "d/a.com", "e/a.com"}) {
            const QString path = dir.filePath(QLatin1String(name));
            QDir().mkpath(QFileInfo(path).path());
            writeFile(path, kBad);
            threat.nativePaths << QFile::encodeName(path);
            paths << path;
        }
        Asker asker;
        ThreatActionsState state(dir.filePath("q"), asker.ask());
        state.setThreats({threat, {"Evil.app", "Known-bad application", {}, {}}});

        // Three shown, then "and 2 more"; expanding shows all five. A threat without a place lists none.
        QCOMPARE(row(state, 0).value("line").toString(), QString("a.com — Known malware"));
        QCOMPARE(texts(row(state, 0), "text"), paths.mid(0, 3));
        QCOMPARE(row(state, 0).value("more").toString(), QString("and 2 more"));
        QCOMPARE(row(state, 1).value("paths").toList().size(), 0);
        state.expand(0);
        QCOMPARE(texts(row(state, 0), "text"), paths);
        QCOMPARE(row(state, 0).value("more").toString(), QString());

        // Each destructive action is asked first, naming the file; a no changes nothing.
        asker.answers = {false};
        state.quarantine(0, 1);
        QTRY_VERIFY(!state.busy());
        QVERIFY(exists(paths[1]));
        QCOMPARE(asker.asked.last().title, QString("Quarantine this file?"));
        QVERIFY(asker.asked.last().message.contains(paths[1]));

        asker.answers = {true};
        state.quarantine(0, 1);
        QTRY_VERIFY(!state.busy());
        QVERIFY(!exists(paths[1]));
        QCOMPARE(QuarantineStore(dir.filePath("q")).entries().value(0).path(), paths[1]);
        QCOMPARE(texts(row(state, 0), "status")[1], QString("Quarantined"));

        asker.answers = {true};
        state.remove(0, 2);
        QTRY_VERIFY(!state.busy());
        QCOMPARE(asker.asked.last().look, Dialogs::Destructive);
        QVERIFY(asker.asked.last().message.contains(paths[2]));
        QVERIFY(!exists(paths[2]));
        QCOMPARE(texts(row(state, 0), "status")[2], QString("Deleted"));

        // A copy that changed since the scan is neither deleted nor quarantined; the refusal is shown.
        writeFile(paths[3], "the user's own program now\n");
        // The first wiring shows what was posted before it; those are not what this looks for.
        const QObject wired;
        SnackBar::instance().showNotices(wired);
        while (SnackBar::instance().showing())
            SnackBar::instance().dismiss();
        QSignalSpy snacks(&SnackBar::instance(), &SnackBar::shown);
        asker.answers = {true};
        state.remove(0, 3);
        QTRY_VERIFY(!state.busy());
        QVERIFY(exists(paths[3]));
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.last().at(0).toString(), QuarantineTexts::changedSinceScan());
        QCOMPARE(texts(row(state, 0), "status")[3], QString());

        // "Quarantine all" takes every copy still in place and says what it could not.
        QVERIFY(state.canQuarantineAll());
        asker.answers = {true};
        state.quarantineAll();
        QTRY_VERIFY(!state.busy());
        QVERIFY(asker.asked.last().message.contains("3 files"));
        QVERIFY(!exists(paths[0]) && !exists(paths[4]));
        QVERIFY(exists(paths[3]));
        QCOMPARE(QuarantineStore(dir.filePath("q")).entries().size(), 3);
        QCOMPARE(texts(row(state, 0), "status"),
                 (QStringList{"Quarantined", "Quarantined", "Deleted", "", "Quarantined"}));
        QVERIFY(state.canQuarantineAll()); // the changed copy stays offered
    }

    // The file manager is given the file; without one the folder is opened. Bytes that are not
    // UTF-8 keep their value in the address.
    void showInFolder() {
        FolderReveal& reveal = FolderReveal::instance();
        reveal.setLaunching(false);
        QSignalSpy shown(&reveal, &FolderReveal::shown);
        reveal.show("/home/ann/Downloads/caf\xe9.com");
        QCOMPARE(shown.last().at(0).toUrl().toString(QUrl::FullyEncoded),
                 QString("file:///home/ann/Downloads"));
        reveal.setFileManager([](const QUrl&) { return true; });
        reveal.show("/home/ann/Downloads/caf\xe9.com");
        QCOMPARE(shown.last().at(0).toUrl().toString(QUrl::FullyEncoded),
                 QString("file:///home/ann/Downloads/caf%E9.com"));
        reveal.setFileManager({});
    }

    void quarantineScreen() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("q");
        Asker asker;
        {
            QuarantineScreenState empty(folder, asker.ask());
            QTRY_VERIFY(empty.loaded());
            QVERIFY(empty.empty());
            QVERIFY(empty.problem().isEmpty());
        }
        const QString place = dir.filePath("setup.exe");
        writeFile(place, kBad);
        ::chmod(QFile::encodeName(place).constData(), 0751);
        const QString id = QuarantineStore(folder)
                               .add(QFile::encodeName(place), sha256(kBad), "setup.exe", "Known malware")
                               .id;
        QuarantineScreenState state(folder, asker.ask());
        QTRY_VERIFY(state.loaded());
        QCOMPARE(state.entries().size(), 1);
        QCOMPARE(state.entries()[0].toMap().value("title").toString(), QString("setup.exe"));
        QCOMPARE(state.entries()[0].toMap().value("path").toString(), place);

        // The place is taken: a second question offers the free name beside it.
        writeFile(place, "a new download\n");
        asker.answers = {true, true};
        state.restore(id);
        QTRY_VERIFY(!state.busy());
        QCOMPARE(asker.asked.size(), 2);
        QCOMPARE(asker.asked[1].confirmLabel, QString("Restore as setup (1).exe"));
        QVERIFY(state.entries().isEmpty());
        QFile restored(dir.filePath("setup (1).exe"));
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), kBad);
        QCOMPARE(int(restored.permissions() & QFileDevice::ExeOwner), int(QFileDevice::ExeOwner));

        // Delete for ever: asked, then gone with its entry.
        const QString again =
            QuarantineStore(folder).add(QFile::encodeName(dir.filePath("setup (1).exe")), {}, {}, {}).id;
        state.reload();
        QTRY_COMPARE(state.entries().size(), 1);
        asker.answers = {false};
        state.deleteForever(again);
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.entries().size(), 1);
        asker.answers = {true};
        state.deleteForever(again);
        QTRY_VERIFY(!state.busy());
        QVERIFY(state.empty());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"manifest.json"});

        // A folder others can read is not used: the screen says why and lists nothing.
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        state.reload();
        QTRY_VERIFY(!state.problem().isEmpty());
        QVERIFY(!state.empty());
        QCOMPARE(state.problem(), QuarantineTexts::unsafeFolder(folder));
    }
};

QTEST_MAIN(TestQuarantineScreens)
#include "tst_quarantine_screens.moc"
