/*
 * Uses a local socket to decide whether a launch becomes the running instance or passes its link
 * to the one already there. claim tries handOver first and listens only when nobody answers; from
 * then on acceptConnection reads a line from each later launch, acknowledges it and emits
 * linkReceived. Both directions end a message with a newline.
 */
#include "single_instance.h"

#include "platform/app_dirs.h"
#include "platform/log.h"

#include <QLocalSocket>
#include <QPointer>

#include <stdexcept>

namespace {
constexpr int handOverTimeoutMs = 3000;
// A launch carries a link or a shared item; a pasted message may be long.
constexpr qsizetype maxLinkBytes = 1 << 20;
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName)) {
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

QString SingleInstance::defaultServerName() {
    return AppDirs::runtimeDir() + QLatin1Char('/') + QLatin1String(socketFileName);
}

bool SingleInstance::claim(const QString& link) {
    // Must come before removeServer, which would otherwise take the socket file from a live
    // instance.
    if (handOver(link)) return false;
    // Nobody answered: a socket file left by a crashed instance is stale.
    QLocalServer::removeServer(m_serverName);
    // Takes effect only when set before listen.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_serverName)) {
        // Another launch won the race between our probe and our listen.
        if (handOver(link)) return false;
        qCWarning(lcShell) << "cannot listen for later launches:" << m_server.errorString();
    }
    return true;
}

bool SingleInstance::handOver(const QString& link) {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(handOverTimeoutMs)) return false;
    socket.write(link.toUtf8() + '\n');
    socket.waitForBytesWritten(handOverTimeoutMs);
    QByteArray answer;
    // The answer may come in pieces, and each wait gets the full three seconds anew.
    while (!answer.contains('\n') && socket.waitForReadyRead(handOverTimeoutMs))
        answer += socket.readAll();
    if (answer != acknowledgement)
        throw std::runtime_error("Pelmora VPN is already running but does not respond.");
    return true;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Over 1 << 20 = 1048576 buffered bytes the connection is dropped unacknowledged, and
            // handOver on the other side throws.
            if (socket->bytesAvailable() > maxLinkBytes) {
                socket->abort();
                return;
            }
            // An unfinished line stays buffered until more bytes arrive.
            if (!socket->canReadLine()) return;
            const QString link = QString::fromUtf8(socket->readLine()).trimmed();
            // Answered before the signal, so the later launch does not wait for the slots.
            socket->write(acknowledgement);
            socket->flush();
            socket->disconnectFromServer();
            emit linkReceived(link);
        });
    }
}
