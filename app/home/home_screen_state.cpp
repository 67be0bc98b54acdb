/*
 * Connects the home screen's pieces to one another and carries out the actions that span them.
 * Navigation asks for reloads by signal, and changes of the VPN's connected state are passed on to
 * threat blocking. open() starts the first loads, and a location picked on the locations page
 * comes back through a coroutine to the connection.
 */
#include "home/home_screen_state.h"

#include "platform/feedback.h"
#include "scan/malware_db.h"

#include <QMetaMethod>
#include <QPointer>

HomeScreenState::HomeScreenState(QObject* parent)
    : QObject(parent)
    , m_navigator(HomeNavigator::createDefault()) {
    connect(&m_navigation, &HomeNavigation::threatSettingReloadWanted, &m_threatProtection,
            &ThreatProtectionSetting::load);
    connect(&m_navigation, &HomeNavigation::dwmSummaryReloadWanted, &m_darkWeb, &DwmSummaryState::load);
    connect(&m_connection, &VpnConnection::isConnectedChanged, this,
            [this] { m_threatBlocking.setConnected(m_connection.isConnected()); });
    connect(&m_threatBlocking, &ThreatBlocking::activeChanged, this,
            &HomeScreenState::threatBlockingActiveChanged);
}

void HomeScreenState::open() {
    if (m_opened) return;
    m_opened = true;
    m_connection.open();
    m_threatProtection.load();
    m_connection.loadRecents();
    m_darkWeb.load();
    m_updateNotice.check();
    // The refresh waits for the database to load and captures nothing of this object, so the
    // screen may be gone by then.
    MalwareDb::instance().ensureLoaded().then([] { MalwareDb::instance().refresh(); });
}

void HomeScreenState::openLocations() {
    Feedback::instance().selectionClick();
    openLocationsTask();
}

QCoro::Task<> HomeScreenState::openLocationsTask() {
    // The page can close after this object is destroyed: the pointer then reads null and the pick
    // is dropped, while the local copy keeps the navigator alive until the call completes.
    QPointer self = this;
    const auto navigator = m_navigator;
    const std::optional<QString> picked = co_await navigator->openLocations(m_connection.selected().code);
    if (self && picked) m_connection.switchLocation(*picked);
}

void HomeScreenState::activateLayer(const QString& id) {
    if (id == QLatin1String("vpn")) {
        if (!m_connection.isBusy()) m_connection.toggle();
    } else if (id == QLatin1String("threat")) {
        m_navigation.switchTab(HomeNavigation::threatTab);
    } else if (id == QLatin1String("dwm")) {
        m_navigation.switchTab(HomeNavigation::securityTab);
    }
}

void HomeScreenState::openProfile() {
    Feedback::instance().lightImpact();
    m_navigator->openProfile();
}

void HomeScreenState::openSettings() {
    Feedback::instance().lightImpact();
    m_navigator->openSettings();
}

void HomeScreenState::watchSecurity(QObject* securityState) {
    if (!securityState) return;
    // The object is known only as a QObject, so its signal is found by name; without one, nothing
    // is connected.
    const int signal = securityState->metaObject()->indexOfSignal("summaryChanged()");
    if (signal < 0) return;
    const QMetaObject* summary = m_darkWeb.metaObject();
    connect(securityState, securityState->metaObject()->method(signal), &m_darkWeb,
            summary->method(summary->indexOfMethod("load()")));
}
