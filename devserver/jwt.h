#pragma once
// HS256 JSON Web Tokens.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace devserver::jwt {

enum class Failure { Malformed, BadSignature, Expired };

struct Verified {
    std::optional<QJsonObject> claims;
    Failure failure = Failure::Malformed;
};

QString sign(const QJsonObject& claims, const QByteArray& secret);
// Checks the header (HS256), the signature and "exp" against the current time.
Verified verify(const QString& token, const QByteArray& secret);
QByteArray hmacSha256(const QByteArray& key, const QByteArray& data);
QByteArray sha256(const QByteArray& data);

} // namespace devserver::jwt
