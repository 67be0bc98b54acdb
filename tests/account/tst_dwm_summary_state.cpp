// The home screen's dark web monitor summary against the devserver.
#include "account/dwm_summary_state.h"
#include "backend/brain.h"
#include "support/signed_in_devserver.h"
#include "support/wait_task.h"

#include <QSignalSpy>
#include <QTest>

// Loads the summary once and compares it with what Brain lists directly, after setup has signed in
// and put the demo address under monitoring.
class DwmSummaryStateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadShowsTheMonitoredHits();

private:
    std::unique_ptr<DevServerFixture> m_server;
};

void DwmSummaryStateTest::initTestCase() {
    m_server = test_support::signedInDevServer();
    test_support::waitTask(Brain::instance().addBreachEmail(m_server->demoEmail()));
}

void DwmSummaryStateTest::loadShowsTheMonitoredHits() {
    const DwmSummary expected = test_support::waitTask(Brain::instance().listBreaches());
    // With zero hits expected, a load that did nothing would match the initial value.
    QVERIFY(expected.totalHits > 0);
    DwmSummaryState summary;
    QCOMPARE(summary.hits(), 0);
    QVERIFY(!summary.on());
    QSignalSpy hits(&summary, &DwmSummaryState::hitsChanged);
    QSignalSpy on(&summary, &DwmSummaryState::onChanged);
    summary.load();
    // Only hitsChanged is waited for; onChanged is counted straight afterwards, so it must have
    // been emitted by the time this wait ends.
    QTRY_COMPARE_WITH_TIMEOUT(hits.count(), 1, 5000);
    QCOMPARE(on.count(), 1);
    QCOMPARE(summary.hits(), expected.totalHits);
    QVERIFY(summary.on());
}

QTEST_GUILESS_MAIN(DwmSummaryStateTest)
#include "tst_dwm_summary_state.moc"
