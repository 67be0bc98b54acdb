/*
 * Decides whether a caller on the bus may carry out an action. allows() sends polkit a
 * CheckAuthorization call, awaits the reply without blocking and returns its first field. If
 * nobody owns polkit's name, the bus itself is asked for the caller's uid, and only 0 is allowed.
 * Other errors and empty answers throw, so a failure is not mistaken for a decision.
 */
#include "polkit_authority.h"

#include "dbus_reply.h"
#include "tunnel_log.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>

#include <chrono>
#include <stdexcept>

namespace {

using Details = QMap<QString, QString>;

// polkit's subject, (sa{sv}).
struct Subject {
    QString kind;
    QVariantMap details;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Subject& subject) {
    argument.beginStructure();
    argument << subject.kind << subject.details;
    argument.endStructure();
    return argument;
}

// Nothing here reads a Subject back, but qDBusRegisterMetaType() needs both operators.
const QDBusArgument& operator>>(const QDBusArgument& argument, Subject& subject) {
    argument.beginStructure();
    argument >> subject.kind >> subject.details;
    argument.endStructure();
    return argument;
}

void registerTypes() {
    // The static's initializer runs once, on the first call. It has to come before a Subject or
    // Details is put into a message, as QtDBus cannot marshal unregistered types.
    static const bool registered = [] {
        qDBusRegisterMetaType<Subject>();
        qDBusRegisterMetaType<Details>();
        return true;
    }();
    Q_UNUSED(registered);
}

// An authentication dialog may stay open for a while.
constexpr int answerTimeoutMs = 5 * 60 * 1000;

} // namespace

Q_DECLARE_METATYPE(Subject)

namespace PolkitAuthority {

QCoro::Task<bool> allows(QDBusConnection bus, QString caller, QString action) {
    registerTypes();
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(interface), QStringLiteral("CheckAuthorization"));
    const Subject subject{QStringLiteral("system-bus-name"), {{QStringLiteral("name"), caller}}};
    // Order and types must match the method's signature, (sa{sv})sa{ss}us; a signed flag, for
    // instance, would change it.
    call << QVariant::fromValue(subject) << action << QVariant::fromValue(Details()) << allowUserInteraction
         << QString();
    // The library's default timeout is far shorter and could end the wait while the user is still
    // typing a password.
    const QDBusPendingCall pending = bus.asyncCall(call, answerTimeoutMs);
    const QDBusMessage reply = co_await dbusReplyOf(pending);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString name = reply.errorName();
        // Both names mean that the service is not there. A timeout or a refusal by polkit must not
        // reach the uid check, or root would pass without polkit's answer.
        if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            // Asked without blocking: a blocking call here would deliver other replies inside this one.
            const QDBusMessage question =
                QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixUser"))
                << caller;
            const QDBusPendingCall asked = bus.asyncCall(question);
            const QDBusMessage answer = co_await dbusReplyOf(asked);
            if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
                throw std::runtime_error("the bus does not know the caller");
            const uint uid = answer.arguments().first().toUInt();
            qCInfo(lcTunnel).noquote() << "no polkit authority on this bus:" << action
                                       << (uid == 0 ? "allowed for root" : "refused for uid") << uid;
            co_return uid == 0;
        }
        throw std::runtime_error("polkit did not answer: " + reply.errorMessage().toStdString());
    }
    if (reply.arguments().isEmpty()) throw std::runtime_error("polkit gave an empty answer");
    const QDBusArgument result = reply.arguments().first().value<QDBusArgument>();
    bool authorized = false;
    bool challenge = false;
    Details details;
    result.beginStructure();
    // The result is the structure (bba{ss}) and has to be read in this order. A challenge means
    // that authentication could still grant the action, so it does not count as a yes.
    result >> authorized >> challenge >> details;
    result.endStructure();
    co_return authorized;
}

} // namespace PolkitAuthority
