// Which links reach the desktop's opener: web links (https, http to loopback) and the app's own mail
// links; nothing else, from anywhere.
#include "platform/link_rule.h"
#include "platform/url_opener.h"
#include "settings/update_prompts.h"
#include "settings/update_service.h"

#include <QSignalSpy>
#include <QTest>

// Runs one table of links through two paths. The first asks the rule functions and then the opener
// itself, and expects them to agree; the second goes through the update prompt, which swaps a link
// that is not a web link for the default download address. Both watch the opened signal of the one
// shared UrlOpener, so the setup that runs before the first test has to set its launching switch
// for them all.
class TestLinkRule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        UrlOpener::instance().setLaunching(false);
        qputenv("PELMORA_SITE_URL", "https://pelmora.test");
    }

    // Shared by both tests: rule() reads all three columns, while downloadButton() needs only the
    // link and web.
    void rule_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://pelmora.test/#download" << true << true;
        QTest::newRow("https, upper-case scheme") << "HTTPS://pelmora.test/d" << true << true;
        QTest::newRow("https on a port") << "https://pelmora.test:8443/d" << true << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:5000/#download" << true << true;
        QTest::newRow("http to 127.1.2.3") << "http://127.1.2.3/" << true << true;
        QTest::newRow("http to ::1") << "http://[::1]:5000/x" << true << true;
        QTest::newRow("http to localhost") << "http://localhost:5000/x" << true << true;
        QTest::newRow("http to another host") << "http://evil.test/x.deb" << false << false;
        QTest::newRow("http to a host named like loopback")
            << "http://127.0.0.1.evil.test/" << false << false;
        QTest::newRow("http to a private address") << "http://192.168.1.1/" << false << false;
        QTest::newRow("script") << "javascript:alert(1)" << false << false;
        QTest::newRow("desktop file") << "file:///tmp/x.desktop" << false << false;
        QTest::newRow("passwords") << "file:///etc/passwd" << false << false;
        QTest::newRow("file on a host") << "file://localhost/etc/passwd" << false << false;
        QTest::newRow("data") << "data:text/html,<script>1</script>" << false << false;
        QTest::newRow("ftp") << "ftp://pelmora.test/x" << false << false;
        QTest::newRow("smb") << "smb://evil.test/share" << false << false;
        QTest::newRow("https without a host") << "https:///x" << false << false;
        QTest::newRow("relative") << "/#download" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // In the two mail rows the columns differ: the link may open, yet it is not a web link.
        // The download button therefore replaces it.
        QTest::newRow("support mail")
            << "mailto:support@pelmora.test?subject=Pelmora%20VPN%20support" << false << true;
        QTest::newRow("share mail") << "mailto:?subject=a&body=b" << false << true;
    }
    void rule() {
        QFETCH(QString, link);
        QFETCH(bool, web);
        QFETCH(bool, opens);
        // Strict mode leaves a malformed link invalid instead of repairing it, so the rule is
        // tested on the text as written.
        const QUrl url(link, QUrl::StrictMode);
        QCOMPARE(link_rule::isWebLink(url), web);
        QCOMPARE(link_rule::mayOpen(url), opens);
        // Made anew for each row and before the call, so it counts only the signal of this link. A
        // refused link must return false and also emit nothing.
        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        QCOMPARE(UrlOpener::instance().openUrl(url), opens);
        QCOMPARE(opened.count(), opens ? 1 : 0);
    }

    // The update prompts' download button: a link of another kind leads to the product's site.
    void downloadButton_data() { rule_data(); }
    void downloadButton() {
        QFETCH(QString, link);
        QFETCH(bool, web);
        QSignalSpy opened(&UrlOpener::instance(), &UrlOpener::opened);
        UpdatePrompts::openDownload(link);
        // An invalid link, such as the empty row, opens nothing at all, not even the default
        // address.
        if (!QUrl(link, QUrl::StrictMode).isValid()) {
            QCOMPARE(opened.count(), 0);
            return;
        }
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toUrl(),
                 web ? QUrl(link, QUrl::StrictMode) : QUrl(UpdateService::defaultDownloadUrl()));
    }
};

QTEST_GUILESS_MAIN(TestLinkRule)
#include "tst_link_rule.moc"
