/*
 * Turns the auth service's JSON into checked User and Session values and writes a session back out
 * as JSON. Session::fromJson relies on User::fromJson for the nested user, so a caller gets either
 * a complete session or a FormatException. toJson writes the same keys that fromJson reads, which
 * lets its output be read back in.
 */
#include "backend/auth_session.h"

#include "records/format_exception.h"

#include <QDateTime>

User User::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isString() || id.toString().isEmpty())
        throw FormatException(QStringLiteral("user without an id"));
    User user;
    user.id = id.toString();
    const QJsonValue email = object.value(QStringLiteral("email"));
    if (email.isString() && !email.toString().isEmpty()) user.email = email.toString();
    // The whole object is kept because toJson writes it back as "user"; account fields without a
    // member of their own survive the round trip.
    user.raw = object;
    return user;
}

Session Session::fromJson(const QJsonObject& object) {
    Session session;
    session.accessToken = object.value(QStringLiteral("access_token")).toString();
    session.refreshToken = object.value(QStringLiteral("refresh_token")).toString();
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty())
        throw FormatException(QStringLiteral("session without tokens"));
    session.tokenType = object.value(QStringLiteral("token_type")).toString(QStringLiteral("bearer"));
    session.expiresIn = object.value(QStringLiteral("expires_in")).toInteger();
    session.expiresAt = object.value(QStringLiteral("expires_at")).toInteger();
    // An explicit expires_at wins. Otherwise the lifetime counts from now on the local clock:
    // expires_in 3600 read at second 1000 gives 4600. With neither present expiresAt stays 0, so
    // the session counts as long expired.
    if (session.expiresAt == 0 && session.expiresIn > 0)
        session.expiresAt = QDateTime::currentSecsSinceEpoch() + session.expiresIn;
    const QJsonValue user = object.value(QStringLiteral("user"));
    if (!user.isObject()) throw FormatException(QStringLiteral("session without a user"));
    session.user = User::fromJson(user.toObject());
    return session;
}

QJsonObject Session::toJson() const {
    return QJsonObject{
        {QStringLiteral("access_token"), accessToken}, {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("token_type"), tokenType},     {QStringLiteral("expires_in"), expiresIn},
        {QStringLiteral("expires_at"), expiresAt},     {QStringLiteral("user"), user.raw}};
}

qint64 Session::secondsLeft() const {
    // Goes negative once the expiry has passed.
    return expiresAt - QDateTime::currentSecsSinceEpoch();
}

QString authChangeEventName(AuthChangeEvent event) {
    switch (event) {
    case AuthChangeEvent::initialSession:
        return QStringLiteral("initialSession");
    case AuthChangeEvent::signedIn:
        return QStringLiteral("signedIn");
    case AuthChangeEvent::signedOut:
        return QStringLiteral("signedOut");
    case AuthChangeEvent::tokenRefreshed:
        return QStringLiteral("tokenRefreshed");
    case AuthChangeEvent::userUpdated:
        return QStringLiteral("userUpdated");
    }
    return {};
}
