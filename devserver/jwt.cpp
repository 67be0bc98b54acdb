/*
 * Signs and checks compact tokens of the form header.claims.signature. Both directions run
 * HMAC-SHA256 over the encoded text of the first two parts, so verify() never has to rebuild the
 * JSON in the order the signer wrote it. The claims are decoded early but handed out only after
 * the signature and the expiry time have passed.
 */
#include "jwt.h"

#include <QDateTime>
#include <QJsonDocument>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace devserver::jwt {

namespace {

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(base64url);
}

std::optional<QJsonObject> decodePart(const QByteArray& part) {
    const auto decoded =
        QByteArray::fromBase64Encoding(part, base64url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

} // namespace

// Returns the 32 raw bytes, not hex or base64; callers encode them as they need.
QByteArray hmacSha256(const QByteArray& key, const QByteArray& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), out, &length);
    return QByteArray(reinterpret_cast<const char*>(out), int(length));
}

QByteArray sha256(const QByteArray& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.constData(), size_t(data.size()), out, &length, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(out), int(length));
}

QString sign(const QJsonObject& claims, const QByteArray& secret) {
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QByteArray input = encodePart(header) + '.' + encodePart(claims);
    return QString::fromLatin1(input + '.' + hmacSha256(secret, input).toBase64(base64url));
}

Verified verify(const QString& token, const QByteArray& secret) {
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    // An empty result carries the default failure, Malformed. Overlong tokens stop here, before
    // any decoding or hashing.
    if (parts.size() != 3 || token.size() > 8192) return {};
    const auto header = decodePart(parts[0]);
    const auto claims = decodePart(parts[1]);
    if (!header || !claims || header->value(QStringLiteral("alg")).toString() != QLatin1String("HS256"))
        return {};
    const QByteArray expected = hmacSha256(secret, parts[0] + '.' + parts[1]).toBase64(base64url);
    // The encoded texts are compared, 43 characters for 32 bytes. CRYPTO_memcmp needs equal
    // lengths, and its running time does not tell where the first difference is.
    if (expected.size() != parts[2].size() ||
        CRYPTO_memcmp(expected.constData(), parts[2].constData(), size_t(expected.size())) != 0)
        return {std::nullopt, Failure::BadSignature};
    const QJsonValue exp = claims->value(QStringLiteral("exp"));
    // A token without a numeric "exp" counts as malformed even when its signature is right. One
    // whose "exp" equals the current second has already expired.
    if (!exp.isDouble()) return {};
    if (qint64(exp.toDouble()) <= QDateTime::currentSecsSinceEpoch()) return {std::nullopt, Failure::Expired};
    // The failure value means nothing when claims are set, so test claims first.
    return {claims, Failure::Malformed};
}

} // namespace devserver::jwt
