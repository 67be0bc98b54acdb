/*
 * Holds an optional copy of the account's switch and announces its changes. load() fetches it in
 * the background, while set() shows a new value at once and saves it afterwards. save() alone
 * writes to the backend without touching the shown value, which leaves the revert to its caller.
 * Each change of the value passes through setEnabled().
 */
#include "threat/threat_protection_setting.h"

#include "backend/brain.h"
#include "platform/notices.h"

#include <QCoreApplication>
#include <QPointer>

ThreatProtectionSetting::ThreatProtectionSetting(QObject* parent)
    : QObject(parent) {}

void ThreatProtectionSetting::load() {
    loadTask();
}

QCoro::Task<> ThreatProtectionSetting::loadTask() {
    QPointer self = this;
    bool enabled = false;
    try {
        enabled = co_await Brain::instance().getThreatProtectionEnabled();
    } catch (const std::exception&) {
        co_return; // a background load; the switch keeps what it showed
    }
    if (self) setEnabled(enabled);
}

void ThreatProtectionSetting::set(bool value) {
    // Taken before setEnabled() overwrites it, since saveTask() needs it for the revert.
    const std::optional<bool> previous = m_enabled;
    setEnabled(value);
    saveTask(value, previous);
}

QCoro::Task<std::optional<QString>> ThreatProtectionSetting::save(bool value) {
    try {
        co_await Brain::instance().setThreatProtection(value);
    } catch (const std::exception& error) {
        // The exception becomes a returned text, so callers test the optional instead of catching.
        co_return QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<> ThreatProtectionSetting::saveTask(bool value, std::optional<bool> previous) {
    QPointer self = this;
    const std::optional<QString> failure = co_await save(value);
    if (!self || !failure) co_return;
    // The value it had before the tap, not the negation: a switch never read stays unknown.
    setEnabled(previous);
    Notices::instance().tellFailure(saveFailureText(*failure));
}

QString ThreatProtectionSetting::saveFailureText(const QString& failure) {
    return QCoreApplication::translate("ThreatProtection", "Could not save: %1").arg(failure);
}

void ThreatProtectionSetting::setEnabled(std::optional<bool> value) {
    // An empty optional differs from false, so a first read of false still signals.
    if (value == m_enabled) return;
    m_enabled = value;
    emit enabledChanged();
}

QVariant ThreatProtectionSetting::enabledValue() const {
    // An invalid QVariant is undefined in QML.
    return m_enabled ? QVariant(*m_enabled) : QVariant();
}
