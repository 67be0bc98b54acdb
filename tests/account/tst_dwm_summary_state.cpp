// The home screen's dark web monitor summary against the devserver.
#include "account/dwm_summary_state.h"
#include "backend/brain.h"
#include "platform/app_identity.h"
#include "support/devserver_fixture.h"
#include "support/wait_task.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class DwmSummaryStateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadShowsTheMonitoredHits();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServerFixture> m_server;
};

void DwmSummaryStateTest::initTestCase() {
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    AppIdentity::apply();
    m_server = std::make_unique<DevServerFixture>();
    test_support::waitTask([this]() -> QCoro::Task<> {
        co_await Brain::instance().initialize();
        co_await Brain::instance().signIn(m_server->demoEmail(), m_server->demoPassword());
        co_await Brain::instance().addBreachEmail(m_server->demoEmail());
    }());
}

void DwmSummaryStateTest::loadShowsTheMonitoredHits() {
    const DwmSummary expected = test_support::waitTask(Brain::instance().listBreaches());
    QVERIFY(expected.totalHits > 0);
    DwmSummaryState summary;
    QCOMPARE(summary.hits(), 0);
    QVERIFY(!summary.on());
    QSignalSpy hits(&summary, &DwmSummaryState::hitsChanged);
    QSignalSpy on(&summary, &DwmSummaryState::onChanged);
    summary.load();
    QTRY_COMPARE_WITH_TIMEOUT(hits.count(), 1, 5000);
    QCOMPARE(on.count(), 1);
    QCOMPARE(summary.hits(), expected.totalHits);
    QVERIFY(summary.on());
}

QTEST_GUILESS_MAIN(DwmSummaryStateTest)
#include "tst_dwm_summary_state.moc"
