#pragma once

#include "backend_http.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>

// Public objects of the object storage; no auth needed, plain GET with a time limit.
class StorageClient {
public:
    explicit StorageClient(BackendHttp& http)
        : m_http(http) {}
    // path below /storage/v1/object/public/ ("malware-db/latest.json?_=123").
    // Throws StorageException for anything but 200, a transport failure or running over time.
    QCoro::Task<QByteArray> getPublicObject(QString path, std::chrono::milliseconds timeout);

private:
    BackendHttp& m_http;
};
