// The devserver against slow, greedy and abusive clients: back-pressure, the head deadline, the
// connection caps, the sign-in limit, and key derivation kept off the event loop.
#include "http_connection.h"
#include "http_probe.h"
#include "support/devserver_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>

using devserver::DevServerConfig;

namespace {

using Adjust = std::function<void(DevServerConfig&)>;

// Each call makes a separate server fixture and hands it the callback that edits the
// configuration, so limits set for one case do not carry into the next. The callback may be empty,
// as in the first test.
std::unique_ptr<DevServerFixture> serverWith(const Adjust& adjust) {
    return std::make_unique<DevServerFixture>(DevServerFixture::Options{{}, 3600, 60, false}, QString(),
                                              QString(), adjust);
}

// Asks the server for its loads in the thread the server lives in and waits for the answer. The
// wait is what makes capturing the local vector by reference valid: the lambda has run before this
// function returns. Called from the server's own thread, the blocking call would deadlock.
std::vector<devserver::ConnectionLoad> loadsOf(devserver::DevServer& server) {
    std::vector<devserver::ConnectionLoad> loads;
    QMetaObject::invokeMethod(
        &server, [&] { loads = server.connectionLoads(); }, Qt::BlockingQueuedConnection);
    return loads;
}

// Writes the sign-in as raw bytes, so that a test can send many of them at one moment.
// "Connection: close" matters to the callers: they take the server's disconnect as the end of the
// reply.
QByteArray signInRequest(const QString& key, const QString& email, const QString& password) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
            .toJson(QJsonDocument::Compact);
    // Content-Length is taken from the serialized bytes, not from the strings, so it stays right
    // when an email or password has characters that take several bytes in UTF-8.
    return "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: x\r\napikey: " + key.toLatin1() +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A connected socket whose reply (if any) has fully arrived or which the server closed.
bool connectTo(QTcpSocket& socket, quint16 port) {
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(3000);
}

// Sends every request on its own connection at once; answers each reply's status code, in order.
std::vector<int> concurrentStatuses(quint16 port, const std::vector<QByteArray>& requests) {
    // Connects every socket first and writes only afterwards, so connection setup does not spread
    // the requests out in time. A failed connect answers an empty list, which callers must tell
    // apart by comparing sizes.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // Sized up front because each lambda writes to its own index; a reply then stays matched to
    // its request whatever order the replies arrive in.
    std::vector<QByteArray> replies(requests.size());
    size_t closed = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        if (!connectTo(*socket, port)) return {};
        QTcpSocket* raw = socket.get();
        QObject::connect(raw, &QTcpSocket::readyRead, raw,
                         [&replies, raw, i] { replies[i] += raw->readAll(); });
        // Takes what is still buffered before counting the socket as closed, so the last bytes of
        // a reply are in place when the wait loop sees the count.
        QObject::connect(raw, &QTcpSocket::disconnected, raw, [&closed, &replies, raw, i] {
            replies[i] += raw->readAll();
            ++closed;
        });
        sockets.push_back(std::move(socket));
    }
    // Every request is out before the first reply can come back.
    for (size_t i = 0; i < requests.size(); ++i)
        sockets[i]->write(requests[i]);
    for (const auto& socket : sockets)
        socket->waitForBytesWritten(3000);
    // One deadline of 60 s covers all replies together. When it expires, the statuses are built
    // from whatever has arrived by then.
    QDeadlineTimer deadline(60000);
    // qWait runs the event loop, which delivers the readyRead and disconnected signals; a plain
    // sleep would leave the count at 0.
    while (closed < requests.size() && !deadline.hasExpired())
        QTest::qWait(20);
    std::vector<int> statuses;
    // "HTTP/1.1 " is 9 characters long, so in "HTTP/1.1 429 ..." the three characters from index 9
    // are the code, 429. A missing or malformed reply becomes 0 and still keeps its place in the
    // order.
    for (const QByteArray& reply : replies)
        statuses.push_back(reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0);
    return statuses;
}

} // namespace

