/*
 * Keeps one flag, whether the backend holds a session, and turns it into the page key the gate
 * shows. Auth events lead to refresh, which re-reads the session and signals only a real change.
 * Scan links, from the launch or received later, meet in handleScanLink, which takes the shared
 * item and opens the scanner if a session exists.
 */
#include "auth_gate_state.h"

#include "backend/brain.h"
#include "navigation/navigator.h"
#include "platform/deep_links.h"
#include "platform/log.h"
#include "scan/scan_request.h"

#include <QPointer>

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
    // The gate can be destroyed while the wait is suspended, so self is tested before a member is
    // used.
    QPointer self = this;
    const std::optional<QUrl> link = co_await DeepLinks::instance().getInitialLink();
    if (self && link) handleScanLink(*link);
}

QCoro::Task<> AuthGateState::handleScanLink(QUrl link) {
    if (!isScanLink(link)) co_return;
    QPointer self = this;
    const std::optional<SharedItem> item = co_await SharedScan::instance().take();
    if (!self || !item) co_return;
    // Asked after the wait, because the session can end meanwhile; it reads the backend itself,
    // not the flag.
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
