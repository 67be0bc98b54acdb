/*
 * Converts between QVariant values and CBOR bytes, and splits a byte stream into messages. toCbor
 * and fromCbor recurse through lists and maps; the method call and envelope functions wrap their
 * results in small maps with fixed keys. Input that does not fit is reported by
 * MessageCodecException, while a well-formed error envelope becomes a PlatformException.
 * FrameReader keeps state between calls: append() adds bytes and next() takes out one message at a
 * time.
 */
#include "platform/standard_codec.h"

#include "platform/message_codec_exception.h"
#include "platform/platform_exception.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QtEndian>

namespace StandardCodec {
namespace {

// Encoders and decoders share these keys, so both ends of a channel must agree on them.
const QString okKey = QStringLiteral("ok");
const QString errorKey = QStringLiteral("error");
const QString methodKey = QStringLiteral("method");
const QString argsKey = QStringLiteral("args");

QCborMap mapToCbor(const auto& map) {
    QCborMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), toCbor(it.value()));
    return out;
}

QCborValue parse(const QByteArray& message) {
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(message, &error);
    if (error.error != QCborError::NoError)
        throw MessageCodecException(QStringLiteral("malformed message: %1").arg(error.errorString()));
    return value;
}

// Null and a missing value both mean no message; any other non-text item is rejected.
std::optional<QString> optionalText(const QCborValue& value) {
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    if (!value.isString()) throw MessageCodecException(QStringLiteral("error message is not text"));
    return value.toString();
}

} // namespace

// Goes by type, not by QVariant::isNull(): a null QString is still text and is carried as an empty
// string.
bool isNull(const QVariant& value) {
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

QCborValue toCbor(const QVariant& value) {
    if (isNull(value)) return QCborValue(QCborValue::Null);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QCborValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // CBOR integers are held here as qint64. 9223372036854775807 passes, while one more would
        // turn negative in toLongLong() and is refused instead.
        bool fits = value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        if (!fits) throw MessageCodecException(QStringLiteral("integer out of range"));
        return QCborValue(value.toLongLong());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    // Comes back from fromCbor as a QVariantList, since the array does not record that its items
    // were all strings.
    case QMetaType::QStringList: {
        QCborArray out;
        for (const QString& item : value.toStringList())
            out.append(item);
        return out;
    }
    case QMetaType::QVariantList: {
        QCborArray out;
        for (const QVariant& item : value.toList())
            out.append(toCbor(item));
        return out;
    }
    case QMetaType::QVariantMap:
        return mapToCbor(value.toMap());
    case QMetaType::QVariantHash:
        return mapToCbor(value.toHash());
    default:
        throw MessageCodecException(QStringLiteral("unsupported value of type %1").arg(value.typeName()));
    }
}

QVariant fromCbor(const QCborValue& value) {
    switch (value.type()) {
    case QCborValue::Null:
    // QCborMap::value() gives Undefined for a missing key, so a call without "args" decodes to
    // null arguments.
    case QCborValue::Undefined:
        return {};
    case QCborValue::False:
    case QCborValue::True:
        return value.toBool();
    case QCborValue::Integer:
        // Integers come back as qint64 whatever type was sent, so an int 5 returns as a qint64 5.
        return QVariant::fromValue<qint64>(value.toInteger());
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::String:
        return value.toString();
    case QCborValue::ByteArray:
        return value.toByteArray();
    case QCborValue::Array: {
        QVariantList out;
        const QCborArray array = value.toArray();
        out.reserve(array.size());
        for (const QCborValue& item : array)
            out.append(fromCbor(item));
        return out;
    }
    case QCborValue::Map: {
        QVariantMap out;
        const QCborMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.key().isString()) throw MessageCodecException(QStringLiteral("map key is not text"));
            // If a key occurs twice, the later entry replaces the earlier one.
            out.insert(it.key().toString(), fromCbor(it.value()));
        }
        return out;
    }
    default:
        throw MessageCodecException(QStringLiteral("unsupported CBOR item"));
    }
}

