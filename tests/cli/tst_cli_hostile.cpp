// The command line against a hostile backend, web site and storage on loopback: endless bodies,
// endless or huge headers, wrong content types and slow drips. Each run is under a hard address-space
// limit, so a regression fails here instead of running the machine out of memory, and its peak
// memory (VmHWM at exit) may exceed that of the same command against a well-behaved answer by less
// than 64 MiB.
#include "build_config.h"
#include "cli_runner.h"
#include "scan/filter_writer.h"
#include "support/hostile_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Answer = HostileServer::Answer;
using Kind = HostileServer::Answer::Kind;

namespace {

// In KiB, like the peak figures it is compared with. The comparison is strict: after a baseline of
// 40000 KiB, a peak of 105535 passes and 105536 fails.
constexpr qint64 growthLimitKiB = 64 * 1024;
// Far above the command's own needs (its threads reserve much address space), far below what an
// unbounded read reaches on loopback within the time limits.
constexpr qint64 addressSpaceLimit = 3ll * 1024 * 1024 * 1024;

// The paths under which the tests set answers on the server. A target's path names the one request
// whose answer is swapped between the well-behaved and the hostile run.
const QByteArray scanUrlPath = "/functions/v1/scan-url";
const QByteArray tokenPath = "/auth/v1/token";
const QByteArray profilesPath = "/rest/v1/profiles";
const QByteArray versionPath = "/version.json";
const QByteArray malwareManifestPath = "/storage/v1/object/public/malware-db/latest.json";
const QByteArray indicatorsPath = "/storage/v1/object/public/malware-db/indicators.json";
const QByteArray filterPath = "/files/filter.bin";

// Built anew at each call, so that expires_at lies an hour after the moment the answer is set up
// and a session saved by signIn() has not run out when the next command uses it.
QByteArray sessionJson() {
    return QJsonDocument(QJsonObject{{"access_token", "token-a"},
                                     {"token_type", "bearer"},
                                     {"expires_in", 3600},
                                     {"expires_at", QDateTime::currentSecsSinceEpoch() + 3600},
                                     {"refresh_token", "refresh-a"},
                                     {"user", QJsonObject{{"id", "6a1f0c52-8b5e-4a55-9e0e-0c1d2e3f4a5b"},
                                                          {"email", "ann@example.com"}}}})
        .toJson(QJsonDocument::Compact);
}

// A filter newer than any seed: one byte of bits.
QByteArray tinyFilter() {
    // The last number is 4294967280 in decimal, the same value as builtAt in the manifests that
    // malwareDatabase() serves.
    scan::FilterWriter writer({1, 8, 0xFFFFFFF0u});
    return QByteArray::fromStdString(writer.bytes());
}

// The outcome of one command. The defaults stand for failure: peakKiB stays 0 when the report
// cannot be opened, and baseline() takes no such figure.
struct Run {
    int exitCode = -1;
    QJsonObject json;
    qint64 peakKiB = 0;
    QByteArray err;
};

// Which command meets which hostile answer, and what a well-behaved answer is.
struct Target {
    QByteArray path;
    Answer benign;
    QStringList args;
    // Written to the command's standard input. Only the auth target needs it, for the password
    // line that login reads.
    QByteArray input;
};

// The figures of one hostile run, for the log.
void report(qint64 peakKiB, qint64 baseKiB) {
    qInfo("peak %lld KiB, %lld KiB above the well-behaved run", peakKiB, peakKiB - baseKiB);
}

} // namespace

// The memory tests share one order: measure the command against the target's well-behaved answer,
// put the hostile answer in its place, run the same command again and compare the two peaks.
// slowDripsUnderTheLimit() checks only the result. All commands go through run(), which sets the
// limit and collects the peak.
class TestCliHostile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void backendReplies_data();
    void backendReplies();
    void slowDripsUnderTheLimit_data();
    void slowDripsUnderTheLimit();
    void updateManifest_data();
    void updateManifest();
    void malwareDatabase_data();
    void malwareDatabase();

private:
    Target target(const QString& name) const;
    Run run(const QStringList& args, const QByteArray& input = {}, QProcessEnvironment extra = {});
    // Peak in KiB of the well-behaved run, or -1 when that run failed or left no figure.
    qint64 baseline(const QString& targetName);
    void signIn();

    // One server serves all the tests, so each sets the answers it relies on before it runs a
    // command.
    HostileServer m_server;
    // Created in initTestCase(). Only its environment is used; run() builds the process itself, as
    // the command has to start under prlimit.
    std::unique_ptr<CliRunner> m_cli;
    // Passed as --data-dir to each run, so a session or a cached database left by one command is
    // there for the next. malwareDatabase() removes its cache files for this reason.
    QTemporaryDir m_dataDir;
    // Baseline peaks in KiB by target name, so that each target is measured once and not again for
    // each row.
    QHash<QString, qint64> m_baselines;
};

