/*
 * Builds the fixed text forms of the channel exceptions and renders channel values for them.
 */
#include "platform/platform_exception.h"

#include "platform/message_codec_exception.h"
#include "platform/missing_plugin_exception.h"
#include "platform/standard_codec.h"

// The base is initialised before the members, so message and details are still intact when the
// text is built and are moved only afterwards. Code "busy" alone gives "PlatformException(busy,
// null, null)".
PlatformException::PlatformException(QString code, std::optional<QString> message, QVariant details)
    : PelmoraFailure(code, std::nullopt,
                     QStringLiteral("PlatformException(%1, %2, %3)")
                         .arg(code, message.value_or(QStringLiteral("null")), channelValueText(details)))
    , m_message(std::move(message))
    , m_details(std::move(details)) {}

MissingPluginException::MissingPluginException(const QString& message)
    : PelmoraFailure(message, std::nullopt, QStringLiteral("MissingPluginException(%1)").arg(message)) {}

MessageCodecException::MessageCodecException(const QString& message)
    : PelmoraFailure(message, std::nullopt, QStringLiteral("MessageCodecException(%1)").arg(message)) {}

QString channelValueText(const QVariant& value) {
    if (StandardCodec::isNull(value)) return QStringLiteral("null");
    if (value.typeId() == QMetaType::QString) return value.toString();
    try {
        return StandardCodec::toCbor(value).toDiagnosticNotation();
    } catch (const MessageCodecException&) {
        // A value the codec cannot carry must not throw here, because this runs while another
        // exception is being built.
        return value.toString();
    }
}
