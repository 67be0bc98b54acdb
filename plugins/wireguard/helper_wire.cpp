/*
 * Builds the frames of the helper's protocol: each function puts its fields in a map, encodes that
 * as one codec value and frames it, with the call or envelope nested as bytes already encoded.
 */
#include "helper_wire.h"

#include "platform/standard_codec.h"

namespace HelperWire {

QByteArray request(qint64 id, const QByteArray& encodedCall) {
    return StandardCodec::frame(StandardCodec::encodeValue(
        QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("call"), encodedCall}}));
}

QByteArray reply(qint64 id, const QByteArray& envelope) {
    return StandardCodec::frame(StandardCodec::encodeValue(
        QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("reply"), envelope}}));
}

QByteArray stageEvent(const QString& code) {
    return StandardCodec::frame(StandardCodec::encodeValue(QVariantMap{{QStringLiteral("stage"), code}}));
}

} // namespace HelperWire