void TestCliHostile::initTestCase() {
    m_cli = std::make_unique<CliRunner>(QString());
    // The runs name their backend through the --backend and --anon-key options that run() passes.
    m_cli->environment().remove(QStringLiteral("PELMORA_DEV_CONFIG"));
    // Sends the site's requests, such as the one for the update manifest, to the same server.
    // updateManifest() also expects the download page under this address.
    m_cli->environment().insert(QStringLiteral("PELMORA_SITE_URL"), m_server.baseUrl());
    // run() starts this helper by the same path. Checking it here stops the test at the start
    // instead of failing in each row.
    QVERIFY(QFile::exists(QStringLiteral(PELMORA_BINARY_DIR "/tests/support/peak_rss_run")));
}

// Turns a target name into the path to answer, the well-behaved answer, the command and its input.
// There is no error for an unknown name: whatever is not one of the four names tested below gets
// the malware target, which the tests call "malware".
Target TestCliHostile::target(const QString& name) const {
    if (name == u"function")
        return {scanUrlPath,
                HostileServer::whole(200, R"({"verdict":"clean"})"),
                {"link", "https://example.test/"},
                {}};
    if (name == u"auth")
        return {
            tokenPath, HostileServer::whole(200, sessionJson()), {"login", "ann@example.com"}, "secret\n"};
    if (name == u"table")
        return {profilesPath,
                HostileServer::whole(200, R"([{"threat_protection_enabled":false}])"),
                {"threat"},
                {}};
    if (name == u"manifest")
        return {
            versionPath, HostileServer::whole(200, R"({"linux":{"latest_build":1}})"), {"update-check"}, {}};
    // Only the path is made here. malwareDatabase() writes the file before it runs the command.
    // The well-behaved answer is a 404 for the manifest, which the scan has to survive with exit
    // status 0 for baseline() to accept it.
    const QString probe = m_dataDir.filePath(QStringLiteral("probe.txt"));
    return {malwareManifestPath, HostileServer::whole(404, "{}"), {"file", probe}, {}};
}

// Runs prlimit, which starts peak_rss_run, which is given the report path and the pelmora-cli
// command line. The limit is inherited by child processes, so it holds for the command as well:
// --as=3221225472 for the 3 GiB above.
Run TestCliHostile::run(const QStringList& args, const QByteArray& input, QProcessEnvironment extra) {
    // A new directory for each run, so that a figure from an earlier run can never be read as this
    // one's. It has to live until the report has been read below.
    QTemporaryDir reportDir;
    const QString report = reportDir.filePath(QStringLiteral("peak"));
    QProcess process;
    QProcessEnvironment env = m_cli->environment();
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    QStringList full{QStringLiteral("--as=%1").arg(addressSpaceLimit),
                     QStringLiteral("--"),
                     QStringLiteral(PELMORA_BINARY_DIR "/tests/support/peak_rss_run"),
                     report,
                     CliRunner::program(),
                     QStringLiteral("--json"),
                     QStringLiteral("--backend"),
                     m_server.baseUrl(),
                     QStringLiteral("--anon-key"),
                     QStringLiteral("anon"),
                     QStringLiteral("--data-dir"),
                     m_dataDir.path()};
    full += args;
    process.start(QStringLiteral("prlimit"), full);
    process.waitForStarted(5000);
    process.write(input);
    // Gives the command an end of file after the input, so that a read of standard input cannot
    // wait forever.
    process.closeWriteChannel();
    // The 90 s leave room for commands that end only at their own time limit, such as the 30 s
    // that an endless header block takes.
    const CliRun ran = CliRunner::finish(process, 90000);
    Run result;
    result.exitCode = ran.exitCode;
    // Output that is not a JSON object gives an empty object, so the tests' comparisons of its
    // values fail rather than crash.
    result.json = QJsonDocument::fromJson(ran.out).object();
    result.err = ran.err;
    QFile peak(report);
    if (peak.open(QIODevice::ReadOnly)) result.peakKiB = peak.readAll().trimmed().toLongLong();
    return result;
}

