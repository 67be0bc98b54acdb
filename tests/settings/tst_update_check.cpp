// The update check against a scripted web site.
#include "settings/update_service.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"

#include <QCoroTask>
#include <QTest>

// Runs the update check against a local scripted server and compares the resulting status with
// what each manifest and build number should give. The site address goes into the environment
// first, then each data row scripts one reply for the manifest path, runs one check and inspects
// both the status and the request the server saw. A last test covers a server that stalls. The one
// server is shared by all tests, so each run scripts its reply anew.
class UpdateCheckTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void check_data();
    void check();
    void noAnswerInTime();

private:
    ScriptedServer m_site;
};

void UpdateCheckTest::initTestCase() {
    // Set before any test here asks for the service, so the checks reach the scripted server
    // whether the address is read once or each time.
    qputenv("PELMORA_SITE_URL", m_site.baseUrl().toUtf8());
}

void UpdateCheckTest::check_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QVariant>("latestName");
    // The macos entry, at 99, would make build 12 or 13 look outdated if the wrong system's entry
    // were read. The expectations hold on Linux.
    const QByteArray base =
        R"({"linux": {"latest_build": 12, "min_build": 10}, "macos": {"latest_build": 99}})";
    const QString site = QStringLiteral("/#download");
    QTest::newRow("available") << 200 << base << "11"
                               << "available" << site << QVariant();
    // 9 is below min_build 10, so the update is mandatory; 11 in the row above is below only
    // latest_build 12.
    QTest::newRow("mandatory") << 200 << base << "9"
                               << "mandatory" << site << QVariant();
    QTest::newRow("current") << 200 << base << "12"
                             << "none" << site << QVariant();
    QTest::newRow("newer") << 200 << base << "13"
                           << "none" << site << QVariant();
    // The minimum is judged apart from the latest build: 13 is newer than 12 yet below 15, so it
    // is still mandatory.
    QTest::newRow("min above latest")
        << 200 << QByteArray(R"({"linux": {"latest_build": 12, "min_build": 15}})") << "13"
        << "mandatory" << site << QVariant();
    // 12.9 counts as 12, which build 12 already meets; rounding up to 13 would report an update.
    QTest::newRow("real truncated") << 200 << QByteArray(R"({"linux": {"latest_build": 12.9}})") << "12"
                                    << "none" << site << QVariant();
    QTest::newRow("blank url") << 200 << QByteArray(R"({"linux": {"latest_build": 12, "url": "   "}})")
                               << "11"
                               << "available" << site << QVariant();
    // The spaces around the link must survive into the result, while a link of spaces alone falls
    // back to the site's page.
    QTest::newRow("url as written")
        << 200
        << QByteArray(R"({"linux": {"latest_build": 12, "url": " https://x.test/d ", "latest_name": "2.1"}})")
        << "11"
        << "available"
        << " https://x.test/d " << QVariant(QStringLiteral("2.1"));
    QTest::newRow("string build") << 200 << QByteArray(R"({"linux": {"latest_build": "12"}})") << "11"
                                  << "none" << site << QVariant();
    QTest::newRow("only the other OS") << 200 << QByteArray(R"({"macos": {"latest_build": 99}})") << "1"
                                       << "none" << site << QVariant();
    // With status 200 this body would make build 1 mandatory, so the status alone must rule it
    // out.
    QTest::newRow("not 200") << 404 << base << "1"
                             << "none" << site << QVariant();
    QTest::newRow("not json") << 200 << QByteArray("<html>") << "1"
                              << "none" << site << QVariant();
    // A build that does not parse as an integer falls under the minimum instead of passing as
    // current.
    QTest::newRow("build not an integer") << 200 << base << "1.2"
                                          << "mandatory" << site << QVariant();
    // Only a web link may be the download link; any other is no link, and the site's page stands in.
    const auto withUrl = [](const char* url) {
        // The link is pasted in without JSON escaping, so a row's link must hold no quote or
        // backslash.
        return QByteArray(R"({"linux": {"latest_build": 12, "url": ")") + url + R"("}})";
    };
    for (const char* refused : {"javascript:alert(1)", "http://evil.test/x.deb", "file:///tmp/x.desktop",
                                "file:///etc/passwd", "data:text/html,x", "ftp://x.test/d", "relative/d"})
        QTest::newRow(refused) << 200 << withUrl(refused) << "11"
                               << "available" << site << QVariant();
    // Plain http passes for these loopback hosts, while the http link to another host is refused
    // above.
    for (const char* kept :
         {"https://x.test/d", "http://127.0.0.1:8000/d", "http://[::1]:8000/d", "http://localhost:8000/d"})
        QTest::newRow(kept) << 200 << withUrl(kept) << "11"
                            << "available" << QString::fromLatin1(kept) << QVariant();
    // The manifest is read up to 256 KiB; a longer one answers none, as a bad one does.
    const auto sized = [](qsizetype size) {
        const QByteArray head = R"({"linux": {"latest_build": 12, "notes": ")";
        // The 3 is the closing quote and two braces. For 262144 bytes, the 41-byte head leaves
        // 262100 filler letters.
        return head + QByteArray(size - head.size() - 3, 'n') + R"("}})";
    };
    // The two rows below follow the constant, so this line is what pins its value.
    QCOMPARE(UpdateService::maxManifestBytes, 256 * 1024);
    QTest::newRow("manifest at its cap") << 200 << sized(UpdateService::maxManifestBytes) << "11"
                                         << "available" << site << QVariant();
    // One byte more is still valid JSON offering build 12 to build 11, so only the length can make
    // the answer none.
    QTest::newRow("manifest past its cap") << 200 << sized(UpdateService::maxManifestBytes + 1) << "11"
                                           << "none" << site << QVariant();
}

void UpdateCheckTest::check() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, build);
    QFETCH(QString, kind);
    QFETCH(QString, url);
    QFETCH(QVariant, latestName);
    m_site.script("GET", "/version.json", ScriptedServer::json(status, body));
    // Requests from earlier rows would otherwise be counted below.
    m_site.clearRequests();
    const UpdateStatus result = test_support::waitTask(UpdateService::instance().check(build));
    QCOMPARE(updateKindName(result.kind), kind);
    // A leading slash marks a path on the scripted site. The row with spaces around its link
    // starts with a space, so it is compared untouched.
    QCOMPARE(result.url, url.startsWith('/') ? m_site.baseUrl() + url : url);
    // A missing name becomes an invalid QVariant, which is what rows without a name expect.
    QCOMPARE(result.latestName ? QVariant(*result.latestName) : QVariant(), latestName);
    // Exactly one request shows that the answer was fetched anew and not retried.
    QCOMPARE(m_site.requests().size(), 1);
    QVERIFY(m_site.requests().first().target.startsWith("/version.json?_="));
}

// The check has to give up by itself and then answer as if there were no update, with the site's
// page as the link.
void UpdateCheckTest::noAnswerInTime() {
    ScriptedServer::Reply silent;
    silent.stall = true;
    m_site.script("GET", "/version.json", silent);
    const UpdateStatus result = test_support::waitTask(UpdateService::instance().check(QStringLiteral("1")));
    QCOMPARE(result, UpdateStatus::noUpdate(m_site.baseUrl() + QStringLiteral("/#download")));
}

QTEST_GUILESS_MAIN(UpdateCheckTest)
#include "tst_update_check.moc"