// Each case starts its own server and talks to it over real local sockets. The slots ending in
// _data supply the rows for the slot of the same name, which runs once per row with a fresh
// server.
class TestDevServerLimits : public QObject {
    Q_OBJECT

private slots:
    // Asks for 64 MiB on one connection without reading it, checks that the server stops reading
    // and bounds what it holds unsent, then drains the socket to show that nothing was lost.
    void pipeliningClientThatNeverReadsIsHeldBack() {
        const auto fixture = serverWith({});
        const QString folder = fixture->dataDir() + QStringLiteral("/storage/bulk");
        QVERIFY(QDir().mkpath(folder));
        constexpr qsizetype objectSize = 1024 * 1024;
        QFile object(folder + QStringLiteral("/big.bin"));
        QVERIFY(object.open(QIODevice::WriteOnly));
        object.write(QByteArray(objectSize, 'x'));
        object.close();

        constexpr int requests = 64;
        QTcpSocket client;
        client.setReadBufferSize(16 * 1024); // this side does not read: TCP fills up
        QVERIFY(connectTo(client, fixture->server().port()));
        QByteArray pipeline;
        for (int i = 0; i < requests; ++i)
            pipeline += "GET /storage/v1/object/public/bulk/big.bin HTTP/1.1\r\nHost: x\r\n\r\n";
        client.write(pipeline);
        QVERIFY(client.waitForBytesWritten(3000));

        std::vector<devserver::ConnectionLoad> loads;
        // The comma expression takes a new snapshot on every poll, so after success the vector
        // still holds the one that satisfied the condition, and the bound below is checked against
        // that same moment.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (loads = loadsOf(fixture->server()), loads.size() == 1 && loads[0].readingPaused),
            "the server kept reading from a client that does not read", 10000);
        // The bound, plus the one reply that crossed it.
        QVERIFY2(loads[0].unsentBytes <= devserver::ConnectionLimits::outputBound + objectSize + 1024,
                 QByteArray::number(loads[0].unsentBytes).constData());

