// The auth service under /auth/v1: password and e-mail code sign-in, refresh, user, sign-out.
#include "database.h"
#include "server_state.h"
#include "service.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace devserver {

namespace {

// Answers each request from a short-lived Auth object that picks a handler by subpath and method.
// Handlers read the body as a JSON object, check its members, then have ServerState look up or
// change accounts, codes and sessions, so this code keeps nothing between requests. The user and
// logout handlers first pass through requireUser, which turns the authorization header into a
// caller or a refusal. AuthReply shapes errors and JSON successes to suit the API version the
// client names. Password sign-in is the one path whose answer may come after its handler has
// returned.
constexpr QLatin1String apiVersionHeader("x-supabase-api-version");

// Holds its own copy of the version header, so a copy of this object can still build replies in a
// continuation that runs after the handler has returned.
class AuthReply {
public:
    explicit AuthReply(const HttpRequest& request)
        : m_version(request.header(apiVersionHeader.data())) {}

    HttpResponse error(int status, const QString& code, const QString& message) const {
        HttpResponse response;
        // Dates written year first sort correctly as plain bytes, so no parsing is needed:
        // "2023-12-31" gets the older shape, "2024-01-01" itself the newer one. The shapes differ
        // in what "code" means: the text code in the newer, the numeric HTTP status in the older,
        // where the text moves to "error_code".
        if (m_version && *m_version >= "2024-01-01") {
            response = HttpResponse::json(
                status, QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}});
            response.setHeader("X-Supabase-Api-Version", *m_version);
        } else {
            response = HttpResponse::json(status, QJsonObject{{QStringLiteral("code"), status},
                                                              {QStringLiteral("error_code"), code},
                                                              {QStringLiteral("msg"), message}});
        }
        // Set for both shapes, so a client can read the text code without knowing which body it
        // received.
        response.setHeader("x-sb-error-code", code.toLatin1());
        return response;
    }

    HttpResponse ok(const QJsonObject& body) const {
        HttpResponse response = HttpResponse::json(200, body);
        // Echoes whatever version was sent, even one before 2024-01-01; the older error shape
        // sends no such header.
        if (m_version) response.setHeader("X-Supabase-Api-Version", *m_version);
        return response;
    }

private:
    std::optional<QByteArray> m_version;
};

// Either object is set and problem is empty, or object is empty and problem holds the message for
// the client.
struct Body {
    std::optional<QJsonObject> object;
    QString problem;
};

Body parseBody(const HttpRequest& request) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("Could not parse request body as JSON: ") + error.errorString()};
    // A top-level array such as [1] is valid JSON and passes the parse check, but the handlers
    // look members up by name and need an object.
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("Could not parse request body as JSON: expected an object")};
    return {document.object(), {}};
}

// A rough shape check, not a full address grammar. The first @ needs at least one character on
// each side: in "a@b" it is at 1, below the last index 2, so it passes; "a@" fails because 1 is
// not below 1, and "@b" because 0 is not above 0. Without an @ the index is -1 and fails too.
bool plausibleEmail(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    return at > 0 && at < email.size() - 1 && !email.contains(u' ') && email.size() <= 254;
}

// Reads an optional text member; a member of another type is a validation failure.
bool textMember(const QJsonObject& body, const char* key, QString& out) {
    const QJsonValue value = body.value(QLatin1String(key));
    // An absent or null member counts as success and leaves out untouched. Callers pass in empty
    // strings, so for them a missing member looks the same as "".
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isString()) return false;
    out = value.toString();
    return true;
}

class Auth {
public:
    explicit Auth(const ServiceContext& ctx)
        : m_ctx(ctx)
        , m_reply(ctx.request) {}

    QFuture<HttpResponse> handle() {
        // Only this route can need to wait. A GET on /token falls through to handleAtOnce, which
        // answers 405.
        if (m_ctx.subpath == QLatin1String("/token") && m_ctx.request.method == "POST") return token();
        return QtFuture::makeReadyFuture(handleAtOnce());
    }

private:
    HttpResponse handleAtOnce() {
        const QByteArray& method = m_ctx.request.method;
        const QString& path = m_ctx.subpath;
        if (path == QLatin1String("/otp") && method == "POST") return otp();
        if (path == QLatin1String("/verify") && method == "POST") return verify();
        if (path == QLatin1String("/user") && (method == "GET" || method == "PUT"))
            return method == "GET" ? currentUser() : updateUser();
        if (path == QLatin1String("/logout") && method == "POST") return logout();
        if (path == QLatin1String("/health") && method == "GET")
            return m_reply.ok({{QStringLiteral("name"), QStringLiteral("pelmora-devserver auth")}});
        // Reached when no route matched, so a known path here means the wrong method: DELETE on
        // /user gives 405. /health is not in the list, so a POST to it gives 404.
        for (const char* known : {"/token", "/otp", "/verify", "/user", "/logout"})
            if (path == QLatin1String(known))
                return m_reply.error(405, QStringLiteral("method_not_allowed"),
                                     QStringLiteral("Method not allowed"));
        return m_reply.error(404, QStringLiteral("not_found"), QStringLiteral("Not found"));
    }

