/*
 * Drives the screen from two inputs, the switch value in m_setting and the tunnel stage, from
 * which the status text, colour and glyph are computed on each read. open() starts the pulse,
 * follows the stages and begins both reads; close() undoes the first two and also runs from the
 * destructor. A tap shows the new value first, and save() then keeps or reverses it while m_saving
 * holds off further taps.
 */
#include "threat/threat_protection_screen_state.h"

#include "backend/brain.h"
#include "navigation/navigator.h"
#include "platform/feedback.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "threat/call_protection.h"
#include "threat/threat_status.h"
#include "vpn/vpn_service.h"

#include <QPointer>
#include <QVariantAnimation>

ThreatProtectionScreenState::ThreatProtectionScreenState(QObject* parent)
    : QObject(parent)
    , m_pulse(new QVariantAnimation(this)) {
    // Forward and back for ever: 0 → 1 in one run, back to 0 in the next.
    m_pulse->setDuration(2 * pulseMs);
    m_pulse->setStartValue(0.0);
    // With pulseMs at 3000 the glow peaks after 3000 ms and is back at 0 after 6000 ms, so one
    // loop joins the next without a jump.
    m_pulse->setKeyValueAt(0.5, 1.0);
    m_pulse->setEndValue(0.0);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_glow = value.toReal();
        emit glowChanged();
    });
    connect(&m_setting, &ThreatProtectionSetting::enabledChanged, this,
            &ThreatProtectionScreenState::statusChanged);
}

ThreatProtectionScreenState::~ThreatProtectionScreenState() {
    close();
}

void ThreatProtectionScreenState::open() {
    // A second call would connect the stage signal twice and lose the handle of the first
    // connection.
    if (m_open) return;
    m_open = true;
    // Comes before openChanged, which is also the notify signal of pulsing: a binding that rereads
    // it must find the animation already in its new state.
    updatePulse();
    m_stages =
        connect(&VpnService::instance(), &VpnService::stages, this, &ThreatProtectionScreenState::setStage);
    emit openChanged();
    readStage();
    m_setting.load();
}

void ThreatProtectionScreenState::close() {
    if (!m_open) return;
    m_open = false;
    updatePulse();
    disconnect(m_stages);
    emit openChanged();
}

void ThreatProtectionScreenState::setShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    updatePulse();
    emit openChanged();
}

// Sixty steps a second cost a tenth of a core: only while someone can see them.
void ThreatProtectionScreenState::updatePulse() {
    if (m_open && m_shown) {
        if (m_pulse->state() != QAbstractAnimation::Running) m_pulse->start();
    } else {
        // The glow stays at its last value; the next start begins again from 0.
        m_pulse->stop();
    }
}

bool ThreatProtectionScreenState::pulsing() const {
    return m_pulse->state() == QAbstractAnimation::Running;
}

QCoro::Task<> ThreatProtectionScreenState::readStage() {
    // The object may be destroyed while the coroutine waits, so it is reached through self
    // afterwards.
    QPointer self = this;
    VpnStage stage = VpnStage::disconnected;
    try {
        stage = co_await VpnService::instance().currentStage();
    } catch (const std::exception& failure) {
        qCInfo(lcVpn) << "the tunnel's stage could not be read:" << failure.what();
        co_return;
    }
    // An answer that arrives after close() is dropped.
    if (self && self->m_open) self->setStage(stage);
}

void ThreatProtectionScreenState::setStage(VpnStage stage) {
    if (stage == m_stage) return;
    m_stage = stage;
    emit statusChanged();
}

QString ThreatProtectionScreenState::statusText() const {
    return threatStatus(enabled(), m_stage).text;
}

QColor ThreatProtectionScreenState::statusColor() const {
    return QColor::fromRgba(threatStatus(enabled(), m_stage).color);
}

QString ThreatProtectionScreenState::statusGlyph() const {
    return threatStatus(enabled(), m_stage).glyph;
}

QString ThreatProtectionScreenState::buttonLabel() const {
    return threatButtonLabel(enabled());
}

void ThreatProtectionScreenState::toggle() {
    // One save at a time: a second tap could otherwise be overwritten by the first one's revert.
    if (m_saving) return;
    Feedback::instance().lightImpact();
    // A switch not yet read counts as on, so unknown and true both ask for false, and false asks
    // for true.
    const bool value = !enabled().value_or(true);
    m_setting.setEnabled(value);
    // Set before save(), which runs on this stack until it first suspends; if it finished there,
    // setting the flag afterwards would leave it stuck.
    setSaving(true);
    save(value);
}

QCoro::Task<> ThreatProtectionScreenState::save(bool value) {
    QPointer self = this;
    const std::optional<QString> failure = co_await ThreatProtectionSetting::save(value);
    if (!self) co_return;
    if (failure) {
        // The opposite of what was asked, also when the switch had never been read.
        m_setting.setEnabled(!value);
        Brain::instance().logError(QStringLiteral("threat_protection"), QStringLiteral("toggle_failed"),
                                   *failure);
        Notices::instance().tellFailure(ThreatProtectionSetting::saveFailureText(*failure));
    }
    setSaving(false);
}

void ThreatProtectionScreenState::setSaving(bool saving) {
    if (saving == m_saving) return;
    m_saving = saving;
    emit savingChanged();
}

void ThreatProtectionScreenState::layOutSecurityTools() {
    CallProtection::instance();
}

void ThreatProtectionScreenState::openScanner() {
    Feedback::instance().selectionClick();
    Navigator::instance().open(Route::Scanner);
}

void ThreatProtectionScreenState::openDeviceScan() {
    Feedback::instance().selectionClick();
    Navigator::instance().open(Route::DeviceScan);
}
