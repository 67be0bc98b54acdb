/*
 * Offers the split tunnel on D-Bus. Exclude() answers late: it hands the call to a coroutine that
 * asks polkit, then asks the bus for the caller's uid, and only then lets SplitTunnel move the
 * process, turning its refusals into error replies. Excluded() answers directly from the group's
 * present members.
 */
#include "split_tunnel_service.h"

#include "dbus_reply.h"
#include "platform/platform_exception.h"
#include "polkit_authority.h"
#include "tunnel_bus.h"
#include "tunnel_log.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

namespace {

// The uid the bus knows the caller by; none when it does not answer.
QCoro::Task<std::optional<uint>> callerUid(QDBusConnection bus, QString caller) {
    // The bus daemon itself is asked, so the uid does not rest on anything the caller states.
    const QDBusMessage question = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                                 QStringLiteral("org.freedesktop.DBus"),
                                                                 QStringLiteral("GetConnectionUnixUser"))
                                  << caller;
    const QDBusPendingCall asked = bus.asyncCall(question);
    const QDBusMessage answer = co_await dbusReplyOf(asked);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) co_return std::nullopt;
    co_return answer.arguments().first().toUInt();
}

} // namespace

SplitTunnelService::SplitTunnelService(SplitTunnel& split, QObject* parent)
    : QObject(parent)
    , m_split(split) {}

void SplitTunnelService::Exclude(const QDBusUnixFileDescriptor& process) {
    // Stops Qt from replying by itself when this returns; exclude() then owes the reply.
    // Connection and message are handed over now because they belong to the call being handled.
    setDelayedReply(true);
    exclude(connection(), message(), process);
}

QVariantList SplitTunnelService::Excluded() {
    QVariantList list;
    for (const SplitTunnel::Member& member : m_split.members())
        list.append(
            QVariantMap{{QStringLiteral("pid"), member.pid}, {QStringLiteral("command"), member.command}});
    return list;
}

// Parameters are taken by value since the coroutine outlives the call that started it; the
// descriptor's copy keeps the pidfd open meanwhile.
QCoro::Task<> SplitTunnelService::exclude(QDBusConnection bus, QDBusMessage call,
                                          QDBusUnixFileDescriptor process) {
    // The service may be destroyed during a co_await, so this is checked after each one before
    // m_split is touched.
    QPointer self = this;
    const QString caller = call.service();
    const QString action = QString::fromLatin1(TunnelBus::controlAction);
    // Stays false if the polkit query throws, so a failed check ends as a refusal.
    bool allowed = false;
    try {
        allowed = co_await PolkitAuthority::allows(bus, caller, action);
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << "authorization failed:" << failure.what();
    }
    if (!self) co_return;
    if (!allowed) {
        bus.send(call.createErrorReply(QString::fromLatin1(TunnelBus::notAllowedError),
                                       QString::fromLatin1(TunnelBus::notAllowedText)));
        co_return;
    }
    const std::optional<uint> uid = co_await callerUid(bus, caller);
    if (!self) co_return;
    try {
        // Thrown inside the try so that the last handler sends the reply and the caller is not
        // left waiting.
        if (!uid) throw std::runtime_error("the bus does not know the caller");
        m_split.move(process.fileDescriptor(), *uid);
        bus.send(call.createReply());
    } catch (const PlatformException& refusal) {
        // The refusal's code becomes the end of the D-Bus error name, and also the text when there
        // is no message.
        bus.send(call.createErrorReply(QLatin1String(TunnelBus::errorPrefix) + refusal.code(),
                                       refusal.message().value_or(refusal.code())));
    } catch (const std::exception& failure) {
        bus.send(call.createErrorReply(QLatin1String(TunnelBus::errorPrefix) + QStringLiteral("error"),
                                       QString::fromUtf8(failure.what())));
    }
}