// Saves a session in m_dataDir for commands that need one. The good token answer is set first
// because the auth rows leave a hostile one at that path.
void TestCliHostile::signIn() {
    m_server.on(tokenPath, HostileServer::whole(200, sessionJson()));
    const Run login = run({"login", "ann@example.com"}, "secret\n");
    QVERIFY2(login.exitCode == 0, login.err.constData());
}

// Sets the well-behaved answer on the target's path as a side effect, so callers must set their
// hostile answer after this call, not before. When the figure is already known, the server is left
// as it was.
qint64 TestCliHostile::baseline(const QString& targetName) {
    if (const auto known = m_baselines.constFind(targetName); known != m_baselines.constEnd()) return *known;
    const Target t = target(targetName);
    m_server.on(t.path, t.benign);
    const Run good = run(t.args, t.input);
    if (good.exitCode != 0) qWarning() << targetName << "baseline failed:" << good.err;
    // A failed measurement is not stored, so the next row tries again.
    if (good.exitCode != 0 || good.peakKiB <= 0) return -1;
    m_baselines.insert(targetName, good.peakKiB);
    return good.peakKiB;
}

void TestCliHostile::backendReplies_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("error");
    const QString tooLarge = QStringLiteral("reply too large");
    const QString lost = QStringLiteral("connection failed");
    const struct {
        const char* name;
        Answer answer;
        QString error;
    } answers[] = {
        {"endless body", HostileServer::endless("{\"pad\":\""), tooLarge},
        {"endless body, huge length", HostileServer::endless({}, "application/json", 1ll << 40), tooLarge},
        {"endless body, wrong type", HostileServer::endless("<html>", "text/html"), tooLarge},
        {"endless error body",
         [] {
             // Changes only the status of an endless answer: the size cap has to hold for error
             // replies too, not just for a 200.
             Answer a = HostileServer::endless("{\"error\":\"");
             a.status = 500;
             return a;
         }(),
         tooLarge},
        {"endless headers", HostileServer::of(Kind::endlessHeaders), lost},
        {"huge header", HostileServer::of(Kind::hugeHeader), lost},
    };
    // A header block that never ends is cut only by the time limit (30 s): the function meets both
    // kinds, auth and table one each, to keep the run short. Each case is a process of its own, as the
    // network thread that reads such a block is held until the server stops.
    for (const char* name : {"function", "auth", "table"})
        for (const auto& a : answers) {
            // Leaves 16 rows: six for the function, five each for auth and table, which meet the
            // huge header only.
            if (a.answer.kind == Kind::endlessHeaders && qstrcmp(name, "function") != 0) continue;
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, a.name)))
                << QString::fromLatin1(name) << a.answer << a.error;
        }
}

void TestCliHostile::backendReplies() {
    QFETCH(QString, target);
    QFETCH(Answer, answer);
    QFETCH(QString, error);
    // Must come before baseline(), as the well-behaved run of the table command already needs the
    // session.
    if (target == u"table") signIn();
    const qint64 base = baseline(target);
    QVERIFY(base > 0);
    // QFETCH has declared a local variable named target, which hides the method, hence this->.
    const Target t = this->target(target);
    m_server.on(t.path, answer);
    // Read after the baseline run, so that the difference below counts the hostile run alone. Rows
    // that declare a length are left out of that check, since a client can turn down a length of 1
    // TiB (1 << 40) from the header without reading the body.
    const qint64 sentBefore = m_server.bytesSent();
    const Run hostile = run(t.args, t.input);
    QCOMPARE(hostile.exitCode, 1);
    QCOMPARE(hostile.json.value(u"error").toString(), error);
    report(hostile.peakKiB, base);
    QVERIFY2(hostile.peakKiB - base < growthLimitKiB,
             qPrintable(QStringLiteral("peak %1 KiB against %2 KiB").arg(hostile.peakKiB).arg(base)));
    // The server did send more than the cap: the client stopped reading, not the server writing.
    if (error == u"reply too large" && answer.declaredLength < 0)
        QVERIFY(m_server.bytesSent() - sentBefore > 8 * 1024 * 1024);
}