    HttpResponse invalid(const QString& message) const {
        return m_reply.error(400, QStringLiteral("validation_failed"), message);
    }

    // The result is the refusal to send; nullopt means success. body is assigned only on success.
    std::optional<HttpResponse> readBody(QJsonObject& body) const {
        Body parsed = parseBody(m_ctx.request);
        if (!parsed.object) return m_reply.error(400, QStringLiteral("bad_json"), parsed.problem);
        body = *parsed.object;
        return std::nullopt;
    }

    QFuture<HttpResponse> token() {
        QJsonObject body;
        // The body is parsed before the grant type is looked at, so a malformed body gives
        // bad_json even when the grant is unsupported.
        if (auto bad = readBody(body)) return QtFuture::makeReadyFuture(*bad);
        const QString grant = m_ctx.request.query.queryItemValue(QStringLiteral("grant_type"));
        if (grant == QLatin1String("password")) return passwordGrant(body);
        if (grant == QLatin1String("refresh_token")) return QtFuture::makeReadyFuture(refreshGrant(body));
        return QtFuture::makeReadyFuture(m_reply.error(400, QStringLiteral("unsupported_grant_type"),
                                                       QStringLiteral("unsupported_grant_type")));
    }

    static HttpResponse wrongCredentials(const AuthReply& reply) {
        return reply.error(400, QStringLiteral("invalid_credentials"),
                           QStringLiteral("Invalid login credentials"));
    }

    // Tries are limited before any key is derived, so a refused try costs nothing. A try that
    // waits for a place goes on where the try that freed it settled: on this state's thread.
    QFuture<HttpResponse> passwordGrant(const QJsonObject& body) {
        QString email, password;
        if (!textMember(body, "email", email) || !textMember(body, "password", password))
            return QtFuture::makeReadyFuture(invalid(QStringLiteral("email and password must be text")));
        // Refused before admit is called, so a request without an address does not use up a try.
        if (email.isEmpty())
            return QtFuture::makeReadyFuture(invalid(QStringLiteral("missing email or phone")));
        ServerState& state = m_ctx.state;
        // The continuation captures copies of the reply builder and the credentials, and never
        // this: the Auth object is gone once authService returns. It does hold state by reference,
        // so the ServerState must outlive the pending future. The continuation itself returns a
        // future, and unwrap flattens the two into the one the caller waits for.
        return state.signIns()
            .admit(email, m_ctx.request.client)
            .then([reply = m_reply, &state, email, password](SignInLimiter::Admission admission) {
                if (!admission)
                    return QtFuture::makeReadyFuture(
                        reply.error(429, QStringLiteral("over_request_rate_limit"),
                                    QStringLiteral("Request rate limit reached")));
                const auto user = state.userByEmail(email);
                // An unknown address and an empty password skip the password check, yet count as
                // failed tries and get the same reply as a wrong password. Past admission, each
                // branch must report failed() or succeeded() once, so the limiter learns how the
                // try ended.
                if (!user || password.isEmpty()) {
                    admission->failed();
                    return QtFuture::makeReadyFuture(wrongCredentials(reply));
                }
                const QString userId = user->value(QStringLiteral("id")).toString();
                // admission is captured by value so that it lasts until the check has settled and
                // its outcome can be reported.
                return state.afterPasswordCheck(*user, password,
                                                [reply, &state, userId, admission](bool matches) {
                                                    if (!matches) {
                                                        admission->failed();
                                                        return wrongCredentials(reply);
                                                    }
                                                    admission->succeeded();
                                                    return reply.ok(state.signIn(userId));
                                                });
            })
            .unwrap();
    }

