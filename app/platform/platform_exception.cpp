#include "platform/platform_exception.h"

#include "platform/standard_codec.h"

PlatformException::PlatformException(QString code, std::optional<QString> message, QVariant details)
    : m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details)) {
    m_text = QStringLiteral("PlatformException(%1, %2, %3)")
                 .arg(m_code, m_message.value_or(QStringLiteral("null")), channelValueText(m_details))
                 .toStdString();
}

MissingPluginException::MissingPluginException(const QString& message)
    : m_message(message)
    , m_text(QStringLiteral("MissingPluginException(%1)").arg(message).toStdString()) {}

MessageCodecException::MessageCodecException(const QString& message)
    : m_text(QStringLiteral("MessageCodecException(%1)").arg(message).toStdString()) {}

QString channelValueText(const QVariant& value) {
    if (StandardCodec::isNull(value)) return QStringLiteral("null");
    if (value.typeId() == QMetaType::QString) return value.toString();
    try {
        return StandardCodec::toCbor(value).toDiagnosticNotation();
    } catch (const MessageCodecException&) {
        return value.toString();
    }
}
