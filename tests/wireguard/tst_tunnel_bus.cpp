// The tunnel protocol where it crosses the bus: the plug-in's linux backend against a stand-in for
// pelmora-tunneld on a system bus of the test's own. Every struct arrives as it was sent, and an
// answer or a state that does not fit is refused, never filled in.
#include "linux_backend.h"
#include "support/private_system_bus.h"
#include "support/wait_task.h"
#include "tunnel_bus.h"

#include <QDBusConnection>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TunnelProtocol;

namespace {

// The fitting state the tests start from. The two large numbers differ by 123, so a mix-up of the
// two would fail the comparison.
TunnelState connectedState() {
    return {u"connected"_s,         u"DE"_s,   1'700'000'000'123, true,
            u"203.0.113.5:51820"_s, u"full"_s, 1'700'000'000'000, KillSwitchFlags{true, true, false, true}};
}

} // namespace

// Keeps what it was sent and answers what the test sets. It serves from a thread of its own: a
// client reads the state with a blocking call.
class StandInService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brantlow.dovuvevude.Tunnel1")
public:
    // Returns a copy under the lock, because the test's thread reads while the service's thread
    // writes. It holds the arguments of the latest Initialize, Start or Stop, so a test must read
    // it before making the next call.
    QVariantMap received() const {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }
    void answerState(const QVariantMap& state) {
        const QMutexLocker lock(&m_mutex);
        m_state = state;
    }
    void answerInitialize(const QVariantMap& answer) {
        const QMutexLocker lock(&m_mutex);
        m_initialize = answer;
    }
    // StateChanged, sent from the service's thread.
    void publish(const QVariantMap& state) {
        // The signal is emitted in the service's thread, and publish returns once that is done,
        // not once a client has taken the state. Called from the service's own thread, the
        // blocking connection would deadlock.
        QMetaObject::invokeMethod(
            this, [this, state] { emit StateChanged(state); }, Qt::BlockingQueuedConnection);
    }

public slots:
    QVariantMap State() {
        const QMutexLocker lock(&m_mutex);
        return m_state;
    }
    // Answers with what was set beforehand, so a test calls answerInitialize before the client's
    // initialize.
    QVariantMap Initialize(const QVariantMap& flags) {
        const QMutexLocker lock(&m_mutex);
        m_received = flags;
        return m_initialize;
    }
    void Start(const QVariantMap& request) { keep(request); }
    void Stop(const QVariantMap& options) { keep(options); }

signals:
    void StateChanged(const QVariantMap& state);

private:
    void keep(const QVariantMap& map) {
        const QMutexLocker lock(&m_mutex);
        m_received = map;
    }

    mutable QMutex m_mutex;
    QVariantMap m_received;
    // A fitting state from the start, so that a client made before any answerState has something
    // valid to read.
    QVariantMap m_state = connectedState().encode();
    QVariantMap m_initialize;
};

class TunnelBusTest : public QObject {
    Q_OBJECT

    QThread m_thread;
    StandInService m_service;
    QDBusConnection m_bus{QString()};

