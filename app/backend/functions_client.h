#pragma once

#include "backend_http.h"
#include "function_reply.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// Calls server functions: POST /functions/v1/<name> with a JSON body.
class FunctionsClient {
public:
    explicit FunctionsClient(BackendHttp& http)
        : m_http(http) {}
    // Throws FunctionException for a status outside 200-299 and (status 0) for a transport failure.
    QCoro::Task<FunctionResponse> invoke(QString name, QJsonObject body);

    static QVariant decodeBody(const QByteArray& mediaType, const QByteArray& body);

private:
    BackendHttp& m_http;
};