    HttpResponse refreshGrant(const QJsonObject& body) {
        QString refreshToken;
        // A missing, empty or non-text token gets the same answer as one that ServerState does not
        // find.
        if (!textMember(body, "refresh_token", refreshToken) || refreshToken.isEmpty())
            return m_reply.error(400, QStringLiteral("refresh_token_not_found"),
                                 QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
        QJsonObject session;
        switch (m_ctx.state.refresh(refreshToken, session)) {
        case ServerState::RefreshOutcome::Ok:
            return m_reply.ok(session);
        case ServerState::RefreshOutcome::AlreadyUsed:
            return m_reply.error(400, QStringLiteral("refresh_token_already_used"),
                                 QStringLiteral("Invalid Refresh Token: Already Used"));
        case ServerState::RefreshOutcome::NotFound:
            break;
        }
        return m_reply.error(400, QStringLiteral("refresh_token_not_found"),
                             QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    }

    // The format checks come before any change, so a malformed address or challenge leaves no
    // account behind and sends no code.
    HttpResponse otp() {
        QJsonObject body;
        if (auto bad = readBody(body)) return *bad;
        QString email, method, challenge;
        if (!textMember(body, "email", email) || !textMember(body, "code_challenge_method", method) ||
            !textMember(body, "code_challenge", challenge))
            return invalid(QStringLiteral("email, code_challenge and code_challenge_method must be text"));
        const QJsonValue createUser = body.value(QStringLiteral("create_user"));
        // Checked by hand because toBool(true) below would quietly read a wrong type, such as the
        // text "false", as true.
        if (!createUser.isUndefined() && !createUser.isNull() && !createUser.isBool())
            return invalid(QStringLiteral("create_user must be a boolean"));
        email = email.trimmed().toLower();
        if (email.isEmpty()) return invalid(QStringLiteral("An email address is required"));
        if (!plausibleEmail(email))
            return invalid(QStringLiteral("Unable to validate email address: invalid format"));
        // The method name is compared without regard to case, so "S256" and "s256" both pass. A
        // request without a method skips both this check and the next.
        if (!method.isEmpty() && method.toLower() != QLatin1String("s256") &&
            method.toLower() != QLatin1String("plain"))
            return invalid(QStringLiteral("Code challenge method not supported"));
        if (!method.isEmpty() && challenge.isEmpty())
            return invalid(QStringLiteral("PKCE flow requires code_challenge and code_challenge_method"));
        if (!m_ctx.state.userByEmail(email)) {
            // An absent or null create_user falls back to true, so an unknown address is signed up
            // unless the client sends an explicit false.
            if (!createUser.toBool(true))
                return m_reply.error(422, QStringLiteral("otp_disabled"),
                                     QStringLiteral("Signups not allowed for otp"));
            m_ctx.state.createUser(email, std::nullopt);
        }
        if (const auto wait = m_ctx.state.secondsUntilNextCode(email))
            return m_reply.error(
                429, QStringLiteral("over_email_send_rate_limit"),
                QStringLiteral("For security purposes, you can only request this after %1 seconds.")
                    .arg(*wait));
        m_ctx.state.sendCode(email);
        return m_reply.ok({});
    }

    HttpResponse verify() {
        QJsonObject body;
        if (auto bad = readBody(body)) return *bad;
        QString email, code, type;
        if (!textMember(body, "email", email) || !textMember(body, "token", code) ||
            !textMember(body, "type", type))
            return invalid(QStringLiteral("email, token and type must be text"));
        if (type != QLatin1String("email") && type != QLatin1String("magiclink") &&
            type != QLatin1String("signup"))
            return invalid(QStringLiteral("Verify requires a verification type"));
        email = email.trimmed().toLower();
        const auto user = m_ctx.state.userByEmail(email);
        // The order matters: consumeCode comes last, so it is called only when there is an
        // address, a code and an account to sign in. All these failures share one reply.
        if (email.isEmpty() || code.isEmpty() || !user || !m_ctx.state.consumeCode(email, code.trimmed()))
            return m_reply.error(403, QStringLiteral("otp_expired"),
                                 QStringLiteral("Token has expired or is invalid"));
        return m_reply.ok(m_ctx.state.signIn(user->value(QStringLiteral("id")).toString()));
    }

    // The caller of an endpoint that needs a user, or the refusal to send.
    std::optional<HttpResponse> requireUser(AuthUser& out) const {
        // out is filled only for Kind::User; in the other cases the caller must send the returned
        // refusal and not use out. A missing token gives 401, while a token that was sent but does
        // not lead to a live user session gives 403.
        const Caller caller = m_ctx.state.identify(m_ctx.request.header("authorization"));
        switch (caller.kind) {
        case Caller::Kind::User:
            out = *caller.user;
            return std::nullopt;
        case Caller::Kind::Missing:
            return m_reply.error(401, QStringLiteral("no_authorization"),
                                 QStringLiteral("This endpoint requires a valid Bearer token"));
        case Caller::Kind::Anonymous:
            return m_reply.error(403, QStringLiteral("bad_jwt"),
                                 QStringLiteral("invalid claim: missing sub claim"));
        case Caller::Kind::Expired:
            return m_reply.error(403, QStringLiteral("bad_jwt"),
                                 QStringLiteral("invalid JWT: unable to parse or verify signature, token has "
                                                "invalid claims: token is expired"));
        case Caller::Kind::Malformed:
            return m_reply.error(
                403, QStringLiteral("bad_jwt"),
                QStringLiteral("invalid JWT: unable to parse or verify signature, token is malformed"));
        case Caller::Kind::SessionGone:
            return m_reply.error(403, QStringLiteral("session_not_found"),
                                 QStringLiteral("Session from session_id claim in JWT does not exist"));
        case Caller::Kind::UserGone:
            return m_reply.error(403, QStringLiteral("user_not_found"),
                                 QStringLiteral("User from sub claim in JWT does not exist"));
        }
        // No case breaks out of the switch, so this is reached only by a kind the switch does not
        // list.
        return m_reply.error(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT"));
    }

    HttpResponse currentUser() {
        AuthUser caller;
        if (auto refused = requireUser(caller)) return *refused;
        return m_reply.ok(m_ctx.state.userJson(m_ctx.state.userById(caller.id).value_or(QVariantMap{})));
    }

    // Every check on both members comes before the first write, so a refused password does not
    // leave the e-mail address already changed.
    HttpResponse updateUser() {
        AuthUser caller;
        if (auto refused = requireUser(caller)) return *refused;
        QJsonObject body;
        if (auto bad = readBody(body)) return *bad;
        QString email, password;
        if (!textMember(body, "email", email) || !textMember(body, "password", password))
            return invalid(QStringLiteral("email and password must be text"));
        // Tells a password that was sent from one that was not, which the string alone cannot do.
        // An empty text counts as sent and is refused as too short, whereas an empty email simply
        // means no change.
        const bool hasPassword = body.value(QStringLiteral("password")).isString();
        email = email.trimmed().toLower();
        const QVariantMap user = m_ctx.state.userById(caller.id).value_or(QVariantMap{});
        // Resending the current address, in any letter case, skips these checks; otherwise the
        // lookup below could find the caller's own account and report the address as taken.
        if (!email.isEmpty() && email != user.value(QStringLiteral("email")).toString().toLower()) {
            if (!plausibleEmail(email))
                return invalid(QStringLiteral("Unable to validate email address: invalid format"));
            if (m_ctx.state.userByEmail(email))
                return m_reply.error(
                    422, QStringLiteral("email_exists"),
                    QStringLiteral("A user with this email address has already been registered"));
        }
        if (hasPassword) {
            if (password.size() < 6)
                return m_reply.error(422, QStringLiteral("weak_password"),
                                     QStringLiteral("Password should be at least 6 characters."));
            if (m_ctx.state.passwordMatches(user, password))
                return m_reply.error(
                    422, QStringLiteral("same_password"),
                    QStringLiteral("New password should be different from the old password."));
        }
        if (!email.isEmpty()) m_ctx.state.setEmail(caller.id, email);
        if (hasPassword) m_ctx.state.setPassword(caller.id, password);
        // Reads the row again, because user still holds the values from before the writes.
        return m_reply.ok(m_ctx.state.userJson(m_ctx.state.userById(caller.id).value_or(QVariantMap{})));
    }

    HttpResponse logout() {
        AuthUser caller;
        if (auto refused = requireUser(caller)) return *refused;
        const QString scope = m_ctx.request.query.queryItemValue(QStringLiteral("scope"));
        // A request without a scope ends all the user's sessions, including the one that made the
        // call.
        if (scope.isEmpty() || scope == QLatin1String("global")) {
            m_ctx.state.endAllSessions(caller.id);
        } else if (scope == QLatin1String("local")) {
            m_ctx.state.endSession(caller.sessionId);
        } else if (scope == QLatin1String("others")) {
            // query returns a finished vector, so ending sessions inside the loop does not disturb
            // the rows still to come. The caller's own session is left out by the id <> ?2
            // condition.
            for (const auto& row :
                 m_ctx.db.query(QStringLiteral("SELECT id FROM sessions WHERE user_id = ?1 AND id <> ?2"),
                                {caller.id, caller.sessionId}))
                m_ctx.state.endSession(row.value(QStringLiteral("id")).toString());
        } else {
            return invalid(QStringLiteral("Unsupported logout scope \"%1\"").arg(scope));
        }
        // Built directly and not through m_reply, since a 204 carries no body.
        HttpResponse response;
        response.status = 204;
        return response;
    }

    // A reference, not a copy: valid while handle() runs, but not to be relied on in a
    // continuation.
    const ServiceContext& m_ctx;
    AuthReply m_reply;
};

} // namespace

// The Auth object is a temporary that ends with this statement, even if the returned future is
// still pending.
QFuture<HttpResponse> authService(const ServiceContext& ctx) {
    return Auth(ctx).handle();
}

} // namespace devserver
