/*
 * Runs ScannerService against local HTTP servers and checks how replies, failures and local filter
 * hits turn into results. A typical test scripts one reply, builds a MalwareDb whose filter holds
 * chosen digests, gives the database and a backend caller to the service, and runs the returned
 * task to its end with waitTask. Failures are compared as short labels such as Scanner:busy, so
 * success and three exception types fit in one table column. One test talks to a DevServer instead
 * of scripted replies, to cover text, file and batch scans together.
 */
#include "backend/function_exception.h"
#include "dev_server.h"
#include "scan/malware_db.h"
#include "scan/scanner_exception.h"
#include "scan/scanner_service.h"
#include "scan/type_error.h"
#include "scan_test_util.h"
#include "support/scripted_server.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Lets ScanVerdict be stored in a QVariant, which is how QTest keeps the values of a data column.
Q_DECLARE_METATYPE(ScanVerdict)

namespace {

const QByteArray kScanUrl = "/functions/v1/scan-url";
const QByteArray kScanFile = "/functions/v1/scan-file";

// A database whose filter holds exactly the given digests (none: no filter at all).
std::unique_ptr<MalwareDb> databaseWith(QTemporaryDir& dir, std::optional<QStringList> digests) {
    // An empty list and no list are different cases: the empty list still writes a filter file,
    // one that matches nothing, while nullopt leaves the seed path empty. The scanFileHash rows
    // depend on this difference.
    QString seed;
    if (digests) {
        seed = dir.filePath("seed.bin");
        writeFile(seed, filterBytes(1, *digests, 7, 1 << 16));
    }
    // The cache lambda holds dir by reference, so the directory must outlive the database. Callers
    // declare dir before db, and reverse destruction order then does the rest.
    return std::make_unique<MalwareDb>(MalwareDb::Config{[&dir] { return dir.filePath("cache"); },
                                                         [] { return QStringLiteral("http://127.0.0.1:9"); },
                                                         seed,
                                                         {}});
}

// The error text a call fails with: "Scanner:<error>", "Type", "Function:<status>" or "" for success.
QString failureOf(const std::function<void()>& call) {
    // Exceptions of other types are not caught here and leave the helper, so they can't pass for
    // an expected label.
    try {
        call();
        return {};
    } catch (const ScannerException& e) {
        return "Scanner:" + e.error();
    } catch (const scan::TypeError&) {
        return QStringLiteral("Type");
    } catch (const FunctionException& e) {
        return QStringLiteral("Function:%1").arg(e.status());
    }
}

} // namespace

