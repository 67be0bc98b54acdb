/*
 * Account operations go through the auth client, and some of its failures are turned into errors
 * with a status and a code. The one-time code and password sign-in calls let auth failures
 * through, while attachEmail and setPassword recast refusals as BrainException. deleteAccount asks
 * a server function first and then reuses signOut, which swallows its errors.
 */
#include "backend/auth_exception.h"
#include "backend/backend_client.h"
#include "backend/brain.h"
#include "platform/log.h"

using namespace Qt::StringLiterals;

namespace {

// Auth refusals only; a failed transport is passed on as it is.
bool isRefusal(const AuthException& failure) {
    return !failure.isRetryable();
}

bool saysAddressTaken(const QString& message) {
    // The markers are lower case, so the message is lowered first: "Already Registered" matches
    // "already".
    const QString lower = message.toLower();
    for (const char* marker : {"already", "registered", "in use", "exists"})
        if (lower.contains(QLatin1String(marker))) return true;
    return false;
}

} // namespace

bool looksLikeEmail(const QString& text) {
    const QString address = text.trimmed();
    const qsizetype at = address.indexOf(u'@');
    // Covers both a missing @ (-1) and nothing in front of it (0).
    if (at <= 0) return false;
    const qsizetype dot = address.indexOf(u'.', at);
    if (dot < 0 || dot <= at + 1) return false;
    return !address.endsWith(u'.');
}

QCoro::Task<> Brain::requestEmailOtp(QString email) {
    co_await client().auth().signInWithOtp(email.trimmed(), false);
}

QCoro::Task<> Brain::verifyEmailOtp(QString email, QString code) {
    co_await client().auth().verifyOtp(email.trimmed(), code.trimmed(), u"email"_s);
}

QCoro::Task<> Brain::signIn(QString email, QString password) {
    co_await client().auth().signInWithPassword(std::move(email), std::move(password));
}

QCoro::Task<> Brain::attachEmail(QString email) {
    try {
        const QJsonObject attributes{{u"email"_s, email.trimmed()}};
        co_await client().auth().updateUser(attributes);
    } catch (const AuthException& failure) {
        // A retryable failure says nothing about the address, so it keeps its own type.
        if (!isRefusal(failure)) throw;
        if (saysAddressTaken(failure.message())) throw BrainException(409, u"email_in_use"_s);
        throw BrainException(400, failure.message());
    }
}

QCoro::Task<> Brain::setPassword(QString password) {
    try {
        const QJsonObject attributes{{u"password"_s, password}};
        co_await client().auth().updateUser(attributes);
    } catch (const AuthException& failure) {
        if (!isRefusal(failure)) throw;
        throw BrainException(400, failure.message());
    }
}

QCoro::Task<> Brain::signOut() {
    // Two separate try blocks, so a failed global sign-out still lets the local one run.
    try {
        co_await client().auth().signOut(SignOutScope::global);
    } catch (const std::exception&) {
        qCInfo(lcBackend) << "global sign-out not confirmed by the server"; // signed out here regardless
    }
    try {
        co_await client().auth().signOut(SignOutScope::local);
    } catch (const std::exception&) {
        qCInfo(lcBackend) << "local sign-out not confirmed by the server"; // signed out here regardless
    }
}

QCoro::Task<> Brain::deleteAccount() {
    const FunctionResponse response = co_await invokeFunction(u"admin-delete-user"_s, QJsonObject());
    // Statuses outside 2xx have already raised FunctionException in invokeFunction; this turns the
    // remaining ones, such as 202, into a failure and keeps the session.
    if (response.status != 200) throw replyError(response, u"delete_failed"_s);
    co_await signOut();
}