// Each row names one key of the command's JSON output and the value it must have. Apart from the
// last row, the answers are correct but slow and must be accepted.
void TestCliHostile::slowDripsUnderTheLimit_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("function") << "function" << HostileServer::drip(R"({"verdict":"malicious"})", 20, 100)
                              << "verdict" << QJsonValue("malicious");
    QTest::newRow("auth") << "auth" << HostileServer::drip(sessionJson(), 20, 100) << "email"
                          << QJsonValue("ann@example.com");
    QTest::newRow("table") << "table"
                           << HostileServer::drip(R"([{"threat_protection_enabled":false}])", 20, 100)
                           << "enabled" << QJsonValue(false);
    // Only latest_build is given, so the update is "available". The link rows of
    // updateManifest_data() add an equally high min_build and expect "mandatory".
    QTest::newRow("manifest") << "manifest"
                              << HostileServer::drip(R"({"linux":{"latest_build":99999999}})", 20, 100)
                              << "kind" << QJsonValue("available");
    // Not a drip: a complete answer with the right JSON but the wrong content type, which must end
    // in an error and not in the verdict it carries.
    QTest::newRow("function, wrong type")
        << "function" << HostileServer::whole(200, R"({"verdict":"malicious"})", "text/html") << "error"
        << QJsonValue("scan_failed");
}

void TestCliHostile::slowDripsUnderTheLimit() {
    QFETCH(QString, target);
    QFETCH(Answer, answer);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    if (target == u"table") signIn();
    const Target t = this->target(target);
    m_server.on(t.path, answer);
    const Run dripped = run(t.args, t.input);
    // The key decides the expected status: a row that looks for "error" expects 1, the others 0.
    QCOMPARE(dripped.exitCode, key == u"error" ? 1 : 0);
    // A missing key gives an undefined value, which is not equal to false, so the table row passes
    // only if "enabled" is really printed.
    QCOMPARE(dripped.json.value(key), value);
}

// Two groups of rows: five answers that yield no manifest, for which no update may be reported,
// and three valid manifests whose link must be refused while the update itself still counts.
void TestCliHostile::updateManifest_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("endless body") << HostileServer::endless("{\"linux\":{\"notes\":\"");
    QTest::newRow("endless body, huge length") << HostileServer::endless({}, "application/json", 1ll << 40);
    QTest::newRow("endless body, wrong type") << HostileServer::endless("<html>", "text/html");
    QTest::newRow("endless headers") << HostileServer::of(Kind::endlessHeaders);
    QTest::newRow("huge header") << HostileServer::of(Kind::hugeHeader);
    QTest::newRow("file link") << HostileServer::whole(
        200, R"({"linux":{"latest_build":99999999,"min_build":99999999,"url":"file:///etc/passwd"}})");
    // The delimiter j is needed because the text contains a parenthesis followed by a quote, which
    // would end a plain raw string early.
    QTest::newRow("script link") << HostileServer::whole(
        200, R"j({"linux":{"latest_build":99999999,"min_build":99999999,"url":"javascript:alert(1)"}})j");
    QTest::newRow("plain http link") << HostileServer::whole(
        200, R"({"linux":{"latest_build":99999999,"min_build":99999999,"url":"http://evil.test/x.deb"}})");
}

void TestCliHostile::updateManifest() {
    QFETCH(Answer, answer);
    const qint64 base = baseline(QStringLiteral("manifest"));
    QVERIFY(base > 0);
    m_server.on(versionPath, answer);
    const Run hostile = run({"update-check"});
    // Unlike the backend commands, update-check exits with 0 even when the manifest cannot be
    // read.
    QCOMPARE(hostile.exitCode, 0);
    // Tells the two groups apart by the kind of answer. A new row built with whole() is therefore
    // expected to report a mandatory update.
    const bool linkCase = answer.kind == Kind::whole;
    QCOMPARE(hostile.json.value(u"kind").toString(),
             linkCase ? QStringLiteral("mandatory") : QStringLiteral("none"));
    // A refused link is never reported: the product's download page stands in.
    QCOMPARE(hostile.json.value(u"url").toString(), m_server.baseUrl() + QStringLiteral("/#download"));
    report(hostile.peakKiB, base);
    QVERIFY2(hostile.peakKiB - base < growthLimitKiB,
             qPrintable(QStringLiteral("peak %1 KiB against %2 KiB").arg(hostile.peakKiB).arg(base)));
}

// Each row puts a hostile answer on one of three paths: the manifest, the indicators or the
// filter. The column "replaced" says whether the filter cache must exist afterwards, which is true
// only for the slow but correct download.
void TestCliHostile::malwareDatabase_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("replaced");
    const QByteArray filter = tinyFilter();
    const struct {
        const char* name;
        Answer answer;
        bool headers;
    } hostile[] = {
        {"endless body", HostileServer::endless("{"), false},
        {"endless body, huge length", HostileServer::endless({}, "application/json", 1ll << 40), false},
        {"endless body, wrong type", HostileServer::endless("<html>", "text/html"), false},
        {"endless headers", HostileServer::of(Kind::endlessHeaders), true},
        {"huge header", HostileServer::of(Kind::hugeHeader), true},
    };
    // Header blocks that never end wait out each download's time limit (8 s, 30 s for the filter): the
    // manifest meets both kinds, the indicators and the filter one each.
    for (const auto& h : hostile) {
        QTest::newRow(qPrintable(QStringLiteral("manifest: %1").arg(h.name)))
            << malwareManifestPath << h.answer << false;
        // Of the two header kinds, the indicators meet the endless one.
        if (!h.headers || h.answer.kind == Kind::endlessHeaders)
            QTest::newRow(qPrintable(QStringLiteral("indicators: %1").arg(h.name)))
                << indicatorsPath << h.answer << false;
        // The filter meets the huge header, which spares the run its longer time limit of 30 s.
        if (!h.headers || h.answer.kind == Kind::hugeHeader)
            QTest::newRow(qPrintable(QStringLiteral("filter: %1").arg(h.name)))
                << filterPath << h.answer << false;
    }
    // The body starts with a complete, valid filter, so a client that took the first bytes and
    // ignored the rest would leave a cache file and fail the row.
    QTest::newRow("filter: endless past its declared size")
        << filterPath << HostileServer::endless(filter, "application/octet-stream") << false;
    // The smallest excess: the filter must be refused as a whole, not cut to its declared size.
    QTest::newRow("filter: one byte past its declared size")
        << filterPath << HostileServer::whole(200, filter + 'x', "application/octet-stream") << false;
    QTest::newRow("filter: slow drip of its declared size")
        << filterPath << HostileServer::drip(filter, 15, 100, "application/octet-stream") << true;
}