        // Once the client reads, the server resumes and every reply arrives.
        client.setReadBufferSize(0);
        // The expected size counts bodies only: 64 x 1048576 = 67108864 bytes. The heads come on
        // top, so the loop can end a little before the last reply is complete; the check after it
        // keeps reading until all 64 status lines are there. The bodies hold nothing but 'x', so
        // they cannot add to that count.
        QByteArray received;
        const qsizetype expected = qsizetype(requests) * objectSize;
        // Five seconds without new data also end the loop, so a server that fails to resume makes
        // the test fail instead of hanging it.
        while (received.size() < expected && client.waitForReadyRead(5000))
            received += client.readAll();
        QTRY_VERIFY_WITH_TIMEOUT(
            (received += client.readAll(), received.count("HTTP/1.1 200 OK") == requests), 5000);
    }

    void trickledHeadIsCutOffAtTheDeadline() {
        const auto fixture = serverWith([](DevServerConfig& c) { c.headDeadline = 1; });
        QTcpSocket client;
        QVERIFY(connectTo(client, fixture->server().port()));
        client.write("GET /auth/v1/health HTTP/1.1\r\n");
        // A header line every 200 ms, never the end of the head: only the deadline stops it.
        constexpr int lines = 40;
        // 40 lines at 200 ms make about 8 s of trickle. The count stays below 40 only if the
        // server closes the connection before the trickle is over.
        int sent = 0;
        QTimer trickle;
        trickle.setInterval(200);
        // Stops writing once the socket is no longer connected, so the count shows how many lines
        // went out before the cut.
        connect(&trickle, &QTimer::timeout, &client, [&] {
            if (client.state() != QAbstractSocket::ConnectedState || sent == lines) return;
            client.write("X-Line-" + QByteArray::number(++sent) + ": a\r\n");
        });
        trickle.start();
        // The 15 s wait is longer than the 8 s trickle, so a server that accepts every line is
        // caught too, here or by the count below.
        QTRY_VERIFY2_WITH_TIMEOUT(client.state() == QAbstractSocket::UnconnectedState,
                                  "a trickled head kept the connection open", 15000);
        trickle.stop();
        QVERIFY2(sent < lines, "the whole trickle was accepted");
        // Bytes received before the disconnect stay readable afterwards, so the reply can be
        // checked once the socket is already unconnected.
        QVERIFY(client.readAll().startsWith("HTTP/1.1 408"));
    }

    // In each row one cap is 3 and the other 100. With only a handful of connections open the
    // larger one cannot be reached, so a refusal comes from the cap the row names.
    void connectionCaps_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("perClient");
        QTest::newRow("in all") << 3 << 100;
        QTest::newRow("per client") << 100 << 3;
    }

    void connectionCaps() {
        QFETCH(int, total);
        QFETCH(int, perClient);
        const auto fixture = serverWith([&](DevServerConfig& c) {
            c.maxConnections = total;
            c.maxClientConnections = perClient;
        });
        const quint16 port = fixture->server().port();
        // No "Connection: close" here: the three connections must stay open after their replies,
        // because an ended one would give its place back.
        const QByteArray health =
            "GET /auth/v1/health HTTP/1.1\r\nHost: x\r\napikey: " + fixture->anonKey().toLatin1() +
            "\r\n\r\n";
        std::vector<std::unique_ptr<QTcpSocket>> open;
        for (int i = 0; i < 3; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QVERIFY(connectTo(*socket, port));
            socket->write(health);
            // Waiting for the reply proves that the server has accepted and counted this
            // connection before the next one is opened.
            QVERIFY(socket->waitForReadyRead(5000));
            QVERIFY(socket->readAll().startsWith("HTTP/1.1 200"));
            open.push_back(std::move(socket));
        }
        // The fourth connection while three are held: it must get a 503 that explains itself and
        // then be closed by the server, not left waiting.
        const RawReply refused = rawExchange(port, health);
        QVERIFY2(refused.bytes.startsWith("HTTP/1.1 503"), refused.bytes.left(60).constData());
        QVERIFY(refused.closedByServer);
        // The blank line that ends the head is the 4 bytes "\r\n\r\n"; the JSON body starts right
        // after them.
        QCOMPARE(QJsonDocument::fromJson(refused.bytes.mid(refused.bytes.indexOf("\r\n\r\n") + 4))
                     .object()
                     .value(QStringLiteral("message"))
                     .toString(),
                 QStringLiteral("Too many connections"));

        // A connection that ends frees its place.
        open.back()->disconnectFromHost();
        open.pop_back();
        // The server learns of the disconnect in its own time, so its count is polled until it
        // falls from 3 to 2. Asking again at once could still meet the full cap.
        QTRY_COMPARE_WITH_TIMEOUT(loadsOf(fixture->server()).size(), size_t(2), 5000);
        QVERIFY(rawExchange(port, "GET /auth/v1/health HTTP/1.1\r\nConnection: close\r\napikey: " +
                                      fixture->anonKey().toLatin1() + "\r\n\r\n")
                    .bytes.startsWith("HTTP/1.1 200"));
    }

    void signInLimit_data() {
        QTest::addColumn<bool>("sameAddress"); // the wrong tries name the account, or others
        QTest::newRow("per address") << true;
        QTest::newRow("per client") << false;
    }

    // Uses up one of the two limits with three wrong passwords, then shows that the right password
    // is refused as well until the window has passed. The limit not under test is set to 100, out
    // of reach.
    void signInLimit() {
        QFETCH(bool, sameAddress);
        const auto fixture = serverWith([&](DevServerConfig& c) {
            c.signInLimit = sameAddress ? 3 : 100;
            c.signInClientLimit = sameAddress ? 100 : 3;
            // Kept short so that the window can pass within the 10 s that the last check waits.
            c.signInWindow = 5;
        });
        const HttpProbe probe(fixture->baseUrl(), fixture->anonKey());
        const QString path = QStringLiteral("/auth/v1/token?grant_type=password");
        const std::map<QByteArray, QByteArray> versioned{{"X-Supabase-Api-Version", "2024-01-01"}};
        const auto tryPassword = [&](const QString& email, const QString& password) {
            return probe.post(path,
                              {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}, {},
                              versioned);
        };
        // Each of the three tries must still get the ordinary 400, which shows that the limit
        // allows exactly 3 and does not strike early. In the "per client" row every try names
        // another address, so only the client links them.
        for (int i = 0; i < 3; ++i) {
            const QString email =
                sameAddress ? fixture->demoEmail() : QStringLiteral("nobody%1@pelmora.test").arg(i);
            QCOMPARE(tryPassword(email, QStringLiteral("wrong-%1").arg(i)).status, 400);
        }
        // The fourth try has the right password and still gets 429: once the limit is reached, a
        // correct guess is not told apart from a wrong one.
        const ProbeReply limited = tryPassword(fixture->demoEmail(), fixture->demoPassword());
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.object(),
                 (QJsonObject{{QStringLiteral("code"), QStringLiteral("over_request_rate_limit")},
                              {QStringLiteral("message"), QStringLiteral("Request rate limit reached")}}));
        QCOMPARE(limited.header("x-sb-error-code"), QByteArray("over_request_rate_limit"));
        // Refused tries are not counted, so once the window has passed the right password works.
        QTRY_COMPARE_WITH_TIMEOUT(tryPassword(fixture->demoEmail(), fixture->demoPassword()).status, 200,
                                  10000);
    }

    // Five sign-ins in a row against limits of 2: if successes counted, the third would be refused
    // and its access token would be empty.
    void rightPasswordsDoNotUseUpTheLimit() {
        const auto fixture = serverWith([](DevServerConfig& c) {
            c.signInLimit = 2;
            c.signInClientLimit = 2;
        });
        const HttpProbe probe(fixture->baseUrl(), fixture->anonKey());
        for (int i = 0; i < 5; ++i)
            QVERIFY(!probe.signIn(fixture->demoEmail(), fixture->demoPassword())
                         .value(QStringLiteral("access_token"))
                         .toString()
                         .isEmpty());
    }

    // The last three columns are the expected numbers of 200, 400 and 429 replies and add up to
    // the 64 requests, as in 30 + 34 or 10 + 54. The limit not under test is 1000, more than the
    // burst can reach.
    void concurrentSignIns_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("addressLimit");
        QTest::addColumn<int>("clientLimit");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("limited");
        QTest::newRow("right, client limit") << true << 1000 << 30 << 64 << 0 << 0;
        QTest::newRow("right, address limit") << true << 10 << 1000 << 64 << 0 << 0;
        // Tries still being checked hold their place: no more wrong passwords are checked than allowed.
        QTest::newRow("wrong, client limit") << false << 1000 << 30 << 0 << 30 << 34;
        QTest::newRow("wrong, address limit") << false << 10 << 1000 << 0 << 10 << 54;
    }

    // 64 sign-ins at once from one address: only failed tries count against the limits.
    void concurrentSignIns() {
        QFETCH(bool, right);
        QFETCH(int, addressLimit);
        QFETCH(int, clientLimit);
        QFETCH(int, accepted);
        QFETCH(int, wrong);
        QFETCH(int, limited);
        const auto fixture = serverWith([&](DevServerConfig& c) {
            c.signInLimit = addressLimit;
            c.signInClientLimit = clientLimit;
        });
        const QString password = right ? fixture->demoPassword() : QStringLiteral("not-the-password");
        const std::vector<QByteArray> requests(
            64, signInRequest(fixture->anonKey(), fixture->demoEmail(), password));
        const std::vector<int> statuses = concurrentStatuses(fixture->server().port(), requests);
        // A failed connect yields an empty list, so the size is checked first; the counts below
        // would otherwise fail without showing why.
        QCOMPARE(statuses.size(), requests.size());
        // A reply that never came has status 0 and falls in none of the three counts, so it shows
        // up as a shortfall in one of them.
        const auto count = [&](int status) {
            return int(std::count(statuses.begin(), statuses.end(), status));
        };
        QCOMPARE(count(200), accepted);
        QCOMPARE(count(400), wrong);
        QCOMPARE(count(429), limited);
    }

    // Starts 20 sign-ins and then one plain read, and requires that the read does not finish last.
    // Were passwords checked on the event loop one after another, the read would have to wait
    // behind all of them.
    void readIsServedDuringASignInBurst() {
        const auto fixture = serverWith([](DevServerConfig& c) {
            c.signInLimit = 1000;
            c.signInClientLimit = 1000;
        });
        const quint16 port = fixture->server().port();
        const HttpProbe probe(fixture->baseUrl(), fixture->anonKey());
        // The token is fetched before the burst, so the read does not depend on any of the
        // sign-ins it competes with.
        const QString token = probe.signIn(fixture->demoEmail(), fixture->demoPassword())
                                  .value(QStringLiteral("access_token"))
                                  .toString();
        QVERIFY(!token.isEmpty());

        constexpr int signIns = 20;
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        std::vector<int> finished; // socket indexes in the order their replies ended
        // Indexes 0 to 19 are the sign-ins; index 20, the value of signIns, is the read.
        std::vector<QByteArray> replies(signIns + 1);
        for (int i = 0; i <= signIns; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QVERIFY(connectTo(*socket, port));
            QTcpSocket* raw = socket.get();
            connect(raw, &QTcpSocket::readyRead, raw, [&replies, raw, i] { replies[i] += raw->readAll(); });
            connect(raw, &QTcpSocket::disconnected, raw, [&finished, &replies, raw, i] {
                replies[i] += raw->readAll();
                finished.push_back(i);
            });
            sockets.push_back(std::move(socket));
        }
        // The sign-ins are written out before the read is sent, so the server has the burst ahead
        // of it.
        for (int i = 0; i < signIns; ++i) {
            sockets[i]->write(
                signInRequest(fixture->anonKey(), fixture->demoEmail(), fixture->demoPassword()));
            QVERIFY(sockets[i]->waitForBytesWritten(3000));
        }
        sockets[signIns]->write(
            "GET /rest/v1/profiles?select=threat_protection_enabled HTTP/1.1\r\nHost: x\r\n"
            "apikey: " +
            fixture->anonKey().toLatin1() + "\r\nAuthorization: Bearer " + token.toLatin1() +
            "\r\nConnection: close\r\n\r\n");
        // All 21 sockets must have closed before the order is judged; until then the last entry is
        // not final.
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() == size_t(signIns + 1), 30000);
        for (const QByteArray& reply : replies)
            QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.left(80).constData());
        // The order is compared, not the time taken, so the check does not depend on the speed of
        // the machine: it is enough that one sign-in ended after the read.
        QVERIFY2(finished.back() != signIns, "the read waited for every sign-in");
    }
};

// Provides an application object without a GUI, which is enough for the event loop that the
// sockets and timers need.
QTEST_GUILESS_MAIN(TestDevServerLimits)
#include "tst_devserver_limits.moc"
