/*
 * Routes opaque byte messages by channel name through two handler tables, one for each direction.
 * Both send functions end in dispatch, which runs the handler on the caller's stack; the handler
 * may answer through its Reply at once or keep it for later. The default messenger is looked up on
 * each request, so replacing it affects only later lookups.
 */
#include "platform/messenger.h"

#include <QPointer>

namespace {
// Becomes null when the chosen messenger is destroyed, so defaultInstance() then falls back to the
// process-wide one.
QPointer<Messenger> chosenDefault;
}

Messenger::Messenger(QObject* parent)
    : QObject(parent) {}

Messenger::~Messenger() = default;

Messenger* Messenger::defaultInstance() {
    if (chosenDefault) return chosenDefault;
    static Messenger* const processWide = new Messenger;
    return processWide;
}

void Messenger::setDefaultInstance(Messenger* messenger) {
    chosenDefault = messenger;
}

void Messenger::setMessageHandler(const QString& channel, Handler handler) {
    if (handler)
        m_nativeHandlers.insert(channel, std::move(handler));
    else
        m_nativeHandlers.remove(channel);
}

void Messenger::send(const QString& channel, const QByteArray& message, Reply reply) {
    dispatch(m_nativeHandlers, channel, message, std::move(reply));
}

void Messenger::setAppMessageHandler(const QString& channel, Handler handler) {
    if (handler)
        m_appHandlers.insert(channel, std::move(handler));
    else
        m_appHandlers.remove(channel);
}

void Messenger::sendToApp(const QString& channel, const QByteArray& message, Reply reply) {
    dispatch(m_appHandlers, channel, message, std::move(reply));
}

void Messenger::dispatch(const QHash<QString, Handler>& handlers, const QString& channel,
                         const QByteArray& message, Reply reply) {
    // Handlers can then call their reply without testing it, even when the sender wants no answer.
    if (!reply) reply = [](const QByteArray&) {};
    const auto found = handlers.constFind(channel);
    if (found == handlers.cend()) {
        reply({});
        return;
    }
    // A copy, so a handler may replace itself while it runs.
    const Handler handler = found.value();
    handler(message, std::move(reply));
}
