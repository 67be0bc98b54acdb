// How long a read waits while password sign-ins are being checked, against the same read on an
// idle server. Each round opens 20 sign-ins, then sends the read; both run on loopback against an
// in-process devserver on its own thread.
#include "dev_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Measures how long one HTTP read takes alone and behind a burst of password sign-ins, and prints
// the medians. main starts the server on its own thread, signs in once for a token, then
// alternates a lone read with a burst, both through timedExchange. The server is started and
// deleted on its own thread by blocking calls: port() is read only after the first has returned,
// and the thread is stopped only after the second.
constexpr int signIns = 20;

QByteArray signInRequest(const QString& key, const QString& email, const QString& password) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
            .toJson(QJsonDocument::Compact);
    // "Connection: close" makes the end of a reply visible as a disconnect, which timedExchange
    // relies on for its times. Content-Length counts the encoded bytes of the body, not its
    // characters.
    return "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: x\r\napikey: " + key.toLatin1() +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Sends each request on its own connection (the first ones first, the last one when the others
// are on their way) and returns when each reply ended, in ms from the last request's sending.
std::vector<double> timedExchange(quint16 port, const std::vector<QByteArray>& requests) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<double> done(requests.size(), -1);
    QElapsedTimer clock;
    // Connections still open; the one that brings this to 0 ends the loop.
    int open = int(requests.size());
    QEventLoop loop;
    for (size_t i = 0; i < requests.size(); ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        // All connections are made before anything is sent, so connecting is not part of the
        // times.
        if (!socket->waitForConnected(3000)) qFatal("cannot connect");
        QTcpSocket* raw = socket.get();
        QObject::connect(raw, &QTcpSocket::readyRead, raw, [raw] { raw->readAll(); });
        // i is captured by value because each socket needs its own index. The rest is by
        // reference, which holds as the loop runs inside this function.
        QObject::connect(raw, &QTcpSocket::disconnected, raw, [&, i] {
            done[i] = double(clock.nsecsElapsed()) / 1e6;
            if (--open == 0) loop.quit();
        });
        sockets.push_back(std::move(socket));
    }
    // Written as i + 1 < size to leave the last request out. With a single request the body does
    // not run, so the same function serves the idle read. waitForBytesWritten pushes the bytes out
    // although no event loop is running yet.
    for (size_t i = 0; i + 1 < requests.size(); ++i) {
        sockets[i]->write(requests[i]);
        sockets[i]->waitForBytesWritten(3000);
    }
    clock.start();
    sockets.back()->write(requests.back());
    // The loop is the timer's context, so the timer of a finished exchange goes with it and cannot
    // abort a later round.
    QTimer::singleShot(30000, &loop, [] { qFatal("no reply within 30 s"); });
    loop.exec();
    return done;
}

// An even count takes the upper of the two middle values: 30 rounds use index 15, the 16th
// smallest. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 30;
    QTemporaryDir dir;
    devserver::DevServerConfig config;
    // Port 0 asks the system for a free port; the actual one is read back after the start.
    config.port = 0;
    config.dataDir = dir.path() + QStringLiteral("/devserver");
    // Far above what a run sends: the default 30 rounds of 20, plus one for the token, make 601
    // sign-ins.
    config.signInLimit = 1'000'000;
    config.signInClientLimit = 1'000'000;
    QThread thread;
    // Made without a parent, since Qt does not move an object that has one to another thread.
    auto* server = new devserver::DevServer(config);
    server->moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        server, [server] { server->start(); }, Qt::BlockingQueuedConnection);
    const quint16 port = server->port();
    const QString key = server->anonKey();
    const QByteArray signIn = signInRequest(key, server->demoEmail(), server->demoPassword());

    // A session for the read.
    QTcpSocket first;
    first.connectToHost(QStringLiteral("127.0.0.1"), port);
    first.waitForConnected(3000);
    first.write(signIn);
    QByteArray reply;
    // Ends when the server closes the connection or stays silent for 5 s. The body then starts 4
    // bytes after the position of the blank line.
    while (first.waitForReadyRead(5000))
        reply += first.readAll();
    const QString token = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4))
                              .object()
                              .value(QStringLiteral("access_token"))
                              .toString();
    const QByteArray read =
        "GET /rest/v1/profiles?select=threat_protection_enabled HTTP/1.1\r\nHost: x\r\napikey: " +
        key.toLatin1() + "\r\nAuthorization: Bearer " + token.toLatin1() + "\r\nConnection: close\r\n\r\n";

    std::vector<double> idleRead, burstRead, lastSignIn;
    int readBeforeLast = 0;
    for (int round = 0; round < rounds; ++round) {
        idleRead.push_back(timedExchange(port, {read}).front());
        std::vector<QByteArray> burst(signIns, signIn);
        burst.push_back(read);
        const std::vector<double> done = timedExchange(port, burst);
        burstRead.push_back(done.back());
        // The read is the last entry, so end() - 1 keeps it out of the maximum.
        const double last = *std::max_element(done.begin(), done.end() - 1);
        lastSignIn.push_back(last);
        // Adds 1 or 0: a read done at 4 ms while the last sign-in ends at 90 ms counts as 1.
        readBeforeLast += done.back() < last;
    }

    QTextStream out(stdout);
    out << "rounds: " << rounds << ", sign-ins per burst: " << signIns << '\n';
    out << QStringLiteral("read on an idle server (baseline): %1 ms median\n")
               .arg(median(idleRead), 0, 'f', 3);
    out << QStringLiteral("read during a sign-in burst:       %1 ms median\n")
               .arg(median(burstRead), 0, 'f', 3);
    out << QStringLiteral("last sign-in of the burst:         %1 ms median (from the read's sending)\n")
               .arg(median(lastSignIn), 0, 'f', 3);
    out << "read finished before the last sign-in in " << readBeforeLast << " of " << rounds << " rounds\n";
    out.flush();

    // Deleted on the thread it lives on, while that thread's event loop still runs. After quit()
    // nobody would take up the blocking call and main would hang.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    return 0;
}