void TestCliHostile::malwareDatabase() {
    QFETCH(QByteArray, path);
    QFETCH(Answer, answer);
    QFETCH(bool, replaced);
    QFile probe(target(QStringLiteral("malware")).args.last());
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.write("nothing to see\n");
    // Closed before any run, so that the command finds the full content on disk.
    probe.close();
    const qint64 base = baseline(QStringLiteral("malware"));
    QVERIFY(base > 0);
    const QString cache = m_dataDir.filePath(QStringLiteral("malware_db.bin"));
    const QString indicatorCache = m_dataDir.filePath(QStringLiteral("malware_indicators.json"));
    // Removed after the baseline run, so that neither it nor an earlier row can leave a file that
    // the checks below would take for this run's work.
    QFile::remove(cache);
    QFile::remove(indicatorCache);
    // A manifest that points at a newer filter, unless the manifest itself is the hostile answer.
    m_server.on(malwareManifestPath,
                HostileServer::whole(200, QStringLiteral(R"({"builtAt": 4294967280, "url": "%1%2"})")
                                              .arg(m_server.baseUrl(), QString::fromLatin1(filterPath))
                                              .toUtf8()));
    // The indicators are fetched after a filter refresh that failed on the way.
    if (path == indicatorsPath)
        m_server.on(malwareManifestPath,
                    HostileServer::whole(200, R"({"builtAt": 4294967280, "url": "relative/filter.bin"})"));
    m_server.on(filterPath, HostileServer::whole(404, "{}"));
    m_server.on(indicatorsPath, HostileServer::whole(404, "{}"));
    // Set last, because it replaces one of the answers given just above.
    m_server.on(path, answer);
    const int before = m_server.requestsTo(path);
    const Run run = this->run(target(QStringLiteral("malware")).args);
    // Exactly one request shows that the run did reach the hostile answer, without which the
    // checks below would prove nothing, and that it did not ask again.
    QCOMPARE(m_server.requestsTo(path), before + 1);
    // The scan itself goes on with what the database had.
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The default is true, so output without "found" fails instead of passing as a clean result.
    QCOMPARE(run.json.value(u"found").toBool(true), false);
    QCOMPARE(QFile::exists(cache), replaced);
    if (replaced) {
        QFile written(cache);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The cache must hold the filter byte for byte as it was served.
        QCOMPARE(written.readAll(), tinyFilter());
    }
    // A hostile answer for the indicators must not be stored, or later scans would start from it.
    if (path == indicatorsPath) QVERIFY(!QFile::exists(indicatorCache));
    report(run.peakKiB, base);
    QVERIFY2(run.peakKiB - base < growthLimitKiB,
             qPrintable(QStringLiteral("peak %1 KiB against %2 KiB").arg(run.peakKiB).arg(base)));
}

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_cli_hostile.moc"
