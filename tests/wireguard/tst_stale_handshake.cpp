// When an old handshake counts as the exit gone: an idle tunnel is probed first, and only a probe
// (or a renewal after sending into the void) that the exit leaves unanswered is a drop.
#include "stale_handshake.h"

#include <QTest>

using namespace std::chrono_literals;
using StaleHandshake::Verdict;

Q_DECLARE_METATYPE(Verdict)

class StaleHandshakeTest : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
};

void StaleHandshakeTest::verdicts_data() {
    // Seconds before now; -1: none.
    QTest::addColumn<int>("handshakeAgo");
    QTest::addColumn<int>("probedAgo");
    QTest::addColumn<Verdict>("expected");
    QTest::newRow("answered a minute ago") << 60 << -1 << Verdict::Connected;
    QTest::newRow("answered just at the limit") << 180 << -1 << Verdict::Connected;
    QTest::newRow("idle past the limit: probed, still connected") << 181 << -1 << Verdict::Probe;
    QTest::newRow("idle for an hour: probed, still connected") << 3600 << -1 << Verdict::Probe;
    QTest::newRow("no handshake at all") << -1 << -1 << Verdict::Probe;
    QTest::newRow("probe out, its answer not due yet") << 185 << 3 << Verdict::Connected;
    QTest::newRow("probe unanswered") << 190 << 7 << Verdict::Dropped;
    QTest::newRow("sending unanswered before it went stale") << 181 << 20 << Verdict::Dropped;
    QTest::newRow("sending unanswered, the handshake still fresh") << 100 << 20 << Verdict::Connected;
}

void StaleHandshakeTest::verdicts() {
    QFETCH(int, handshakeAgo);
    QFETCH(int, probedAgo);
    QFETCH(Verdict, expected);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000);
    const qint64 handshake = handshakeAgo < 0 ? 0 : now.toSecsSinceEpoch() - handshakeAgo;
    const QDateTime probedAt = probedAgo < 0 ? QDateTime() : now.addSecs(-probedAgo);
    QCOMPARE(StaleHandshake::verdict(handshake, 180s, probedAt, now), expected);
}

QTEST_GUILESS_MAIN(StaleHandshakeTest)

#include "tst_stale_handshake.moc"
