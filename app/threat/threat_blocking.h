#pragma once
// Whether Threat Protection blocks right now: while connected, unless its switch is known to be
// off. The home owns one; the products section beside it follows it without knowing the home.

#include "threat/threat_protection_setting.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ThreatBlocking : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home owns the blocking flag.")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit ThreatBlocking(ThreatProtectionSetting& setting, QObject* parent = nullptr);

    ThreatProtectionSetting* setting() { return &m_setting; }
    bool active() const { return m_active; }
    // The tunnel came up or went down.
    void setConnected(bool connected);

signals:
    void activeChanged();

private:
    void refresh();

    ThreatProtectionSetting& m_setting;
    bool m_connected = false;
    bool m_active = false;
};
