/*
 * Carries a stream of events over one named Messenger channel. EventStream installs its handler
 * and sends "listen"; the handler set by setStreamHandler answers by creating an active flag and
 * passing an EventSink to onListen. The sink wraps events in envelopes, which EventStream decodes
 * into signals, and an empty message marks the end. The flag is shared by the native handler and
 * the copies of the sink, so a cancel silences them all at once.
 */
#include "platform/event_channel.h"

#include "platform/message_codec_exception.h"
#include "platform/method_channel.h"
#include "platform/platform_exception.h"

namespace {
const QString listenMethod = QStringLiteral("listen");
const QString cancelMethod = QStringLiteral("cancel");
} // namespace

EventSink::EventSink(QPointer<Messenger> messenger, QString channel, std::shared_ptr<bool> active)
    : m_messenger(std::move(messenger))
    , m_channel(std::move(channel))
    , m_active(std::move(active)) {}

void EventSink::send(const QByteArray& message) const {
    // Once the flag is off or the messenger is gone, the event is dropped without an error.
    if (*m_active && m_messenger) m_messenger->sendToApp(m_channel, message);
}

void EventSink::success(const QVariant& event) const {
    send(StandardCodec::encodeSuccessEnvelope(event));
}

void EventSink::error(const QString& code, const std::optional<QString>& message,
                      const QVariant& details) const {
    send(StandardCodec::encodeErrorEnvelope(code, message, details));
}

void EventSink::endOfStream() const {
    // The end marker must go out before the flag is cleared, because send drops messages after
    // that.
    send({});
    *m_active = false;
}

EventStream::EventStream(QPointer<Messenger> messenger, QString channel, QVariant arguments, QObject* parent)
    : QObject(parent)
    , m_messenger(std::move(messenger))
    , m_channel(std::move(channel))
    , m_arguments(std::move(arguments)) {
    // If the stream is deleted before this queued call runs, Qt discards the call, and the
    // destructor finds nothing to cancel.
    QMetaObject::invokeMethod(this, &EventStream::startListening, Qt::QueuedConnection);
}

EventStream::~EventStream() {
    if (!m_listening || !m_messenger) return;
    // The installed handler holds a copy of the token: only the stream whose handler is still
    // installed hands the channel back and cancels.
    if (m_token.use_count() > 1) {
        // When a newer stream has replaced the handler, the older one's count is down to 1 and
        // this block is skipped; its "cancel" would otherwise end the newer subscription, since
        // the native side keeps one per channel.
        m_messenger->setAppMessageHandler(m_channel, {});
        m_messenger->send(m_channel, StandardCodec::encodeMethodCall({cancelMethod, m_arguments}));
    }
}

void EventStream::startListening() {
    if (!m_messenger) {
        emit error(QStringLiteral("no_handler"), QStringLiteral("the messenger is gone"), {});
        return;
    }
    QPointer self = this;
    // Installed before "listen" is sent, so events that onListen sends straight away already find
    // a receiver.
    m_messenger->setAppMessageHandler(
        m_channel, [self, token = m_token](const QByteArray& message, const Messenger::Reply& reply) {
            // The token is captured just to be counted; without the capture the destructor would
            // never send "cancel".
            Q_UNUSED(token)
            reply({});
            if (self) self->receive(message);
        });
    m_listening = true;
    m_messenger->send(
        m_channel, StandardCodec::encodeMethodCall({listenMethod, m_arguments}),
        [self](const QByteArray& reply) {
            // The reply can arrive after the stream has been deleted.
            if (!self) return;
            if (reply.isEmpty()) {
                emit self->error(QStringLiteral("no_handler"),
                                 QStringLiteral("No implementation found for stream %1").arg(self->m_channel),
                                 {});
                return;
            }
            try {
                // Decoded for its exceptions alone: an error envelope becomes an error signal, and
                // a success value is ignored.
                StandardCodec::decodeEnvelope(reply);
            } catch (const PlatformException& failure) {
                emit self->error(failure.code(), failure.message().value_or(QString()), failure.details());
            } catch (const MessageCodecException& failure) {
                emit self->error(QStringLiteral("error"), QString::fromUtf8(failure.what()), {});
            }
        });
}

void EventStream::receive(const QByteArray& message) {
    // The counterpart of EventSink::endOfStream.
    if (message.isEmpty()) {
        emit done();
        return;
    }
    try {
        emit event(StandardCodec::decodeEnvelope(message));
    } catch (const PlatformException& failure) {
        emit error(failure.code(), failure.message().value_or(QString()), failure.details());
    } catch (const MessageCodecException& failure) {
        emit error(QStringLiteral("error"), QString::fromUtf8(failure.what()), {});
    }
}

EventChannel::EventChannel(QString name, Messenger* messenger)
    : m_name(std::move(name))
    , m_messenger(messenger) {}

void EventChannel::setStreamHandler(StreamHandler handler) const {
    if (!m_messenger) return;
    // A handler without onListen removes the one installed on the channel.
    if (!handler.onListen) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    // The outer pointer is one slot shared by all copies of the handler; the inner one is the flag
    // of a single subscription. A new "listen" puts a fresh flag in the slot, so sinks of the
    // earlier subscription stay off instead of coming back to life.
    auto active = std::make_shared<std::shared_ptr<bool>>();
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler), active, messenger = m_messenger,
                 name = m_name](const QByteArray& message, Messenger::Reply reply) {
            const MethodResult result(std::move(reply));
            try {
                const MethodCall call = StandardCodec::decodeMethodCall(message);
                if (call.method == listenMethod) {
                    if (*active && **active) {
                        **active = false;
                        // The flag is already false here, so an event sent from within onCancel
                        // goes nowhere.
                        if (handler.onCancel) handler.onCancel(QVariant());
                    }
                    *active = std::make_shared<bool>(true);
                    // Runs before the success reply, so an exception from onListen reaches the app
                    // as the error reply to its "listen".
                    handler.onListen(call.arguments, EventSink(messenger, name, *active));
                    result.success();
                } else if (call.method == cancelMethod) {
                    // Remembered before the flag is cleared, so onCancel runs once per
                    // subscription. A repeated "cancel", or one after endOfStream, still gets a
                    // success reply.
                    const bool wasActive = *active && **active;
                    if (*active) **active = false;
                    if (wasActive && handler.onCancel) handler.onCancel(call.arguments);
                    result.success();
                } else {
                    result.notImplemented();
                }
            } catch (const PlatformException& failure) {
                result.error(failure.code(), failure.message(), failure.details());
            } catch (const std::exception& failure) {
                result.error(QStringLiteral("error"), QString::fromUtf8(failure.what()));
            }
        });
}

EventStream* EventChannel::receiveBroadcastStream(const QVariant& arguments, QObject* parent) const {
    return new EventStream(m_messenger, m_name, arguments, parent);
}
