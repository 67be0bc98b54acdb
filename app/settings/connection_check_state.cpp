/*
 * Runs one check of DNS and IPv6 leaks at a time and keeps its outcome for display. run sets the
 * running flag and starts check, which reads the system state, evaluates it and replaces the
 * previous findings.
 */
#include "settings/connection_check_state.h"

#include "vpn/connection_check_reader.h"
#include "vpn/vpn_service.h"

#include <QPointer>
#include <QVariantMap>

namespace {

ConnectionCheckState::Source& source() {
    // One source shared by all instances; while it is empty, check reads the real system state.
    static ConnectionCheckState::Source chosen;
    return chosen;
}

} // namespace

ConnectionCheckState::ConnectionCheckState(QObject* parent)
    : QObject(parent) {}

void ConnectionCheckState::setSource(Source chosen) {
    source() = std::move(chosen);
}

void ConnectionCheckState::run() {
    if (m_running) return;
    m_running = true;
    emit changed();
    check();
}

QCoro::Task<> ConnectionCheckState::check() {
    QPointer<ConnectionCheckState> self(this);
    std::optional<ConnectionCheck::Result> result;
    try {
        ConnectionCheck::SystemState state;
        if (source())
            state = co_await source()();
        else
            state = co_await ConnectionCheck::readSystemState(QString::fromLatin1(VpnService::tunnelName));
        result = ConnectionCheck::evaluate(state, QString::fromLatin1(VpnService::tunnelName));
    } catch (const std::runtime_error&) {
        // An empty result marks the failure, whether reading or evaluating threw.
        result.reset();
    }
    // The object may have been destroyed during the wait, so no member is touched before this.
    if (!self) co_return;
    m_running = false;
    m_checked = true;
    m_failed = !result;
    m_findings.clear();
    m_leakFound = result && !result->leaks.isEmpty();
    if (result)
        for (const ConnectionCheck::Result::Finding& finding : result->findings())
            m_findings.append(QVariantMap{{QStringLiteral("text"), finding.text},
                                          {QStringLiteral("warning"), finding.warning}});
    emit changed();
}

QString ConnectionCheckState::summary() const {
    // Tested first, so a repeated check does not show the previous outcome.
    if (m_running) return tr("Checking…");
    if (!m_checked) return tr("See whether DNS and IPv6 stay inside the VPN.");
    if (m_failed) return tr("The system's network state could not be read.");
    return m_leakFound ? tr("A leak was found beside the VPN.") : tr("No leak found.");
}
