#include "home/home_navigation.h"

#include "platform/feedback.h"

#include <QCoreApplication>

HomeNavigation::HomeNavigation(QObject* parent)
    : QObject(parent) {}

void HomeNavigation::selectDest(PelmoraRailDest dest) {
    if (dest == m_dest) return;
    Feedback::instance().selectionClick();
    m_dest = dest;
    emit destChanged();
    if (dest == PelmoraRailDest::vpn || dest == PelmoraRailDest::threat) emit threatSettingReloadWanted();
    if (dest == PelmoraRailDest::vpn || dest == PelmoraRailDest::darkWeb) emit dwmSummaryReloadWanted();
}

void HomeNavigation::switchTab(int index) {
    if (index == m_tab) return;
    Feedback::instance().selectionClick();
    m_tab = index;
    emit tabChanged();
    if (index == homeTab || index == threatTab) emit threatSettingReloadWanted();
    if (index == homeTab) emit dwmSummaryReloadWanted();
}

QVariantList HomeNavigation::destinations() {
    static const std::pair<PelmoraRailDest, const char*> labels[] = {
        {PelmoraRailDest::vpn, QT_TRANSLATE_NOOP("HomeNavigation", "VPN")},
        {PelmoraRailDest::threat, QT_TRANSLATE_NOOP("HomeNavigation", "Threat Protection")},
        {PelmoraRailDest::darkWeb, QT_TRANSLATE_NOOP("HomeNavigation", "Dark Web Monitor")},
        {PelmoraRailDest::security, QT_TRANSLATE_NOOP("HomeNavigation", "Antivirus")},
        {PelmoraRailDest::apps, QT_TRANSLATE_NOOP("HomeNavigation", "Apps")},
    };
    QVariantList list;
    for (const auto& [dest, label] : labels)
        list.append(
            QVariantMap{{QStringLiteral("dest"), static_cast<int>(dest)},
                        {QStringLiteral("label"), QCoreApplication::translate("HomeNavigation", label)}});
    return list;
}