QByteArray encodeValue(const QVariant& value) {
    return toCbor(value).toCbor();
}

QVariant decodeValue(const QByteArray& message) {
    return fromCbor(parse(message));
}

QByteArray encodeMethodCall(const MethodCall& call) {
    QCborMap map;
    map.insert(methodKey, call.method);
    map.insert(argsKey, toCbor(call.arguments));
    return QCborValue(map).toCbor();
}

MethodCall decodeMethodCall(const QByteArray& message) {
    const QCborValue value = parse(message);
    // toMap() gives an empty map for anything that is not a map, so this lookup is harmless before
    // the check below.
    const QCborValue method = value.toMap().value(methodKey);
    if (!value.isMap() || !method.isString())
        throw MessageCodecException(QStringLiteral("not a method call"));
    return MethodCall{method.toString(), fromCbor(value.toMap().value(argsKey))};
}

QByteArray encodeSuccessEnvelope(const QVariant& result) {
    QCborMap map;
    // A null result still yields {ok: null}, which is not empty and so cannot be mistaken for "not
    // implemented".
    map.insert(okKey, toCbor(result));
    return QCborValue(map).toCbor();
}

QByteArray encodeErrorEnvelope(const QString& code, const std::optional<QString>& message,
                               const QVariant& details) {
    // The array has three elements even without message or details, because decodeEnvelope accepts
    // no other size.
    QCborArray error{code, message ? QCborValue(*message) : QCborValue(QCborValue::Null), toCbor(details)};
    QCborMap map;
    map.insert(errorKey, error);
    return QCborValue(map).toCbor();
}

QVariant decodeEnvelope(const QByteArray& envelope) {
    const QCborValue value = parse(envelope);
    const QCborMap map = value.toMap();
    // Tests for the key instead of its value, because a successful answer may be null.
    if (value.isMap() && map.size() == 1 && map.contains(okKey)) return fromCbor(map.value(okKey));
    if (value.isMap() && map.size() == 1 && map.value(errorKey).isArray()) {
        const QCborArray error = map.value(errorKey).toArray();
        if (error.size() == 3 && error.at(0).isString())
            throw PlatformException(error.at(0).toString(), optionalText(error.at(1)), fromCbor(error.at(2)));
    }
    throw MessageCodecException(QStringLiteral("not an answer envelope"));
}

// A 300-byte message becomes 304 bytes, starting with 00 00 01 2C. The size check also ensures
// that the length fits the four bytes.
QByteArray frame(const QByteArray& message) {
    if (message.size() > maxFrameSize) throw MessageCodecException(QStringLiteral("message too large"));
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(message.size()), out.data());
    out.append(message);
    return out;
}

void FrameReader::append(const QByteArray& bytes) {
    if (m_failed) return;
    // When everything has been handed out, the buffer restarts at zero instead of growing behind
    // the offset.
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
    m_buffer.append(bytes);
}

// One append() may complete several messages, so call this until it returns nothing.
std::optional<QByteArray> FrameReader::next() {
    if (m_failed || buffered() < 4) return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_offset);
    // Checked before the body arrives, so an oversized length fails at once instead of collecting
    // bytes. A length equal to the limit is accepted.
    if (length > quint32(maxFrameSize)) {
        m_failed = true;
        m_buffer.clear();
        m_offset = 0;
        throw MessageCodecException(QStringLiteral("frame length %1 exceeds the limit").arg(length));
    }
    // The offset has not moved, so the length is read again next time. With length 5, seven
    // buffered bytes wait and nine give the message.
    if (buffered() < 4 + qsizetype(length)) return std::nullopt;
    QByteArray message = m_buffer.mid(m_offset + 4, length);
    m_offset += 4 + length;
    // Consumed bytes are cut off only once they exceed 64 KiB and half the buffer, which avoids
    // shifting the rest after each message. An offset of 70000 is cut from a 100000-byte buffer
    // but kept in a 200000-byte one.
    if (m_offset > 64 * 1024 && m_offset * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    return message;
}

} // namespace StandardCodec
