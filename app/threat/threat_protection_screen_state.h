#pragma once
// State of the Threat Protection screen: the halo pulse, the tunnel stage it follows, the switch
// (read when the screen opens, changed at once on a tap, set to the opposite value when the save
// fails) and the two security tools it leads to.

#include "threat/threat_protection_setting.h"
#include "vpn/vpn_stage.h"

#include <QColor>
#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

class ThreatProtectionScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table.")
    // true, false, or undefined while not yet read.
    Q_PROPERTY(QVariant enabled READ enabledValue NOTIFY statusChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY statusChanged)
    Q_PROPERTY(QString statusGlyph READ statusGlyph NOTIFY statusChanged)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY statusChanged)
    // "Turn on" has the prominent look, "Turn off" the quiet one.
    Q_PROPERTY(bool buttonProminent READ buttonProminent NOTIFY statusChanged)
    Q_PROPERTY(qreal glow READ glow NOTIFY glowChanged)
    Q_PROPERTY(qreal haloOpacity READ haloOpacity NOTIFY glowChanged)
    Q_PROPERTY(bool pulsing READ pulsing NOTIFY openChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)

public:
    // One run of the pulse, forward or back.
    static constexpr int pulseMs = 3000;

    explicit ThreatProtectionScreenState(QObject* parent = nullptr);
    ~ThreatProtectionScreenState() override;

    // The screen is shown: pulse, follow the stages, ask the current stage, read the switch.
    Q_INVOKABLE void open();
    // The screen is gone: the pulse stops and the stages are no longer followed.
    Q_INVOKABLE void close();
    // Whether the screen can be seen: a hidden rail destination stays open but its halo rests.
    Q_INVOKABLE void setShown(bool shown);
    Q_INVOKABLE void toggle();
    // The security tools are being laid out; call protection has nothing to add to them here.
    Q_INVOKABLE void layOutSecurityTools();
    Q_INVOKABLE void openScanner();
    Q_INVOKABLE void openDeviceScan();

    std::optional<bool> enabled() const { return m_setting.enabled(); }
    QVariant enabledValue() const { return m_setting.enabledValue(); }
    bool saving() const { return m_saving; }
    VpnStage stage() const { return m_stage; }
    QString statusText() const;
    QColor statusColor() const;
    QString statusGlyph() const;
    QString buttonLabel() const;
    bool buttonProminent() const { return enabled() == false; }
    qreal glow() const { return m_glow; }
    // (0.85 + 0.15 × glow) × 0.35
    qreal haloOpacity() const { return (0.85 + 0.15 * m_glow) * 0.35; }
    bool pulsing() const;
    bool isOpen() const { return m_open; }

signals:
    void statusChanged();
    void savingChanged();
    void glowChanged();
    void openChanged();

private:
    void updatePulse();
    void setStage(VpnStage stage);
    void setSaving(bool saving);
    QCoro::Task<> readStage();
    QCoro::Task<> save(bool value);

    ThreatProtectionSetting m_setting;
    QVariantAnimation* m_pulse;
    QMetaObject::Connection m_stages;
    VpnStage m_stage = VpnStage::disconnected;
    qreal m_glow = 0;
    bool m_saving = false;
    bool m_open = false;
    bool m_shown = true;
};