    // A new client: it reads the service's state at once.
    std::unique_ptr<LinuxBackend> client() { return std::make_unique<LinuxBackend>(); }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the test functions too, while cleanupTestCase still runs.
        if (::geteuid() != 0) QSKIP("only root may hold the tunnel service's name");
        // Comes before the first use of systemBus(), since Qt opens that connection once and keeps
        // it.
        PrivateSystemBus& bus = PrivateSystemBus::shared();
        QVERIFY2(QDBusConnection::systemBus().isConnected(), "the system bus here is not the test's own");
        m_bus = bus.connect(u"stand-in-service"_s);
        QVERIFY(m_bus.registerService(QString::fromLatin1(TunnelBus::serviceName)));
        QVERIFY(m_bus.registerObject(QString::fromLatin1(TunnelBus::objectPath), &m_service,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        // What the bus hangs on the service goes along to its thread.
        m_thread.start();
        // Only the thread an object lives in may move it away. This works here because the service
        // still belongs to the test's thread; the way back has to start from m_thread.
        m_service.moveToThread(&m_thread);
    }

    void cleanupTestCase() {
        // After a skip the service was never registered and its thread never started, so the
        // blocking call below would wait forever.
        if (!m_bus.isConnected()) return;
        m_bus.unregisterObject(QString::fromLatin1(TunnelBus::objectPath));
        m_bus.unregisterService(QString::fromLatin1(TunnelBus::serviceName));
        QDBusConnection::disconnectFromBus(m_bus.name());
        QThread* home = thread();
        // Runs in m_thread, which alone may give the service back, and blocks until the move is
        // done. The event loop must still be running for this, so it comes before quit.
        QMetaObject::invokeMethod(
            &m_service, [this, home] { m_service.moveToThread(home); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        // A QThread must not be destroyed while it runs, so the end of the thread is waited for.
        m_thread.wait();
    }

    void argumentsArriveAsSent() {
        const auto backend = client();
        const StartArguments start{u"203.0.113.5:51820"_s, u"[Interface]\nPrivateKey = x\n"_s,
                                   u"com.example.tunnel"_s, u"DE"_s};
        test_support::waitTask(backend->start(start));
        QCOMPARE(StartArguments::decode(m_service.received()), start);

        const StopArguments stop{true};
        test_support::waitTask(backend->stop(stop));
        QCOMPARE(StopArguments::decode(m_service.received()), stop);
        // The default arguments follow a true, so a map left over from the call before would fail
        // the comparison.
        test_support::waitTask(backend->stop({}));
        QCOMPARE(StopArguments::decode(m_service.received()), StopArguments{});

        const InitializeArguments initialize{KillSwitchFlags{true, false, false, true}, u"tunnel"_s,
                                             u"tunnel"_s};
        m_service.answerInitialize(InitializeAnswer{true, false}.encode());
        QCOMPARE(test_support::waitTask(backend->initialize(initialize)), (InitializeAnswer{true, false}));
        QCOMPARE(InitializeArguments::decode(m_service.received()), initialize);
        // Absent values must stay absent: nullopt for the flags and for the answer's second field
        // may not come back as false, which the call above covers as a value of its own.
        const InitializeArguments namesOnly{std::nullopt, u"tunnel"_s, u"tunnel"_s};
        m_service.answerInitialize(InitializeAnswer{false, std::nullopt}.encode());
        QCOMPARE(test_support::waitTask(backend->initialize(namesOnly)),
                 (InitializeAnswer{false, std::nullopt}));
        QCOMPARE(InitializeArguments::decode(m_service.received()), namesOnly);
    }

    void stateArrivesAsSent() {
        // Set before the client is made, because a new client reads the state at once.
        m_service.answerState(connectedState().encode());
        const auto backend = client();
        QCOMPARE(backend->state(), connectedState());
        QCOMPARE(backend->stage(), u"connected"_s);
        QVERIFY(backend->killSwitchActive());
        QCOMPARE(backend->record()->endpoint, u"203.0.113.5:51820"_s);

        TunnelState next = connectedState();
        next.stage = u"disconnecting"_s;
        next.coverage = u"split"_s;
        next.killSwitch.persistent = false;
        m_service.publish(next.encode());
        // The signal reaches the client through the event loop, so the comparison is retried until
        // the new state has arrived.
        QTRY_COMPARE(backend->state(), next);
        QCOMPARE(backend->stage(), u"disconnecting"_s);
    }

    void malformedInitializeAnswerIsRefused_data() {
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing")
            << QVariantMap()
            << u"The tunnel's initialize message is malformed: \"killSwitchActive\" is missing"_s;
        QTest::newRow("killSwitchActive a text")
            << QVariantMap{{u"killSwitchActive"_s, u"yes"_s}}
            << u"The tunnel's initialize message is malformed: \"killSwitchActive\" is QString"_s;
        // killSwitchActive fits here, so the check gets as far as fullTunnel, where the int 1 is
        // not taken for a bool.
        QTest::newRow("fullTunnel a number")
            << QVariantMap{{u"killSwitchActive"_s, false}, {u"fullTunnel"_s, 1}}
            << u"The tunnel's initialize message is malformed: \"fullTunnel\" is int"_s;
    }

    void malformedInitializeAnswerIsRefused() {
        QFETCH(QVariantMap, answer);
        QFETCH(QString, text);
        m_service.answerInitialize(answer);
        const auto backend = client();
        // Stays empty if initialize does not throw, and the comparison with the expected text then
        // fails.
        QString refused;
        try {
            test_support::waitTask(backend->initialize({}));
        } catch (const TunnelProtocolError& failure) {
            refused = QString::fromUtf8(failure.what());
        }
        QCOMPARE(refused, text);
    }

    // A state that does not fit is not taken: a new client has no tunnel, a running one keeps the
    // last state that fitted.
    void malformedStateIsRefused_data() {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<QString>("text");
        // Each of these maps is a fitting state with one field broken, so the message can only be
        // about that field.
        QVariantMap withoutCoverage = connectedState().encode();
        withoutCoverage.remove(u"coverage"_s);
        QVariantMap locationNumber = connectedState().encode();
        locationNumber.insert(u"location"_s, 49);
        QTest::newRow("empty") << QVariantMap()
                               << u"The tunnel's state message is malformed: \"stage\" is missing"_s;
        QTest::newRow("without coverage")
            << withoutCoverage << u"The tunnel's state message is malformed: \"coverage\" is missing"_s;
        QTest::newRow("location a number")
            << locationNumber << u"The tunnel's state message is malformed: \"location\" is int"_s;
    }

    void malformedStateIsRefused() {
        QFETCH(QVariantMap, state);
        QFETCH(QString, text);
        // Refused aloud: the service's fault is in the log, word for word.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        m_service.answerState(state);
        const auto fresh = client();
        QCOMPARE(fresh->stage(), u"disconnected"_s);
        QVERIFY(!fresh->record());

        m_service.answerState(connectedState().encode());
        const auto running = client();
        QCOMPARE(running->state(), connectedState());
        QList<TunnelState> taken;
        // Records what the running client holds at each change, so a refused state that slipped
        // in, even briefly, would be found below.
        connect(running.get(), &TunnelPlugin::stateChanged, this, [&] { taken << running->state(); });
        // Both clients hear it.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        // The second of two, because fresh is still alive and listens to the same signal as
        // running.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        m_service.publish(state);
        // A state that fits, sent after it, marks when the refused one has been seen.
        TunnelState marker = connectedState();
        // One more than in connectedState() makes the marker differ from the state the client
        // already holds, so its arrival can be told.
        marker.stageSince += 1;
        m_service.publish(marker.encode());
        QTRY_VERIFY(taken.contains(marker));
        // The marker was sent after the refused state, so by now that one has been dealt with.
        // Anything taken other than the marker or the old state means it was let in or partly
        // filled.
        for (const TunnelState& seen : taken)
            QVERIFY(seen == marker || seen == connectedState());
    }
};

QTEST_GUILESS_MAIN(TunnelBusTest)
#include "tst_tunnel_bus.moc"
