#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QString>

// Whether the sender of a call on the bus may make a changing call. polkit is asked for the
// caller's bus name as the subject, so it finds the caller's process, user and session itself and
// nothing the caller says about itself counts. Where no authority answers on the bus (a private
// development bus), only root is allowed.
namespace PolkitAuthority {

inline constexpr auto service = "org.freedesktop.PolicyKit1";
inline constexpr auto path = "/org/freedesktop/PolicyKit1/Authority";
inline constexpr auto interface = "org.freedesktop.PolicyKit1.Authority";
// CheckAuthorization's flag that lets an authentication agent ask the user.
inline constexpr uint allowUserInteraction = 1;

// Throws std::runtime_error when the authority gives no usable answer.
QCoro::Task<bool> allows(QDBusConnection bus, QString caller, QString action);

} // namespace PolkitAuthority
