#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Where the home screen stands: the desktop rail's destination and the mobile tab. Moving asks
// for a reload of what the new section shows.
class HomeNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its navigation.")
    Q_PROPERTY(PelmoraRailDest dest READ dest NOTIFY destChanged)
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
    // The rail's buttons in order: {dest, route of the pane (none for the home's own), label}.
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)

public:
    enum class PelmoraRailDest { vpn, threat, darkWeb, security, apps };
    Q_ENUM(PelmoraRailDest)

    // The mobile tabs.
    static constexpr int homeTab = 0;
    static constexpr int threatTab = 1;
    static constexpr int securityTab = 2;
    static constexpr int profileTab = 3;

    explicit HomeNavigation(QObject* parent = nullptr);

    Q_INVOKABLE void selectDest(HomeNavigation::PelmoraRailDest dest);
    Q_INVOKABLE void switchTab(int index);

    PelmoraRailDest dest() const { return m_dest; }
    int tab() const { return m_tab; }
    static QVariantList destinations();

signals:
    void destChanged();
    void tabChanged();
    void threatSettingReloadWanted();
    void dwmSummaryReloadWanted();

private:
    PelmoraRailDest m_dest = PelmoraRailDest::vpn;
    int m_tab = homeTab;
};
