#pragma once
// A plain HTTP GET with a total time limit, a cap on the body and no backend headers, for the
// malware database.
#include "platform/bounded_reply.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <stdexcept>

class QNetworkAccessManager;

namespace scan {

// No whole HTTP reply arrived: unreachable, refused, over the time limit, or a body past its cap
// ("reply too large").
class TransportException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlainReply {
    int status = 0;
    QByteArray body;
};

struct BodyCap {
    qint64 maxBytes = 0;
    // Optional: the cap the body's first headSize bytes declare (BoundedReply::HeadRule).
    qsizetype headSize = 0;
    BoundedReply::HeadRule headRule;
};

// Throws TransportException; any complete HTTP reply within the cap is a reply, whatever its status.
QCoro::Task<PlainReply> plainGet(QNetworkAccessManager& network, QUrl url, std::chrono::milliseconds limit,
                                 BodyCap cap);

} // namespace scan
