// The home screen's update notice against a scripted web site.
#include "settings/update_notice.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds far beyond any real build number, so this app is always behind.
const QByteArray available =
    R"({"linux": {"latest_build": 1099511627776}, "macos": {"latest_build": 1099511627776}})";
// The number is 2 to the power of 40, too large for 32 bits, so these manifests also need builds
// to be read as wider integers. The minimum equals the latest build, which turns "available" into
// "mandatory".
const QByteArray mandatory =
    R"({"linux": {"latest_build": 1099511627776, "min_build": 1099511627776}, "macos": {"latest_build": 1099511627776, "min_build": 1099511627776}})";
// No build from 0 up is behind 0, so this manifest gives "none".
const QByteArray current = R"({"linux": {"latest_build": 0}, "macos": {"latest_build": 0}})";

} // namespace

// Each test serves a manifest, lets a fresh notice check it, and looks at the status, the gate and
// the banner together with the signals that announce them.
class UpdateNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mandatoryGates();
    void noUpdateKeepsTheStatus();
    void dismissedUntilRestart();

private:
    // Calling this again between two checks changes what the next one reads, as
    // noUpdateKeepsTheStatus() does.
    void serve(const QByteArray& manifest) {
        m_site.script("GET", "/version.json", ScriptedServer::json(200, manifest));
    }

    ScriptedServer m_site;
};

void UpdateNoticeTest::initTestCase() {
    qputenv("PELMORA_SITE_URL", m_site.baseUrl().toUtf8());
}

void UpdateNoticeTest::mandatoryGates() {
    serve(mandatory);
    UpdateNotice notice;
    QVERIFY(!notice.showsGate());
    // The spies are attached before the check, since signals sent earlier are not recorded.
    QSignalSpy status(&notice, &UpdateNotice::statusChanged);
    QSignalSpy banner(&notice, &UpdateNotice::showsBannerChanged);
    test_support::waitTask(notice.check());
    QCOMPARE(status.count(), 1);
    QCOMPARE(notice.status().kind, UpdateKind::mandatory);
    QVERIFY(notice.showsGate());
    QVERIFY(!notice.showsBanner());
    // The gate takes the banner's place, so the banner must not even flicker on and off during the
    // check.
    QCOMPARE(banner.count(), 0);
}

void UpdateNoticeTest::noUpdateKeepsTheStatus() {
    serve(available);
    UpdateNotice notice;
    QCOMPARE(notice.status().kind, UpdateKind::none);
    QSignalSpy status(&notice, &UpdateNotice::statusChanged);
    test_support::waitTask(notice.check());
    QCOMPARE(notice.status().kind, UpdateKind::available);
    // The second check finds nothing newer, yet the notice keeps "available" and sends no second
    // status signal.
    serve(current);
    test_support::waitTask(notice.check());
    QCOMPARE(notice.status().kind, UpdateKind::available);
    QCOMPARE(status.count(), 1);
}

// Dismissal belongs to the running process and not to one notice, so a test added after this one
// would start with dismissed() already true.
void UpdateNoticeTest::dismissedUntilRestart() {
    serve(available);
    {
        UpdateNotice notice;
        QSignalSpy banner(&notice, &UpdateNotice::showsBannerChanged);
        test_support::waitTask(notice.check());
        QVERIFY(notice.showsBanner());
        QVERIFY(!notice.showsGate());
        QSignalSpy dismissed(&notice, &UpdateNotice::dismissedChanged);
        notice.dismiss();
        QVERIFY(notice.dismissed());
        QVERIFY(!notice.showsBanner());
        QCOMPARE(dismissed.count(), 1);
        // One change is the check showing the banner, the other is dismiss() hiding it.
        QCOMPARE(banner.count(), 2);
    }
    // The home screen built again after signing in keeps the banner hidden.
    UpdateNotice again;
    // This holds before the new notice has checked anything, so the state can't come from the
    // site's answer.
    QVERIFY(again.dismissed());
    test_support::waitTask(again.check());
    // The status still follows the manifest; only the banner is held back.
    QCOMPARE(again.status().kind, UpdateKind::available);
    QVERIFY(!again.showsBanner());
}

QTEST_GUILESS_MAIN(UpdateNoticeTest)
#include "tst_update_notice.moc"
