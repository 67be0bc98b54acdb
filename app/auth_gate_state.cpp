/*
 * Keeps a signed-in flag in step with the backend's session and turns scan links into an opened
 * scanner page. A link is only a signal: the thing to scan is fetched from SharedScan, turned into
 * a ScanRequest and handed to the navigator as a map. start() wires both parts and has to run
 * before either reacts; until then the flag keeps its value from construction.
 */
#include "auth_gate_state.h"

#include "backend/brain.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "platform/log.h"

#include <QPointer>

namespace {
constexpr auto scanHost = "scan";

// The words of a shared item's "type", which are also the scanner page's request kinds.
constexpr auto fileKind = "file";
constexpr auto messageKind = "message";
constexpr auto linkKind = "link";

QString kindCode(ScanRequestKind kind) {
    switch (kind) {
    case ScanRequestKind::file:
        return QLatin1String(fileKind);
    case ScanRequestKind::message:
        return QLatin1String(messageKind);
    case ScanRequestKind::link:
        // Leaving the switch instead of returning gives link and a value outside the enum the same
        // result, and no default branch hides a new kind from the compiler.
        break;
    }
    return QLatin1String(linkKind);
}
} // namespace

bool isScanLink(const QUrl& link) {
    return link.scheme() == QLatin1String(AppIdentity::linkScheme) && link.host() == QLatin1String(scanHost);
}

std::optional<ScanRequest> scanRequestFor(const SharedItem& item) {
    const QString value = item.value(QStringLiteral("value"));
    if (value.isEmpty()) return std::nullopt;
    const QString type = item.value(QStringLiteral("type"));
    ScanRequestKind kind = ScanRequestKind::link;
    if (type == QLatin1String(fileKind))
        kind = ScanRequestKind::file;
    else if (type == QLatin1String(messageKind))
        kind = ScanRequestKind::message;
    // A type that is neither file nor message counts as a link, and only a file gets a path;
    // scanRequestProperties() leaves the key out for the others.
    return ScanRequest{kind, value, kind == ScanRequestKind::file ? sharedFilePath(item) : QByteArray()};
}

QVariantMap scanRequestProperties(const ScanRequest& request) {
    QVariantMap properties{{QStringLiteral("kind"), kindCode(request.kind)},
                           {QStringLiteral("value"), request.value}};
    if (request.kind == ScanRequestKind::file) properties.insert(QStringLiteral("path"), request.path);
    return properties;
}

AuthGateState::AuthGateState(QObject* parent)
    : QObject(parent)
    , m_signedIn(hasSession()) {}

bool AuthGateState::hasSession() {
    return Brain::instance().currentSession().has_value();
}

QString AuthGateState::currentKey() const {
    return QLatin1String(m_signedIn ? homeKey : authKey);
}

void AuthGateState::refresh() {
    const bool now = hasSession();
    // Events that leave the session in place, such as a renewed token, end here, so the page is
    // not switched for them.
    if (now == m_signedIn) return;
    m_signedIn = now;
    emit signedInChanged();
}

void AuthGateState::start() {
    if (m_started) return;
    m_started = true;
    // The kind of event does not matter: every event re-reads the session. The context ends the
    // subscription when the gate goes away.
    Brain::instance().onAuthStateChange(this, [this](AuthChangeEvent) { refresh(); });
    listenForLaunchLink();
    connect(&DeepLinks::instance(), &DeepLinks::linkReceived, this,
            [this](const QUrl& link) { handleScanLink(link); });
}

QCoro::Task<> AuthGateState::listenForLaunchLink() {
    QPointer self = this;
    const std::optional<QUrl> link = co_await DeepLinks::instance().getInitialLink();
    if (self && link) handleScanLink(*link);
}

QCoro::Task<> AuthGateState::handleScanLink(QUrl link) {
    if (!isScanLink(link)) co_return;
    QPointer self = this;
    // The item is taken before the session is looked at, so one shared while signed out goes no
    // further.
    const std::optional<SharedItem> item = co_await SharedScan::instance().take();
    if (!self || !item) co_return;
    // Asked of the backend itself, after the wait, because the session can have ended meanwhile.
    if (!hasSession()) co_return;
    const std::optional<ScanRequest> request = scanRequestFor(*item);
    if (!request) {
        qCInfo(lcHome) << "a shared item without a value was dropped";
        co_return;
    }
    Navigator& navigator = Navigator::instance();
    if (!navigator.exists()) co_return;
    navigator.open(Route::Scanner, {{QStringLiteral("request"), scanRequestProperties(*request)}});
}
