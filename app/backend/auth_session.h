#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The signed-in account as the auth service describes it.
struct User {
    QString id;
    std::optional<QString> email;
    QJsonObject raw;

    // Throws FormatException when the object has no "id".
    static User fromJson(const QJsonObject& object);
};

// Access and refresh token with their user; expiresAt is in Unix seconds.
struct Session {
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    qint64 expiresIn = 0;
    qint64 expiresAt = 0;
    User user;

    // Throws FormatException when a token or the user is missing.
    static Session fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    qint64 secondsLeft() const;
};

enum class AuthChangeEvent { initialSession, signedIn, signedOut, tokenRefreshed, userUpdated };

enum class SignOutScope { global, local, others };

QString authChangeEventName(AuthChangeEvent event);
