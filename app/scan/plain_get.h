#pragma once
// A plain HTTP GET with a total time limit and no backend headers, for the malware database.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <stdexcept>

class QNetworkAccessManager;

namespace scan {

// No HTTP reply arrived: unreachable, refused, or over the time limit.
class TransportException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlainReply {
    int status = 0;
    QByteArray body;
};

// Throws TransportException; any complete HTTP reply is a reply, whatever its status.
QCoro::Task<PlainReply> plainGet(QNetworkAccessManager& network, QUrl url, std::chrono::milliseconds limit);

} // namespace scan
