#pragma once

#include "platform/message_codec_exception.h"
#include "platform/platform_exception.h"

#include <QByteArray>
#include <QCborValue>
#include <QString>
#include <QVariant>

#include <optional>

// A method call as it crosses a channel.
struct MethodCall {
    QString method;
    QVariant arguments;
};

// The channel codec: values are carried as CBOR. A call is {method, args}; an answer is
// {ok: value} or {error: [code, message, details]}; an empty answer means "not implemented".
//
// Values: null (an invalid QVariant or nullptr), bool, integer (64-bit), double, string,
// bytes (QByteArray), list (QVariantList / QStringList) and map with text keys (QVariantMap /
// QVariantHash), nested to any depth. A decoded map is a QVariantMap, a list a QVariantList.
namespace StandardCodec {

bool isNull(const QVariant& value);

// Throw MessageCodecException for a value outside the kinds above.
QCborValue toCbor(const QVariant& value);
QVariant fromCbor(const QCborValue& value);

QByteArray encodeValue(const QVariant& value);
QVariant decodeValue(const QByteArray& message);

QByteArray encodeMethodCall(const MethodCall& call);
MethodCall decodeMethodCall(const QByteArray& message);

QByteArray encodeSuccessEnvelope(const QVariant& result);
QByteArray encodeErrorEnvelope(const QString& code, const std::optional<QString>& message = std::nullopt,
                               const QVariant& details = {});
// The value of an {ok} answer; throws PlatformException for an {error} answer and
// MessageCodecException for anything else. (An empty answer is the caller's to read as
// "not implemented" before calling this.)
QVariant decodeEnvelope(const QByteArray& envelope);

// Framing for a byte stream (a helper process's standard input and output): each message is a
// 4-byte big-endian length followed by that many bytes.
inline constexpr qsizetype maxFrameSize = 16 * 1024 * 1024;
QByteArray frame(const QByteArray& message);

// Collects bytes as they arrive and hands out whole messages. A length above maxFrameSize
// throws MessageCodecException and leaves the reader failed (the stream cannot be resynchronised).
class FrameReader {
public:
    void append(const QByteArray& bytes);
    std::optional<QByteArray> next();
    bool failed() const { return m_failed; }
    qsizetype buffered() const { return m_buffer.size() - m_offset; }

private:
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    bool m_failed = false;
};

} // namespace StandardCodec
