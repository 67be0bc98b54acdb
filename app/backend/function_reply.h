#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QVariant>

// A 2xx reply of a server function: its status and body decoded by media type
// (QJsonValue for JSON — an empty JSON body is the empty text —, QByteArray for octet-stream, QString else).
struct FunctionResponse {
    int status = 0;
    QVariant data;

    bool isObject() const;
    QJsonObject object() const;
};

// A function reply's body as FunctionResponse::data holds it; mediaType is lower-case, without parameters.
QVariant decodeFunctionBody(const QByteArray& mediaType, const QByteArray& body);
