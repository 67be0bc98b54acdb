/*
 * Gives the application a single entry point to the backend: it creates the client once, relays
 * its auth events and wraps function calls, object downloads and error reports. initialize must
 * complete before client() or the calls built on it are used; the session getters and logError
 * tolerate an earlier call and return empty or do nothing. Function replies pass through
 * acceptObject and replyError, which turn a refused one into a BrainException.
 */
#include "backend/brain.h"

#include "backend/backend_client.h"
#include "platform/app_settings.h"
#include "platform/log.h"
#include "platform/package_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const QString unknownCode = u"unknown"_s;
}

Brain::Brain() = default;
Brain::~Brain() = default;

Brain& Brain::instance() {
    // The object is never deleted, so its destructor does not run among the static destructors at
    // process exit.
    static Brain* const brain = new Brain;
    return *brain;
}

QString Brain::readAppVersion() {
    const QString name = PackageInfo::instance().version();
    const QString build = PackageInfo::instance().buildNumber();
    // Both parts are needed: version "1.4.2" with build "87" gives "1.4.2+87", while either one
    // missing gives the fallback.
    if (name.isEmpty() || build.isEmpty()) return u"1.0.0"_s;
    return name + u'+' + build;
}

QCoro::Task<> Brain::initialize() {
    if (m_initialized) co_return;
    const QString version = readAppVersion();
    auto client = std::make_unique<BackendClient>(BackendClientOptions{
        AppSettings::instance().backendUrl(), AppSettings::instance().anonKey(), version, {}});
    // Connected before the client's initialize, which announces the restored session; connecting
    // later would miss that event.
    connect(&client->auth(), &AuthClient::authStateChanged, this, &Brain::authStateChanged);
    co_await client->auth().initialize();
    // The client is published only after its initialisation has succeeded. If that throws,
    // m_client stays null and m_initialized false, so initialize can be called again.
    m_client = std::move(client);
    m_appVersion = version;
    m_initialized = true;
}

BackendClient& Brain::client() {
    if (!m_client) throw std::logic_error("the backend client is used before Brain::initialize");
    return *m_client;
}

std::optional<Session> Brain::currentSession() const {
    if (!m_client) return std::nullopt;
    return m_client->auth().currentSession();
}

std::optional<User> Brain::currentUser() const {
    if (!m_client) return std::nullopt;
    return m_client->auth().currentUser();
}

std::optional<QString> Brain::currentEmail() const {
    const auto user = currentUser();
    if (!user) return std::nullopt;
    return user->email;
}

QMetaObject::Connection Brain::onAuthStateChange(QObject* context,
                                                 std::function<void(AuthChangeEvent)> listener) {
    if (m_client) {
        // Replays the latest event directly, then connects for later ones. The connection is to
        // this object's own signal, so a listener registered before initialize also receives
        // events.
        if (const auto latest = m_client->auth().latestEvent()) listener(*latest);
    }
    return connect(this, &Brain::authStateChanged, context, std::move(listener));
}

// Returns without waiting for delivery: the task is dropped, but the coroutine runs on by itself.
// Without a signed-in user the row has no user_id.
void Brain::logError(const QString& area, const QString& message, std::optional<QString> detail) {
    if (!m_client) return;
    OrderedRow row;
    if (const auto user = currentUser()) row.append({u"user_id"_s, user->id});
    row.append({u"platform"_s, platformName()});
    row.append({u"app_version"_s, m_appVersion});
    row.append({u"area"_s, area});
    row.append({u"message"_s, message});
    if (detail) row.append({u"detail"_s, *detail});
    insertClientError(std::move(row));
}

// The row is taken by value so that it lives in the coroutine after logError has returned.
// Exceptions end here because nobody awaits the task.
QCoro::Task<> Brain::insertClientError(OrderedRow row) {
    try {
        co_await m_client->tables().insert(u"client_errors"_s, std::move(row));
    } catch (const std::exception&) {
        qCDebug(lcBackend) << "client error report not delivered"; // reporting never disturbs its caller
    }
}

QString Brain::platformName() {
#if defined(Q_OS_MACOS)
    return u"macos"_s;
#else
    return u"linux"_s;
#endif
}

QCoro::Task<FunctionResponse> Brain::invokeFunction(QString name, QJsonObject body) {
    co_return co_await client().functions().invoke(std::move(name), std::move(body));
}

// The "error" value as text: numbers without a fraction print as integers, structures as JSON.
static QString errorText(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    // The shortest form that reads back as the same number, instead of six digits: 429 gives "429"
    // and 0.1 gives "0.1".
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isBool()) return value.toBool() ? u"true"_s : u"false"_s;
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Only arrays get this far, since replyError filters out null and undefined first.
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
}

// A reply that is no object, or whose "error" is absent or null, yields defaultCode with the
// reply's status.
BrainException Brain::replyError(const FunctionResponse& response, const QString& defaultCode) {
    if (response.isObject()) {
        const QJsonValue error = response.object().value(u"error"_s);
        if (!error.isUndefined() && !error.isNull()) return BrainException(response.status, errorText(error));
    }
    return BrainException(response.status, defaultCode);
}

// Accepts exactly status 200 with an object. A 204, or a 200 carrying an array, throws with that
// status, so a BrainException may carry a 2xx status.
QJsonObject Brain::acceptObject(const FunctionResponse& response, const QString& defaultCode) {
    if (response.status == 200 && response.isObject()) return response.object();
    throw replyError(response, defaultCode);
}

// Otherwise the short error is kept as the code; without the status 0 case "connection failed"
// would take its place.
BrainException Brain::convertFunctionError(const FunctionException& failure) {
    // An unreachable function has no reply to take a code from.
    return BrainException(failure.status(), failure.status() == 0 ? unknownCode : failure.error());
}

// The path is held by value across the wait. A call before initialize throws when the task is
// awaited, as client() runs inside the coroutine.
QCoro::Task<QByteArray> Brain::getPublicObject(QString path, std::chrono::milliseconds timeout) {
    co_return co_await client().storage().getPublicObject(std::move(path), timeout);
}
