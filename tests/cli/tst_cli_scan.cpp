// pelmora-cli's scan and filter commands end to end: the built program against a devserver.
#include "cli_runner.h"
#include "support/deep_tree.h"
#include "support/devserver_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The EICAR anti-virus test file (not malware; every scanner knows it).
const QByteArray eicar =
    QByteArrayLiteral("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");
// Written out rather than computed, so a wrong SHA-256 in the program cannot agree with an equally
// wrong one made here. It is the lower-case hex digest of the bytes in eicar, so the two constants
// have to change together.
const QString eicarDigest =
    QStringLiteral("275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f");
// The newline at the end is part of the content and so of its digest. Tests take the digest from
// digestOf(harmless), so this text can change without a second constant to update.
const QByteArray harmless = QByteArrayLiteral("shopping list: eggs, flour, tea\n");

void write(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives 64 lower-case hex digits, the form in which the program reports sha256. The comparisons
// are by exact text, so the case matters.
QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Qt Test runs the private slots, and feeds a slot from the rows of its _data twin where there is
// one. A typical test builds a CliRunner on the shared devserver's config, runs the program as a
// separate process, then checks exit status, JSON and error text. Data that must outlive one
// command goes through files under --data-dir. Tests that need particular contents there use a
// folder of their own instead of m_dataDir.
class TestCliScan : public QObject {
    Q_OBJECT

private slots:
    // Runs before the other slots, and a failed check here keeps them from running at all. The
    // devserver is started once and shared, as are the two sample files in m_work that the file
    // tests name. The data folder is only given a path here.
    void initTestCase() {
        QVERIFY2(QFile::exists(CliRunner::program()), "pelmora-cli is not built");
        m_fixture = std::make_unique<DevServerFixture>(DevServerFixture::Options{{}, 3600, 60, false});
        QVERIFY(m_work.isValid());
        m_dataDir = m_work.filePath("support");
        write(m_work.filePath("eicar.com"), eicar);
        write(m_work.filePath("notes.txt"), harmless);
    }
    // Ends the devserver while the test object is still alive, rather than leaving it to the
    // destructor. Resetting an empty pointer does nothing, so this also holds when no fixture was
    // made.
    void cleanupTestCase() { m_fixture.reset(); }

    // Each row gives the whole expected object, so a key too many, a key missing or another order
    // of reasons fails the test. urlResults stays an empty array although urls is filled, because
    // offline rating looks no link up.
    void messageOffline_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("scam")
            << QStringLiteral(
                   "URGENT: your account is suspended! Buy a gift card and verify your account now at "
                   "http://secure-bank.example/login within 24 hours.")
            << QJsonObject{{"verdict", "malicious"},
                           {"score", 9},
                           {"reasons", QJsonArray{"Creates urgency or pressure to act fast",
                                                  "Asks for money, gift cards, or crypto",
                                                  "Tries to harvest passwords, codes, or "
                                                  "personal details",
                                                  "Contains a link"}},
                           {"urls", QJsonArray{"http://secure-bank.example/login"}},
                           {"urlResults", QJsonArray()}};
        // Three reasons and a score of 4 give the middle verdict, against four reasons and 9 for
        // the row above. The shortened link adds a reason of its own beside "Contains a link".
        QTest::newRow("parcel") << QStringLiteral(
                                       "Your parcel is waiting, pay the customs fee at https://bit.ly/abc")
                                << QJsonObject{{"verdict", "suspicious"},
                                               {"score", 4},
                                               {"reasons", QJsonArray{"Impersonates a delivery service or "
                                                                      "government body",
                                                                      "Contains a link",
                                                                      "Uses a shortened link that hides its "
                                                                      "real destination"}},
                                               {"urls", QJsonArray{"https://bit.ly/abc"}},
                                               {"urlResults", QJsonArray()}};
        // The apostrophe and the ordinary sentence must not trigger a rule: the score is exactly 0
        // and the lists are present but empty, not left out.
        QTest::newRow("clean") << QStringLiteral("See you at lunch tomorrow, I'll bring the cake.")
                               << QJsonObject{{"verdict", "clean"},
                                              {"score", 0},
                                              {"reasons", QJsonArray()},
                                              {"urls", QJsonArray()},
                                              {"urlResults", QJsonArray()}};
    }

    void messageOffline() {
        QFETCH(QString, text);
        QFETCH(QJsonObject, expected);
        CliRunner cli(m_fixture->devConfigPath());
        // No backend at all: the offline rating never reaches for one.
        const CliRun run =
            cli.run({"--json", "--backend", "http://127.0.0.1:1", "message", "--offline", text});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.json(), expected);
    }

    // The argument "-" makes the command read the message from standard input. One link is known
    // to the devserver as phishing and the other is not, so the test shows how the separate
    // answers feed the verdict on the whole message.
    void messageOnlineLooksUpLinks() {
        CliRunner cli(m_fixture->devConfigPath());
        const QByteArray text =
            "Hi! Photos from the trip: https://phishing.test/album and https://example.org/\n";
        const CliRun run = cli.run({"--json", "message", "-"}, text);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject result = run.json();
        // Both the links and their results are expected in the order of the text, which lets the
        // checks below address them by index. The line break after the last link must not become
        // part of it.
        QCOMPARE(result.value("urls").toArray(),
                 (QJsonArray{"https://phishing.test/album", "https://example.org/"}));
        const QJsonArray links = result.value("urlResults").toArray();
        QCOMPARE(links.size(), 2);
        QCOMPARE(links.at(0).toObject(), (QJsonObject{{"url", "https://phishing.test/album"},
                                                      {"verdict", "malicious"},
                                                      {"category", "phishing"}}));
        QCOMPARE(links.at(1).toObject().value("verdict").toString(), QStringLiteral("clean"));
        // One malicious link is enough: the message as a whole is malicious although its second
        // link is clean.
        QCOMPARE(result.value("verdict").toString(), QStringLiteral("malicious"));
    }

    // The rows cover an exact host, a subdomain and a clean host. In the clean row category is
    // null and not absent, since an object without the key would compare as different.
    void link_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("malware") << "http://downloads.example/eicar.com"
                                 << QJsonObject{{"verdict", "malicious"}, {"category", "malware"}};
        // The host is shop.scam.example, and it gets the same answer as the bare scam.example in
        // the last row, so a listed domain covers this subdomain too.
        QTest::newRow("scam subdomain") << "https://shop.scam.example/deal"
                                        << QJsonObject{{"verdict", "suspicious"}, {"category", "scam"}};
        QTest::newRow("clean") << "https://www.example.org/"
                               << QJsonObject{{"verdict", "clean"}, {"category", QJsonValue()}};
        QTest::newRow("no scheme, sent as typed")
            << "scam.example/deal" << QJsonObject{{"verdict", "suspicious"}, {"category", "scam"}};
    }

    void link() {
        QFETCH(QString, url);
        QFETCH(QJsonObject, expected);
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--json", "link", url});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.json(), expected);
    }

    // Both rows expect the same four keys. For a file that is not found in the malware data,
    // signature and fileType are null, while sha256 is still reported.
    void file_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("eicar") << "eicar.com"
                               << QJsonObject{{"found", true},
                                              {"signature", "EICAR-Test-File"},
                                              {"fileType", "text"},
                                              {"sha256", eicarDigest}};
        QTest::newRow("harmless") << "notes.txt"
                                  << QJsonObject{{"found", false},
                                                 {"signature", QJsonValue()},
                                                 {"fileType", QJsonValue()},
                                                 {"sha256", digestOf(harmless)}};
    }

    // The data folder is shared with other tests, so a filter kept by an earlier run may already
    // lie there. The check at the end shows that it is in this folder after the command, whichever
    // row ran first.
    void file() {
        QFETCH(QString, name);
        QFETCH(QJsonObject, expected);
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--json", "--data-dir", m_dataDir, "file", m_work.filePath(name)});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.json(), expected);
        // The refreshed malware filter is kept in the folder given, not in the app's own.
        QVERIFY(QFile::exists(m_dataDir + "/malware_db.bin"));
    }

    // The error column holds the code from the JSON object. The code "usage" also selects the
    // expected exit status in the test, so a new row with a wrong argument needs that exact word.
    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file")
            << QStringList{"file", "/nonexistent/pelmora/file.bin"} << "file_unreadable";
        QTest::newRow("missing folder")
            << QStringList{"scan-folder", "/nonexistent/pelmora/folder"} << "folder_not_found";
        QTest::newRow("unknown profile") << QStringList{"scan-system", "--profile", "amiga"} << "usage";
        QTest::newRow("missing root")
            << QStringList{"scan-system", "--root", "/nonexistent/pelmora/root"} << "usage";
        // No scheme and no host: nothing to look up.
        QTest::newRow("link of a word") << QStringList{"link", "notaurl"} << "not_a_link";
        QTest::newRow("link of words") << QStringList{"link", "not a link"} << "not_a_link";
    }

    // With --json a failure is told twice: as an object on standard output for scripts, and as a
    // line starting with the program's name on standard error for people. The test wants both.
    void failures() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run(QStringList{"--json", "--data-dir", m_dataDir} + args);
        // A command line that makes no sense ends with 2, work that could not be done with 1. So
        // an unknown profile gives 2 and a missing file gives 1.
        QCOMPARE(run.exitCode, error == QLatin1String("usage") ? 2 : 1);
        QCOMPARE(run.json(), (QJsonObject{{"error", error}, {"status", QJsonValue()}}));
        QVERIFY(run.err.contains("pelmora-cli: "));
    }

    // Five files give three different outcomes: setup.exe and install.sh are checked, empty.exe is
    // counted as skipped, and the other two appear in neither count. The second scan then shows
    // that the verdict follows the folder's present content.
    void scanFolder() {
        // Files of kinds that can carry code are hashed; notes.txt and photo.jpg are not looked at.
        QTemporaryDir folder;
        write(folder.filePath("downloads/setup.exe"), eicar);
        write(folder.filePath("notes.txt"), harmless);
        write(folder.filePath("deep/er/install.sh"), "#!/bin/sh\necho hello\n");
        write(folder.filePath("deep/photo.jpg"), "not scanned: not a kind that carries code");
        write(folder.filePath("empty.exe"), {}); // skipped: nothing to hash
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--json", "--data-dir", m_dataDir, "scan-folder", folder.path()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject result = run.json();
        // QJsonObject returns its keys sorted, so this list has to be kept in alphabetical order.
        // There is no "quarantined" key here, because the scan ran without --quarantine.
        QCOMPARE(QStringList(result.keys()),
                 (QStringList{"blockedFolders", "capReached", "clean", "filesChecked", "filesSkipped",
                              "threats", "unreadableFiles", "unreadableFolders"}));
        QCOMPARE(result.value("capReached"), QJsonValue(false));
        QCOMPARE(result.value("unreadableFolders").toArray(), QJsonArray());
        QCOMPARE(result.value("unreadableFiles").toArray(), QJsonArray());
        // setup.exe and install.sh. The empty file is not among them; it adds 1 to filesSkipped
        // instead.
        QCOMPARE(result.value("filesChecked").toInt(), 2);
        QCOMPARE(result.value("filesSkipped").toInt(), 1);
        QCOMPARE(result.value("clean"), QJsonValue(false));
        QCOMPARE(result.value("blockedFolders").toArray(), QJsonArray());
        // Confirmed online: the reason is the backend's signature.
        QCOMPARE(result.value("threats").toArray(),
                 (QJsonArray{QJsonObject{{"name", "setup.exe"},
                                         {"reason", "EICAR-Test-File"},
                                         {"paths", QJsonArray{folder.filePath("downloads/setup.exe")}}}}));

        // Without the malware the same folder is clean.
        QVERIFY(QFile::remove(folder.filePath("downloads/setup.exe")));
        const QJsonObject after =
            cli.run({"--json", "--data-dir", m_dataDir, "scan-folder", folder.path()}).json();
        QCOMPARE(after.value("clean"), QJsonValue(true));
        QCOMPARE(after.value("threats").toArray(), QJsonArray());
        // Only install.sh is left to check: the count falls from 2 to 1 with the removed file.
        QCOMPARE(after.value("filesChecked").toInt(), 1);
    }

    // scan-folder --quarantine moves every copy in; the quarantine commands list, restore (never
    // over a file that is there) and delete them.
    void quarantine() {
        // Uses a data folder of its own, because the list below must hold exactly the two entries
        // made here. The steps build on each other: scan and move in, restore one, refuse and then
        // rename the other, and last add and delete.
        QTemporaryDir folder;
        QTemporaryDir data;
        write(folder.filePath("a/setup.exe"), eicar);
        write(folder.filePath("b/copy.com"), eicar);
        write(folder.filePath("notes.txt"), harmless);
        CliRunner cli(m_fixture->devConfigPath());
        // Put before each command so that the separate processes share one quarantine. What one
        // run stores there is what the next one lists or restores.
        const QStringList base{"--json", "--data-dir", data.path()};
        const CliRun scanned = cli.run(base + QStringList{"scan-folder", "--quarantine", folder.path()});
        QVERIFY2(scanned.exitCode == 0, scanned.err.constData());
        const QJsonArray moved = scanned.json().value("quarantined").toArray();
        QCOMPARE(moved.size(), 2);
        // Present and empty when the moves succeed. Together with the count of 2 above, it shows
        // that both copies went in, although they have the same content and so the same digest.
        QCOMPARE(scanned.json().value("notQuarantined").toArray(), QJsonArray());
        QStringList movedPaths;
        for (const QJsonValue& entry : moved) {
            const QJsonObject object = entry.toObject();
            // The keys come back sorted, so the names stand in alphabetical order here. The date
            // and the id differ from run to run, so they are checked for presence only.
            QCOMPARE(QStringList(object.keys()),
                     (QStringList{"date", "id", "name", "path", "reason", "sha256", "state"}));
            QCOMPARE(object.value("sha256").toString(), eicarDigest);
            QCOMPARE(object.value("state").toString(), QString("quarantined"));
            QCOMPARE(object.value("reason").toString(), QString("EICAR-Test-File"));
            movedPaths << object.value("path").toString();
        }
        // The order in which the scan meets the two folders is not part of what is tested, so the
        // paths are sorted before they are compared.
        movedPaths.sort();
        QCOMPARE(movedPaths, (QStringList{folder.filePath("a/setup.exe"), folder.filePath("b/copy.com")}));
        QVERIFY(!QFile::exists(folder.filePath("a/setup.exe")) &&
                !QFile::exists(folder.filePath("b/copy.com")));
        QVERIFY(QFile::exists(folder.filePath("notes.txt")));

        // A new process reads the entries back from the data folder, so this also shows that the
        // quarantine outlives the scan that filled it.
        const QJsonArray listed =
            cli.run(base + QStringList{"quarantine", "list"}).json().value("entries").toArray();
        QCOMPARE(listed.size(), 2);
        // Finds an entry by the path it came from, as the digest is the same for both and cannot
        // tell them apart. An unknown path gives an empty string, which the check below turns into
        // a failure instead of a confusing restore command.
        const auto idOf = [&](const QString& path) {
            for (const QJsonValue& entry : listed) {
                if (entry.toObject().value("path").toString() == path)
                    return entry.toObject().value("id").toString();
            }
            return QString();
        };
        const QString first = idOf(folder.filePath("a/setup.exe"));
        const QString second = idOf(folder.filePath("b/copy.com"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        // Not const, because the later restore under another name reuses the variable.
        CliRun restored = cli.run(base + QStringList{"quarantine", "restore", first});
        QVERIFY2(restored.exitCode == 0, restored.err.constData());
        QCOMPARE(restored.json(), (QJsonObject{{"path", folder.filePath("a/setup.exe")}}));
        // The bytes must come back exactly as they were; a path in the answer alone would not show
        // that.
        QFile back(folder.filePath("a/setup.exe"));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), eicar);

        // The place is taken: refused, nothing overwritten, a free name offered.
        write(folder.filePath("b/copy.com"), harmless);
        const CliRun refused = cli.run(base + QStringList{"quarantine", "restore", second});
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.json(), (QJsonObject{{"error", "target_exists"}, {"status", QJsonValue()}}));
        // The suggestion stands in the text on standard error, not in the JSON object. The number
        // goes before the extension, so copy.com becomes copy (1).com, and the quotes let the name
        // with its space be pasted into a shell.
        QVERIFY2(
            refused.err.contains("--as \"" + QFile::encodeName(folder.filePath("b/copy (1).com")) + "\""),
            refused.err.constData());
        // The refused restore must have left the new file alone: it still holds the harmless text
        // and not the test file.
        QFile kept(folder.filePath("b/copy.com"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), harmless);
        // The same id still works after the refusal, so a refused restore does not use up the
        // entry.
        restored = cli.run(
            base + QStringList{"quarantine", "restore", second, "--as", folder.filePath("b/copy (1).com")});
        QCOMPARE(restored.json(), (QJsonObject{{"path", folder.filePath("b/copy (1).com")}}));

        // add and delete for ever; an unknown id and a wrong form are refused.
        const CliRun added = cli.run(base + QStringList{"quarantine", "add", folder.filePath("a/setup.exe")});
        QCOMPARE(added.json().value("sha256").toString(), eicarDigest);
        QCOMPARE(
            cli.run(base + QStringList{"quarantine", "delete", added.json().value("id").toString()}).json(),
            QJsonObject());
        // The add moved the file away and the delete removed the quarantined copy; deleting must
        // not put it back in its old place.
        QVERIFY(!QFile::exists(folder.filePath("a/setup.exe")));
        QCOMPARE(cli.run(base + QStringList{"quarantine", "list"}).json(),
                 (QJsonObject{{"entries", QJsonArray()}}));
        // This id was valid until its file was restored under another name. Restoring ends the
        // entry, so the id is now unknown and the error is not_found with status 1.
        const CliRun unknown = cli.run(base + QStringList{"quarantine", "delete", second});
        QCOMPARE(unknown.exitCode, 1);
        QCOMPARE(unknown.json().value("error").toString(), QString("not_found"));
        // Leaving out the id is a usage error with status 2, unlike an id that is well formed but
        // unknown.
        QCOMPARE(cli.run(base + QStringList{"quarantine", "restore"}).exitCode, 2);
    }

    void scanSystemFollowsAutostartEntryUnderRoot_data() {
        QTest::addColumn<bool>("latin1Root");
        QTest::newRow("root") << false;
        QTest::newRow("root named in Latin-1") << true; // "é" as the byte E9
    }
    // Builds a small Linux system below root: an autostart entry, the program it starts and a
    // document in the user's home. The scan has to read the Exec line, drop its argument and look
    // for the program below root, not in the running system.
    void scanSystemFollowsAutostartEntryUnderRoot() {
        QFETCH(bool, latin1Root);
        QTemporaryDir root;
        CliRunner cli(m_fixture->devConfigPath());
        // The entry names its program by its absolute system path; --root maps it.
        write(root.filePath("etc/xdg/autostart/updater.desktop"),
              "[Desktop Entry]\nType=Application\nName=Updater\nExec=/opt/updater/bin/updaterd --quiet\n");
        // The path from the Exec line with root put before it. The file has no extension, so it is
        // the autostart entry that leads the scan to it.
        write(root.filePath("opt/updater/bin/updaterd"), eicar);
        write(root.path() + cli.home() + "/Documents/letter.pdf", harmless);
        CliRun run;
        // Where the program was found, as the scan names it.
        QString program = root.filePath("opt/updater/bin/updaterd");
        // A folder with such a name cannot be made through QTemporaryDir, so the finished tree is
        // renamed into a second temporary folder, scanned there and renamed back.
        if (latin1Root) {
            QTemporaryDir parent;
            const QByteArray renamed = QFile::encodeName(parent.path()) + "/r\xe9";
            // The doubled backslash makes the expected text contain the four characters \xE9,
            // which is how the program shows a byte that is not valid text.
            program = parent.path() + "/r\\xE9/opt/updater/bin/updaterd";
            QCOMPARE(::rename(QFile::encodeName(root.path()).constData(), renamed.constData()), 0);
            // The name's bytes reach the program through a shell: QProcess passes text only.
            QProcess process;
            // Starting the process by hand bypasses CliRunner::run, so the runner's environment is
            // handed over here. In the script $0 is the program, $1 the data folder and $2 the
            // parent, and printf turns octal 351, which is hex E9, into the single byte. With exec
            // the exit status is the program's own.
            process.setProcessEnvironment(cli.environment());
            process.start(
                "/bin/sh",
                {"-c",
                 R"sh(exec "$0" --json --data-dir "$1" scan-system --profile linux --root "$2/$(printf 'r\351')")sh",
                 CliRunner::program(), m_dataDir, parent.path()});
            QVERIFY2(process.waitForFinished(30000), "scan-system did not end");
            run = {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
            // Moved back before the results are checked, so that a failed check leaves the tree
            // where its QTemporaryDir will remove it.
            QCOMPARE(::rename(renamed.constData(), QFile::encodeName(root.path()).constData()), 0);
        } else {
            run = cli.run({"--json", "--data-dir", m_dataDir, "scan-system", "--profile", "linux", "--root",
                           root.path()});
        }
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject result = run.json();
        QCOMPARE(result.value("clean"), QJsonValue(false));
        // The entry, its program and the document in the mapped home.
        QCOMPARE(result.value("filesChecked").toInt(), 3);
        // The path is the place below root where the file was found, not /opt/updater/bin/updaterd
        // as the entry writes it.
        QCOMPARE(result.value("threats").toArray(),
                 (QJsonArray{QJsonObject{
                     {"name", "updaterd"}, {"reason", "EICAR-Test-File"}, {"paths", QJsonArray{program}}}}));
    }

    // Builds a filter from two digests, asks it about four strings, then builds it again from
    // standard input. Bits, hash count and time are fixed on the command line, which makes the
    // answers and the file's bytes repeatable.
    void filterBuildAndQuery() {
        const QString members = m_work.filePath("members.txt");
        const QString filter = m_work.filePath("members.plmb");
        // One digest is written in upper case on purpose. The query below asks for it in lower
        // case and must still find it.
        write(members, (eicarDigest + "\n" + digestOf(harmless).toUpper() + "\n").toLatin1());
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun built = cli.run({"--json", "filter", "build", "--hash-count", "5", "--bits", "4096",
                                      "--built-at", "1700000000", members, "-o", filter});
        QVERIFY2(built.exitCode == 0, built.err.constData());
        QCOMPARE(
            built.json(),
            (QJsonObject{{"hashCount", 5}, {"bitCount", 4096}, {"builtAt", 1700000000}, {"members", 2}}));

        const QString outsider = digestOf("not a member");
        // A member, a proper digest that is not one, a word and a digest one digit short. The last
        // two are answered with false like any stranger and do not make the command fail.
        const QStringList asked{digestOf(harmless), outsider, "xyz", eicarDigest.left(63)};
        // A filter of this kind may say yes to a stranger, but not at random: 2 members with 5
        // hashes set at most 10 of the 4096 bits, and with the same input the outcome for the
        // outsider stays the same.
        const QJsonArray expected{
            QJsonObject{{"sha256", asked[0]}, {"mightContain", true}},
            QJsonObject{{"sha256", asked[1]}, {"mightContain", false}},
            QJsonObject{{"sha256", asked[2]}, {"mightContain", false}},
            QJsonObject{{"sha256", asked[3]}, {"mightContain", false}},
        };
        // The answer is JSON with or without --json.
        for (const QStringList& global : {QStringList{"--json"}, QStringList{}}) {
            const CliRun queried = cli.run(global + QStringList{"filter", "query", filter} + asked);
            QVERIFY2(queried.exitCode == 0, queried.err.constData());
            // The whole answer is one line, so a script can read it line by line; an indented
            // object would have more line breaks.
            QCOMPARE(queried.out.count('\n'), 1);
            QCOMPARE(queried.json(), (QJsonObject{{"results", expected}}));
        }

        // Members read from standard input give the same file.
        const QString fromStdin = m_work.filePath("stdin.plmb");
        QCOMPARE(cli.run({"filter", "build", "--hash-count", "5", "--bits", "4096", "--built-at",
                          "1700000000", "-", "-o", fromStdin},
                         (eicarDigest + "\n" + digestOf(harmless) + "\n").toLatin1())
                     .exitCode,
                 0);
        QFile a(filter), b(fromStdin);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Byte for byte equal, although the second digest was in upper case in the file and in
        // lower case on standard input. Without the fixed --built-at the two builds could differ
        // in their time alone.
        QCOMPARE(b.readAll(), a.readAll());
    }

    // Each row is a damaged file and the words the program must use for it. The order of the
    // checks shows as well: an empty file is already a bad magic, and the version is judged before
    // the rest of the header.
    void brokenFilterFails_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong magic") << QByteArray("NOPE").append(32, '\0') << "bad magic";
        QTest::newRow("empty") << QByteArray() << "bad magic";
        QTest::newRow("newer version") << QByteArray("PLMB\x02").append(32, '\0') << "unsupported version 2";
        // The header promises 4096 bits; 8 bytes follow it.
        QTest::newRow("declares 512 MiB of bits")
            << QByteArray("PLMB\x01\x05\xff\xff\xff\xff\x00\x00\x00\x00", 14).append(8, '\xff')
            << "filter too large";
        // The length 14 is needed because the text contains zero bytes, at which QByteArray would
        // otherwise stop. The count is little-endian: 00 10 00 00 is 4096 bits, or 512 bytes, but
        // only 8 follow. In the row above, ff ff ff ff is 4294967295 bits, which is refused for
        // its size before the missing bytes matter.
        QTest::newRow("short bits")
            << QByteArray("PLMB\x01\x05\x00\x10\x00\x00\x00\x00\x00\x00", 14).append(8, '\xff')
            << "bad header";
    }

    // The digest asked for is a proper one, so the failure can only come from the filter. Here the
    // error code is the message itself, and the same words must appear on standard error.
    void brokenFilterFails() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString path = m_work.filePath("broken.plmb");
        write(path, bytes);
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--json", "filter", "query", path, eicarDigest});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.json(), (QJsonObject{{"error", error}, {"status", QJsonValue()}}));
        QVERIFY(run.err.contains(error.toUtf8()));
    }

    // Only a regular file is read as a filter: a device or a FIFO is refused at once.
    void filterQueryReadsOnlyFiles_data() {
        QTest::addColumn<QString>("path"); // empty: a FIFO
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("fifo") << "";
    }
    void filterQueryReadsOnlyFiles() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        // The FIFO has to be made inside the test, as its folder exists only while the test runs.
        // The row therefore carries an empty path as its mark.
        if (path.isEmpty()) {
            path = dir.filePath("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--json", "filter", "query", path, "00"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.json(), (QJsonObject{{"error", "not a regular file"}, {"status", QJsonValue()}}));
    }

    // A FIFO where the cache files belong is a bad cache: the scan goes on with the seed.
    void fifoCacheDoesNotHangScans() {
        QTemporaryDir data;
        for (const char* name : {"/malware_db.bin", "/malware_indicators.json"})
            QCOMPARE(::mkfifo(QFile::encodeName(data.path() + name).constData(), 0600), 0);
        QTemporaryDir folder;
        write(folder.filePath("setup.exe"), eicar);
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--json", "--data-dir", data.path(), "scan-folder", folder.path()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The test file must still be reported without a usable cache. An exit status of 0 alone
        // would also fit a scan that found nothing.
        QCOMPARE(run.json().value("clean"), QJsonValue(false));
    }

    // A Latin-1 name ("é" as the single byte E9): scanned, checked by name, shown with the byte escaped.
    void latin1FileName() {
        QTemporaryDir folder;
        // Joined as bytes, because a QString cannot carry a lone E9 through to the file system.
        // The dot after it also ends the hex escape in the literal; a letter from a to f there
        // would be read as part of the number.
        const QByteArray name = QFile::encodeName(folder.path()) + "/invoice\xe9.com";
        // Opened with the system call and not with QFile, which takes its name as text.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, eicar.constData(), size_t(eicar.size())), ssize_t(eicar.size()));
        ::close(fd);
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun scanned = cli.run({"--json", "--data-dir", m_dataDir, "scan-folder", folder.path()});
        QVERIFY2(scanned.exitCode == 0, scanned.err.constData());
        QCOMPARE(scanned.json().value("filesChecked").toInt(), 1);
        // Both the name and the path show the byte as the four characters \xE9, so the JSON stays
        // valid text and the name can still be recognised.
        QCOMPARE(scanned.json().value("threats").toArray(),
                 (QJsonArray{QJsonObject{{"name", "invoice\\xE9.com"},
                                         {"reason", "EICAR-Test-File"},
                                         {"paths", QJsonArray{folder.path() + "/invoice\\xE9.com"}}}}));
        // The name's bytes reach the program through a shell: QProcess passes text only.
        QProcess process;
        process.setProcessEnvironment(cli.environment());
        // The same file is now checked by name. The shell builds the name with printf, where octal
        // 351 is the byte E9, and exec lets the program take the shell's place so that its exit
        // status is the one seen here.
        process.start("/bin/sh",
                      {"-c", R"sh(exec "$0" --json --data-dir "$1" file "$2/$(printf 'invoice\351.com')")sh",
                       CliRunner::program(), m_dataDir, folder.path()});
        QVERIFY2(process.waitForFinished(30000), "file did not end");
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QJsonObject checked = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        QCOMPARE(checked.value("found"), QJsonValue(true));
        QCOMPARE(checked.value("sha256"), QJsonValue(eicarDigest));
        QCOMPARE(::unlink(name.constData()), 0); // QTemporaryDir removes by text names only
    }

    // Eight sibling folders each with the test file, one of them unreadable: the other seven are
    // still scanned and the unreadable one is named. Run as an unprivileged user (nobody when the
    // tests run as root, who could read the folder anyway).
    void unreadableSiblingFolder_data() {
        QTest::addColumn<bool>("system");
        QTest::newRow("scan-folder") << false;
        QTest::newRow("scan-system, the Downloads tree") << true;
    }
    // The system rows differ only in where the eight folders lie and which command finds them.
    // Files and permissions are prepared first, then the program runs as a user who cannot enter
    // d3, and the counts must show the other seven.
    void unreadableSiblingFolder() {
        QFETCH(bool, system);
        // Below /tmp itself: the test's own temporary folder is closed to other users.
        const QString pattern = QStringLiteral("/tmp/pelmora-unreadable-XXXXXX");
        QTemporaryDir base(pattern), data(pattern), home(pattern);
        QVERIFY(base.isValid() && data.isValid() && home.isValid());
        const QString root = base.filePath("root");
        // For scan-system the user's home is looked for below --root, so the tree is placed at
        // root plus the home's full path. For scan-folder it is passed directly.
        const QString tree = system ? root + home.path() + "/Downloads" : base.filePath("tree");
        for (int i = 0; i < 8; ++i)
            write(QStringLiteral("%1/d%2/f%2.com").arg(tree).arg(i), eicar);
        const QString locked = tree + "/d3";
        // A temporary folder is open to its owner alone, so the other user could not even pass
        // through it to the tree. With scan-folder the root is never created, and the loop then
        // skips it.
        for (const QString& path : {base.path(), tree, root})
            QVERIFY(!QFileInfo::exists(path) ||
                    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                    QFile::ExeGroup));
        // The scan writes its cache and settings here, possibly as another user, so these two need
        // write access for everyone.
        for (const QString& path : {data.path(), home.path()})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(::chmod(QFile::encodeName(QStringLiteral("%1/d%2").arg(tree).arg(i)).constData(), 0755),
                     0);
        // Done last, because writing the files needs access to d3 and the loop above has just set
        // it to 0755 with the others.
        QCOMPARE(::chmod(QFile::encodeName(locked).constData(), 0), 0);

        CliRunner cli(m_fixture->devConfigPath());
        QProcessEnvironment env = cli.environment();
        env.remove("PELMORA_DEV_CONFIG"); // the fixture's folder is the test user's own
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        // With the development config taken out of the environment, the address and key of the
        // devserver have to be given as arguments.
        QStringList args{"--json",     "--backend", m_fixture->baseUrl(), "--anon-key", m_fixture->anonKey(),
                         "--data-dir", data.path()};
        args += system ? QStringList{"scan-system", "--profile", "linux", "--root", root}
                       : QStringList{"scan-folder", tree};
        QString program = CliRunner::program();
        // Root can read a folder whatever its mode, so the test would prove nothing. The program
        // then becomes an argument of setpriv, and "--" keeps the program's own options from being
        // read as setpriv's.
        if (::geteuid() == 0) {
            args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program} + args;
            program = "setpriv";
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, args);
        // The result is kept and checked only after d3 has been opened again. A check that
        // returned here would leave a folder that an ordinary user's QTemporaryDir could not
        // empty.
        const bool ended = process.waitForFinished(30000);
        ::chmod(QFile::encodeName(locked).constData(), 0755);
        QVERIFY2(ended, "scan-folder did not end");
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        QCOMPARE(result.value("filesChecked").toInt(), 7);
        // Seven files were checked and the eighth folder is named by its full path, so the user
        // can see what the scan did not cover.
        QCOMPARE(result.value("unreadableFolders").toArray(), QJsonArray{locked});
        QCOMPARE(result.value("blockedFolders").toArray(), QJsonArray());
        QCOMPARE(result.value("clean"), QJsonValue(false));
    }

    // A file deeper than PATH_MAX is opened and checked, not skipped unread: 17 levels of
    // 250-character names, or 5000 levels; every level's own file is listed too.
    void deepFile_data() {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("nameLength");
        // 17 levels of 250 characters and a slash make 17 x 251 = 4267 characters, more than
        // Linux's PATH_MAX of 4096. The second row is long by its depth: 5000 levels of 2
        // characters are 10000.
        QTest::newRow("past PATH_MAX") << 17 << 250;
        QTest::newRow("depth 5000") << 5000 << 1;
    }
    void deepFile() {
        QFETCH(int, levels);
        QFETCH(int, nameLength);
        QTemporaryDir folder;
        const QByteArray base = QFile::encodeName(folder.path());
        // Set up before the tree is made, so even a half-built one is removed, and it also runs
        // when a check returns early. It is declared after folder and so runs before folder's own
        // clean-up, which works with whole paths.
        const auto removed =
            qScopeGuard([&] { test_support::removeDeepTree(base + "/" + QByteArray(nameLength, 'a')); });
        const QByteArray file =
            test_support::makeDeepFile(base, levels, nameLength, "eicar.com", eicar, true);
        // Makes sure the row really tests what it is for; a shorter path would pass without
        // touching the special case.
        QVERIFY(file.size() > PATH_MAX);
        CliRunner cli(m_fixture->devConfigPath());
        // Far fewer descriptors than levels: the walk keeps only some of its folders open.
        QProcess process;
        process.setProcessEnvironment(cli.environment());
        // prlimit lowers the limit for the scan alone. With 256 descriptors against 5000 levels, a
        // walk that kept a descriptor for each level would run out long before the end.
        process.start("prlimit", {"--nofile=256", "--", CliRunner::program(), "--json", "--data-dir",
                                  m_dataDir, "scan-folder", folder.path()});
        QVERIFY2(process.waitForFinished(60000), "scan-folder did not end");
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        // For 17 levels 18 files are expected, for 5000 levels 5001. A folder lost on the way
        // would show as a smaller count.
        QCOMPARE(result.value("filesChecked").toInt(),
                 levels + 1); // a file on every level, and the test file
        QCOMPARE(result.value("filesSkipped").toInt(), 0);
        // The path is expected whole, exactly as makeDeepFile returned it, even though no single
        // system call could open it in that form.
        QCOMPARE(result.value("threats").toArray(),
                 (QJsonArray{QJsonObject{{"name", "eicar.com"},
                                         {"reason", "EICAR-Test-File"},
                                         {"paths", QJsonArray{QString::fromUtf8(file)}}}}));
        QCOMPARE(result.value("unreadableFiles").toArray(), QJsonArray());
        QCOMPARE(result.value("unreadableFolders").toArray(), QJsonArray());
        QCOMPARE(result.value("clean"), QJsonValue(false));
    }

    // A file the scan cannot open is named as unreadable (checked, skipped), never passed over as
    // clean. Run as nobody when the tests run as root, who could read it anyway.
    void unreadableFileIsListed() {
        const QString pattern = QStringLiteral("/tmp/pelmora-unreadable-XXXXXX");
        QTemporaryDir tree(pattern), data(pattern);
        QVERIFY(tree.isValid() && data.isValid());
        write(tree.filePath("setup.sh"), "#!/bin/sh\necho fine\n");
        const QString locked = tree.filePath("locked.sh");
        write(locked, eicar);
        QCOMPARE(::chmod(QFile::encodeName(tree.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(data.path()).constData(), 0777), 0);
        // After the content is written, since the file could not be opened for writing afterwards.
        // Unlike a locked folder it needs no unlocking later: removing a file depends on the
        // rights of its folder.
        QCOMPARE(::chmod(QFile::encodeName(locked).constData(), 0), 0);
        CliRunner cli(m_fixture->devConfigPath());
        QStringList args{"--json",     "--backend", m_fixture->baseUrl(), "--anon-key", m_fixture->anonKey(),
                         "--data-dir", data.path(), "scan-folder",        tree.path()};
        QString program = CliRunner::program();
        if (::geteuid() == 0) {
            args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program} + args;
            program = "setpriv";
        }
        QProcessEnvironment env = cli.environment();
        env.remove("PELMORA_DEV_CONFIG"); // the fixture's folder is the test user's own
        // The data folder also serves as the home, because it is the one place here that the other
        // user may write to.
        env.insert("HOME", data.path());
        env.insert("XDG_CONFIG_HOME", data.filePath("config"));
        env.insert("XDG_DATA_HOME", data.filePath("data"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, args);
        QVERIFY2(process.waitForFinished(30000), "scan-folder did not end");
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        // The locked file counts as checked and as skipped, so 2 files give 2 and 1. An empty
        // file, as in scanFolder, adds to filesSkipped only.
        QCOMPARE(result.value("filesChecked").toInt(), 2);
        QCOMPARE(result.value("filesSkipped").toInt(), 1);
        QCOMPARE(result.value("unreadableFiles").toArray(), QJsonArray{locked});
        QCOMPARE(result.value("threats").toArray(), QJsonArray());
    }

    // Without --json the answer must be text for people. Parsing it as JSON has to fail, and the
    // signature must still be in it.
    void humanOutput() {
        CliRunner cli(m_fixture->devConfigPath());
        const CliRun run = cli.run({"--data-dir", m_dataDir, "file", m_work.filePath("eicar.com")});
        QCOMPARE(run.exitCode, 0);
        QJsonParseError error;
        QJsonDocument::fromJson(run.out, &error);
        QVERIFY(error.error != QJsonParseError::NoError);
        QVERIFY2(run.out.contains("EICAR-Test-File"), run.out.constData());
    }

private:
    // Made in initTestCase and not in the constructor, so that a failed start is reported as a
    // test failure.
    std::unique_ptr<DevServerFixture> m_fixture;
    // The folder and what the tests put in it are removed when the test object is destroyed. File
    // names in it are shared by the tests, so a new test should pick names that are not yet used.
    QTemporaryDir m_work;
    // Shared by several tests, so what one command caches is there for the next. Tests that count
    // entries or plant files of their own should use a separate folder.
    QString m_dataDir;
};

// Makes a main without a graphical interface, so the test runs on a machine with no display. The
// class is defined in a source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCliScan)
#include "tst_cli_scan.moc"