class TestScannerService : public QObject {
    Q_OBJECT
private slots:
    // An empty failure means the call must succeed. Verdict and category are compared only then,
    // so the V::unknown in failing rows is just a filler.
    void scanUrlReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<ScanVerdict>("verdict");
        QTest::addColumn<QString>("category");
        using V = ScanVerdict;
        QTest::newRow("malicious") << 200
                                   << QByteArray(
                                          R"({"verdict":"malicious","category":"phishing","host":"a"})")
                                   << "" << V::malicious << "phishing";
        QTest::newRow("clean, null category")
            << 200 << QByteArray(R"({"verdict":"clean","category":null})") << "" << V::clean << "";
        // A verdict text outside the known set gives unknown and not an error, even when the word
        // would be valid as a category.
        QTest::newRow("other verdict")
            << 200 << QByteArray(R"({"verdict":"phishing"})") << "" << V::unknown << "";
        // A verdict of the wrong JSON type is tolerated as unknown, whereas a wrongly typed
        // category or host further down fails the whole call with a TypeError.
        QTest::newRow("verdict not a text")
            << 200 << QByteArray(R"({"verdict":1})") << "" << V::unknown << "";
        QTest::newRow("body true") << 200 << QByteArray("true") << "Scanner:scan_failed" << V::unknown << "";
        // A 201 is no success for the service: it raises a ScannerException that carries the
        // body's error field.
        QTest::newRow("201 with error")
            << 201 << QByteArray(R"({"error":"rate_limited"})") << "Scanner:rate_limited" << V::unknown << "";
        // A numeric error is turned into text without padding: 7 gives "7", and 0.1 in the next
        // row gives "0.1".
        QTest::newRow("201 with number error")
            << 201 << QByteArray(R"({"error":7})") << "Scanner:7" << V::unknown << "";
        QTest::newRow("201 with fractional error")
            << 201 << QByteArray(R"({"error":0.1})") << "Scanner:0.1" << V::unknown << "";
        // A null error counts as absent, so the general scan_failed is used.
        QTest::newRow("201 null error")
            << 201 << QByteArray(R"({"error":null})") << "Scanner:scan_failed" << V::unknown << "";
        QTest::newRow("category a number")
            << 200 << QByteArray(R"({"verdict":"clean","category":3})") << "Type" << V::unknown << "";
        QTest::newRow("host a list") << 200 << QByteArray(R"({"verdict":"clean","host":[]})") << "Type"
                                     << V::unknown << "";
        // A 500 arrives as a FunctionException with its status; the "boom" in the body does not
        // become a scanner error.
        QTest::newRow("500 passes through")
            << 500 << QByteArray(R"({"error":"boom"})") << "Function:500" << V::unknown << "";
    }
    void scanUrlReplies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        ScriptedServer server;
        server.script("POST", kScanUrl, ScriptedServer::json(status, body));
        QTemporaryDir dir;
        auto db = databaseWith(dir, QStringList{});
        FunctionsOver backend(server.baseUrl());
        ScannerService scanner(*db, backend.caller());
        UrlScanResult result;
        // The catch branches return after comparing, because result was never filled. A call that
        // succeeds where a failure was expected is caught by the comparison with the empty string.
        try {
            result = test_support::waitTask(scanner.scanUrl("Example.com/x"));
            QCOMPARE(failure, QString());
        } catch (const ScannerException& e) {
            QCOMPARE("Scanner:" + e.error(), failure);
            return;
        } catch (const scan::TypeError&) {
            QCOMPARE(QStringLiteral("Type"), failure);
            return;
        } catch (const FunctionException& e) {
            QCOMPARE(QStringLiteral("Function:%1").arg(e.status()), failure);
            return;
        }
        QTEST(result.verdict, "verdict");
        QTEST(result.category.value_or(QString()), "category");
        // The URL must reach the server as typed, with its capital E and without an added scheme.
        QCOMPARE(QJsonDocument::fromJson(server.requestsTo(kScanUrl).first().body)
                     .object()
                     .value("url")
                     .toString(),
                 QString("Example.com/x"));
    }

    // The text has seven links and each lookup gets a 500. Failed lookups are dropped without
    // failing the scan, so the verdict rests on the wording alone.
    void scanTextLooksUpFiveLinksAndSkipsFailures() {
        ScriptedServer server;
        server.script("POST", kScanUrl, ScriptedServer::json(500, "{}"));
        QTemporaryDir dir;
        auto db = databaseWith(dir, QStringList{});
        FunctionsOver backend(server.baseUrl());
        ScannerService scanner(*db, backend.caller());
        const ScamScanResult result = test_support::waitTask(
            scanner.scanText("a1.com a2.com a3.com a4.com a5.com a6.com a7.com locked"));
        // Failed requests count towards the limit of five; no further link is tried in their
        // place.
        QCOMPARE(server.requestsTo(kScanUrl).size(), 5);
        QVERIFY(result.urlResults.isEmpty());
        QCOMPARE(result.verdict, ScanVerdict::suspicious); // score 2 + 1 alone
    }

    void scanTextAgainstDevServer() {
        QTemporaryDir data;
        devserver::DevServerConfig config;
        QTcpServer probe;
        // Port 0 makes the system pick a free port. The probe must be closed before the server
        // starts, or the port would still be taken.
        probe.listen(QHostAddress::LocalHost, 0);
        config.port = probe.serverPort();
        probe.close();
        config.dataDir = data.path();
        devserver::DevServer server(config);
        server.start();
        QTemporaryDir dir;
        auto db = databaseWith(dir, QStringList{kEicar});
        FunctionsOver backend(server.baseUrl(), server.anonKey());
        ScannerService scanner(*db, backend.caller());
        // A link without a scheme is recognised too, and results follow the order in the text. One
        // malicious link makes the whole message malicious although the other is clean.
        const ScamScanResult message =
            test_support::waitTask(scanner.scanText("hi, see example.org and http://phishing.test/x"));
        QCOMPARE(message.urlResults.size(), 2);
        QCOMPARE(message.urlResults[0].verdict, ScanVerdict::clean);
        QCOMPARE(message.urlResults[1].verdict, ScanVerdict::malicious);
        QCOMPARE(message.urlResults[1].category, QString("phishing"));
        QCOMPARE(message.urlResults[1].url, QString("http://phishing.test/x"));
        QCOMPARE(message.verdict, ScanVerdict::malicious);

        const QString file = dir.filePath("eicar.com");
        // The reported type is text despite the .com name. The specific signature checked below
        // shows that the server answered, since the local fallback would say "Known malware".
        writeFile(file, kEicarBytes);
        const FileScanResult eicar = test_support::waitTask(scanner.scanFile(file));
        QVERIFY(eicar.found);
        QCOMPARE(eicar.signature, QString("EICAR-Test-File"));
        QCOMPARE(eicar.fileType, QString("text"));

        // The local filter holds only kEicar, yet kDevSample is found as well, so a batch is not
        // narrowed by the filter. Results are expected in the order of the digests given.
        const QList<FileScanResult> batch =
            test_support::waitTask(scanner.scanHashes({kEicar, kDevSample, QString(64, 'a')}));
        QCOMPARE(batch.size(), 3);
        QCOMPARE(batch[0].sha256, kEicar);
        QVERIFY(batch[0].found && batch[1].found && !batch[2].found);
        QCOMPARE(batch[1].signature, QString("Pelmora-Dev-Sample"));
    }

    // The requests column counts what the scripted server received. It is 0 both when the filter
    // settles the question and when the backend address is unreachable.
    void scanFileHash_data() {
        QTest::addColumn<bool>("filterLoaded");
        QTest::addColumn<bool>("filterHolds");
        QTest::addColumn<int>("status"); // 0: backend unreachable
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("signature");
        // The scripted reply says found, so a result of not found proves that the filter miss
        // alone decided.
        QTest::newRow("filter miss asks nobody")
            << true << false << 200 << QByteArray(R"({"found":true})") << 0 << "" << false << "";
        QTest::newRow("hit confirmed")
            << true << true << 200 << QByteArray(R"({"found":true,"signature":"Evil"})") << 1 << "" << true
            << "Evil";
        // A filter hit is only a suspicion; the server's answer overrides it.
        QTest::newRow("hit cleared by server")
            << true << true << 200 << QByteArray(R"({"found":false})") << 1 << "" << false << "";
        QTest::newRow("found as text is not found")
            << true << true << 200 << QByteArray(R"({"found":"true"})") << 1 << "" << false << "";
        // With a filter hit, a failed lookup is not reported as an error: the file counts as
        // found, under a general name.
        QTest::newRow("hit, backend down")
            << true << true << 0 << QByteArray() << 0 << "" << true << "Known malware";
        // The signature has the wrong type, so the reply is unusable and is treated like an
        // unreachable backend, although one request was made.
        QTest::newRow("hit, bad reply")
            << true << true << 200 << QByteArray(R"({"signature":5})") << 1 << "" << true << "Known malware";
        QTest::newRow("no filter, online")
            << false << false << 200 << QByteArray(R"({"found":true,"signature":"X"})") << 1 << "" << true
            << "X";
        // Without a filter there is no local evidence to fall back on, so the failure reaches the
        // caller.
        QTest::newRow("no filter, backend down")
            << false << false << 0 << QByteArray() << 0 << "Function:0" << false << "";
        QTest::newRow("no filter, 201 error") << false << false << 201 << QByteArray(R"({"error":"busy"})")
                                              << 1 << "Scanner:busy" << false << "";
    }
    void scanFileHash() {
        QFETCH(bool, filterLoaded);
        QFETCH(bool, filterHolds);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        ScriptedServer server;
        server.script("POST", kScanFile, ScriptedServer::json(status, body));
        QTemporaryDir dir;
        // filterHolds has no effect when filterLoaded is false, as no filter is written then.
        auto db = databaseWith(dir, filterLoaded
                                        ? std::optional(filterHolds ? QStringList{kDevSample} : QStringList{})
                                        : std::nullopt);
        FunctionsOver backend(status == 0 ? QStringLiteral("http://127.0.0.1:9") : server.baseUrl());
        ScannerService scanner(*db, backend.caller());
        FileScanResult result;
        // The digest goes in upper case, but must match the filter entry and be sent in
        // kDevSample's own spelling.
        const QString failed =
            failureOf([&] { result = test_support::waitTask(scanner.scanFileHash(kDevSample.toUpper())); });
        QCOMPARE(failed, failure);
        // Checked before the early return, so failing rows have their request count verified too.
        QTEST(int(server.requestsTo(kScanFile).size()), "requests");
        if (!failure.isEmpty()) return;
        QTEST(result.found, "found");
        QTEST(result.signature.value_or(QString()), "signature");
        // Rows without a request have no body to inspect, and first() must not be called on an
        // empty list.
        if (!server.requestsTo(kScanFile).isEmpty())
            QCOMPARE(
                QJsonDocument::fromJson(server.requestsTo(kScanFile).first().body).object().value("sha256"),
                QJsonValue(kDevSample));
    }

    void scanHashesReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("count");
        // Two digests are sent in each row, so an empty result shows that callers can't count on
        // one entry per digest.
        QTest::newRow("no results") << 200 << QByteArray("{}") << "" << 0;
        QTest::newRow("null results") << 200 << QByteArray(R"({"results":null})") << "" << 0;
        QTest::newRow("results a number") << 200 << QByteArray(R"({"results":5})") << "Type" << 0;
        // One bad entry rejects the whole reply; the valid entry before it is not delivered, hence
        // the count of 0.
        QTest::newRow("entry not an object")
            << 200 << QByteArray(R"({"results":[{"found":true},3]})") << "Type" << 0;
        // The second entry has no sha256 and is still accepted.
        QTest::newRow("two entries") << 200
                                     << QByteArray(
                                            R"({"results":[{"found":true,"sha256":"b"},{"found":false}]})")
                                     << "" << 2;
        // Unlike the single lookups, a batch does not pass on the error text "x" but reports
        // scan_failed.
        QTest::newRow("201 ignores error field")
            << 201 << QByteArray(R"({"error":"x"})") << "Scanner:scan_failed" << 0;
        QTest::newRow("array body") << 200 << QByteArray("[]") << "Scanner:scan_failed" << 0;
    }
    void scanHashesReplies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        ScriptedServer server;
        server.script("POST", kScanFile, ScriptedServer::json(status, body));
        QTemporaryDir dir;
        auto db = databaseWith(dir, QStringList{});
        FunctionsOver backend(server.baseUrl());
        ScannerService scanner(*db, backend.caller());
        QList<FileScanResult> results;
        const QStringList digests{kEicar, kDevSample};
        QCOMPARE(failureOf([&] { results = test_support::waitTask(scanner.scanHashes(digests)); }), failure);
        // Also holds for failing rows: the assignment never happens when the task throws, so
        // results stays empty.
        QTEST(int(results.size()), "count");
    }
};

// Gives the tests a QCoreApplication, enough for networking without a display. The .moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestScannerService)
#include "tst_scanner_service.moc"
