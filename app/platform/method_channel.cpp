/*
 * Turns method calls into messenger traffic and answers back into values. invokeMethod encodes the
 * call, sends it and waits on a OneShot for the reply bytes, which it decodes into a value or an
 * exception. On the other side, setMethodCallHandler wraps a handler so that it gets a decoded
 * call and a MethodResult that encodes its answer. Empty reply bytes mean "not implemented" on
 * both sides.
 */
#include "platform/method_channel.h"

#include "platform/missing_plugin_exception.h"
#include "platform/one_shot.h"
#include "platform/platform_exception.h"

struct MethodResult::State {
    Messenger::Reply reply;
    bool answered = false;

    // Runs when the last copy of the MethodResult goes away, which is the moment no one is left to
    // answer.
    ~State() {
        if (!answered && reply)
            reply(StandardCodec::encodeErrorEnvelope(
                QStringLiteral("no_answer"), QStringLiteral("the call was dropped without an answer")));
    }
};

MethodResult::MethodResult(Messenger::Reply reply)
    : m_state(std::make_shared<State>()) {
    m_state->reply = std::move(reply);
}

void MethodResult::answer(const QByteArray& reply) const {
    if (m_state->answered) return;
    // Set before the reply runs, so a second answer made from inside the reply callback is ignored
    // as well.
    m_state->answered = true;
    if (m_state->reply) m_state->reply(reply);
}

void MethodResult::success(const QVariant& result) const {
    answer(StandardCodec::encodeSuccessEnvelope(result));
}

void MethodResult::error(const QString& code, const std::optional<QString>& message,
                         const QVariant& details) const {
    answer(StandardCodec::encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() const {
    answer({});
}

bool MethodResult::answered() const {
    return m_state->answered;
}

MethodChannel::MethodChannel(QString name, Messenger* messenger)
    : m_name(std::move(name))
    , m_messenger(messenger) {}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const {
    // The channel may be gone once this resumes: keep what is needed in the frame.
    const QString channel = m_name;
    // A tracking pointer, so a messenger that has been destroyed reads as null and the call ends
    // as not implemented.
    const QPointer<Messenger> messenger = m_messenger;
    const QByteArray message = StandardCodec::encodeMethodCall(MethodCall{method, std::move(arguments)});
    const auto pending = OneShot<QByteArray>::create();
    if (messenger)
        messenger->send(channel, message, pending->deliverer());
    else
        pending->deliver({});
    // If the handler answered during send(), the value is already there and the coroutine
    // continues without suspending.
    const QByteArray reply = co_await *pending;
    if (reply.isEmpty())
        throw MissingPluginException(
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    co_return StandardCodec::decodeEnvelope(reply);
}

void MethodChannel::setMethodCallHandler(Handler handler) const {
    if (!m_messenger) return;
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler)](const QByteArray& message, Messenger::Reply reply) {
            // Created outside the try block so that both catch branches can answer through it. If
            // the handler answered before it threw, that first answer stands.
            const MethodResult result(std::move(reply));
            try {
                handler(StandardCodec::decodeMethodCall(message), result);
            } catch (const PlatformException& failure) {
                result.error(failure.code(), failure.message(), failure.details());
            } catch (const std::exception& failure) {
                // A message that decodeMethodCall rejects also ends here, so the caller gets an
                // error answer.
                result.error(QStringLiteral("error"), QString::fromUtf8(failure.what()));
            }
        });
}
