#pragma once

#include "account/dwm_summary_state.h"
#include "home/home_look.h"
#include "home/home_navigation.h"
#include "home/home_navigator.h"
#include "settings/update_notice.h"
#include "threat/threat_blocking.h"
#include "threat/threat_protection_setting.h"
#include "vpn/vpn_connection.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The non-visual half of the home screen: its pieces, each with its own notifications, the
// opening sequence, and the actions that span pieces or open pages over the screen.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(VpnConnection* connection READ connection CONSTANT)
    Q_PROPERTY(ThreatProtectionSetting* threatProtection READ threatProtection CONSTANT)
    Q_PROPERTY(DwmSummaryState* darkWeb READ darkWeb CONSTANT)
    Q_PROPERTY(UpdateNotice* updateNotice READ updateNotice CONSTANT)
    Q_PROPERTY(HomeNavigation* navigation READ navigation CONSTANT)
    Q_PROPERTY(HomeLook* look READ look CONSTANT)
    Q_PROPERTY(ThreatBlocking* threatBlocking READ threatBlocking CONSTANT)
    Q_PROPERTY(bool threatBlockingActive READ threatBlockingActive NOTIFY threatBlockingActiveChanged)

public:
    explicit HomeScreenState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { open(); }
    // The opening sequence; runs once (QML runs it when the screen is created).
    Q_INVOKABLE void open();
    void setNavigator(std::shared_ptr<HomeNavigator> navigator) { m_navigator = std::move(navigator); }

    Q_INVOKABLE void openLocations();
    // The mobile nudge row: "vpn", "threat" or "dwm".
    Q_INVOKABLE void activateLayer(const QString& id);
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openSettings();
    // The embedded security screen's state: when it reports a change of its summary
    // (summaryChanged()), the dark web summary is read again.
    Q_INVOKABLE void watchSecurity(QObject* securityState);

    VpnConnection* connection() { return &m_connection; }
    ThreatProtectionSetting* threatProtection() { return &m_threatProtection; }
    DwmSummaryState* darkWeb() { return &m_darkWeb; }
    UpdateNotice* updateNotice() { return &m_updateNotice; }
    HomeNavigation* navigation() { return &m_navigation; }
    HomeLook* look() { return &m_look; }
    ThreatBlocking* threatBlocking() { return &m_threatBlocking; }
    bool threatBlockingActive() const { return m_threatBlocking.active(); }

signals:
    void threatBlockingActiveChanged();

private:
    QCoro::Task<> openLocationsTask();

    VpnConnection m_connection;
    ThreatProtectionSetting m_threatProtection;
    ThreatBlocking m_threatBlocking{m_threatProtection};
    DwmSummaryState m_darkWeb;
    UpdateNotice m_updateNotice;
    HomeNavigation m_navigation;
    HomeLook m_look{m_connection, m_threatProtection, m_darkWeb};
    bool m_opened = false;
    std::shared_ptr<HomeNavigator> m_navigator;
};
