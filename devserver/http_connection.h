#pragma once
// One client connection: requests in order, keep-alive, and an idle time limit.
#include "http_message.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace devserver {

class Router;

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, Router& router, QObject* parent = nullptr);

private:
    void readAvailable();
    void send(const QByteArray& bytes);

    QTcpSocket* m_socket;
    Router& m_router;
    QByteArray m_buffer;
    HttpRequestParser m_parser;
    QTimer m_idle;
    bool m_closing = false;
};

} // namespace devserver
