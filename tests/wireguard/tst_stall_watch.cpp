// When the tunnel counts as sending into the void (the sessions then renewed for a new handshake):
// readings of the transfer counters as a poll takes them, and the verdict on each.
#include "stall_watch.h"

#include <QTest>

namespace {

// One poll of the counters. ms counts from the row's start; received and sent are running totals,
// so traffic is the difference from the reading before.
struct Reading {
    qint64 ms;
    qint64 received;
    qint64 sent;
    bool resetBefore = false;
};

} // namespace

Q_DECLARE_METATYPE(QList<Reading>)

class StallWatchTest : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
};

void StallWatchTest::verdicts_data() {
    QTest::addColumn<QList<Reading>>("readings");
    // One mark a reading: "." not stalled, "S" stalled.
    QTest::addColumn<QString>("expected");
    // Sent grows at 1000, 2000 and 3000 while received stays at 1000. The first S falls on the
    // third growth, 2000 ms after the first.
    QTest::newRow("exit restarted: data out every second, nothing back") << QList<Reading>{{0, 1000, 1000},
                                                                                           {1000, 1000, 1128},
                                                                                           {2000, 1000, 1256},
                                                                                           {3000, 1000, 1384},
                                                                                           {4000, 1000, 1512}}
                                                                         << QStringLiteral("...SS");
    QTest::newRow("an echo every 2 s on a poor link, one answer lost")
        << QList<Reading>{{0, 1000, 1000},    {1000, 1000, 1000}, {2000, 1000, 1128},
                          {3000, 1000, 1128}, {4000, 1000, 1256}, {5000, 1128, 1256}}
        << QStringLiteral("......");
    // Sent grows in five readings, 32 bytes each time and 25 s apart, so neither the number of
    // growths nor a long silence is enough for a stall.
    QTest::newRow("an idle tunnel's keepalives, never answered")
        << QList<Reading>{{0, 1000, 1000},     {25000, 1000, 1032},  {50000, 1000, 1064},
                          {75000, 1000, 1096}, {100000, 1000, 1128}, {125000, 1000, 1160}}
        << QStringLiteral("......");
    // The third growth, at 1500, comes only 1000 ms after the first: no stall yet. At 3000 nothing
    // more was sent, but 2500 ms have passed.
    QTest::newRow("three readings with data, then the silence long enough")
        << QList<Reading>{{0, 1000, 1000},
                          {500, 1000, 1128},
                          {1000, 1000, 1256},
                          {1500, 1000, 1384},
                          {3000, 1000, 1384}}
        << QStringLiteral("....S");
    // Received moves from 1000 to 1100 at 4000, which clears the stall; the single growth at 5000
    // starts a new count.
    QTest::newRow("an answer ends the stall")
        << QList<Reading>{{0, 1000, 1000},    {1000, 1000, 1128}, {2000, 1000, 1256},
                          {3000, 1000, 1384}, {4000, 1100, 1384}, {5000, 1100, 1512}}
        << QStringLiteral("...S..");
    // Without the reset the reading at 3000 would be S, as in the first row. With it, 1384 is the
    // new baseline, and the growths at 4000, 5000 and 6000 lead to the S.
    QTest::newRow("after a reset, what was sent before counts no more")
        << QList<Reading>{{0, 1000, 1000},          {1000, 1000, 1128}, {2000, 1000, 1256},
                          {3000, 1000, 1384, true}, {4000, 1000, 1512}, {5000, 1000, 1640},
                          {6000, 1000, 1768}}
        << QStringLiteral("......S");
}

void StallWatchTest::verdicts() {
    QFETCH(QList<Reading>, readings);
    QFETCH(QString, expected);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1800000000);
    // One watch takes the whole row, since a verdict depends on the readings before it.
    StallWatch watch;
    QString verdicts;
    for (const Reading& reading : readings) {
        if (reading.resetBefore) watch.reset();
        verdicts += watch.stalled(reading.received, reading.sent, start.addMSecs(reading.ms))
                        ? QLatin1Char('S')
                        : QLatin1Char('.');
    }
    QCOMPARE(verdicts, expected);
}

QTEST_GUILESS_MAIN(StallWatchTest)

#include "tst_stall_watch.moc"
