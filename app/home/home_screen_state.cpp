#include "home/home_screen_state.h"

#include "backend/brain.h"
#include "platform/feedback.h"
#include "vpn/recents_store.h"
#include "scan/malware_db.h"
#include "settings/settings_store.h"
#include "vpn/brain_vpn.h"
#include "vpn/vpn_service.h"

#include <QCoroTimer>
#include <QEasingCurve>
#include <QPointF>
#include <QPointer>

namespace {

QEasingCurve connectCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.16, 1.0), QPointF(0.3, 1.0), QPointF(1.0, 1.0));
    return curve;
}

qreal animationValue(const QVariantAnimation& animation) {
    return animation.currentValue().toReal();
}

} // namespace

HomeScreenState::HomeScreenState(QObject* parent)
    : QObject(parent)
    , m_selected(availableCountries().front())
    , m_updateStatus(UpdateStatus::noUpdate(UpdateService::defaultDownloadUrl()))
    , m_navigator(HomeNavigator::createDefault()) {
    // Idle pulse: forward and back for ever.
    m_pulseCtrl.setDuration(2 * pulseMs);
    m_pulseCtrl.setKeyValues({{0.0, 0.0}, {0.5, 1.0}, {1.0, 0.0}});
    m_pulseCtrl.setLoopCount(-1);
    m_connectCtrl.setDuration(connectMs);
    m_connectCtrl.setStartValue(0.0);
    m_connectCtrl.setEndValue(0.0);
    m_connectCtrl.setEasingCurve(connectCurve());
    m_pressCtrl.setDuration(pressMs);
    m_pressCtrl.setStartValue(0.0);
    m_pressCtrl.setEndValue(0.0);
    for (auto* animation : {&m_pulseCtrl, &m_connectCtrl, &m_pressCtrl})
        connect(animation, &QVariantAnimation::valueChanged, this, &HomeScreenState::animationChanged);
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        if (!m_connectedAt) return;
        m_elapsedMs = m_connectedAt->msecsTo(QDateTime::currentDateTime());
        emit changed();
    });
    m_firstStageWait.setSingleShot(true);
    m_firstStageWait.setInterval(firstStageWaitMs);
    connect(&m_firstStageWait, &QTimer::timeout, this, &HomeScreenState::maybeAutoConnect);
}

HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::open() {
    if (m_opened) return;
    m_opened = true;
    m_pulseCtrl.start();
    VpnService& vpn = VpnService::instance();
    const bool wasInitialized = vpn.isInitialized();
    // Not awaited: the true stage arrives on the stream.
    vpn.initialize().then([] {}, [](const std::exception&) {});
    connect(&vpn, &VpnService::stages, this, [this](VpnStage stage) {
        const bool first = !m_stageEventSeen;
        m_stageEventSeen = true;
        handleStage(stage);
        if (first && m_firstStageWait.isActive()) {
            m_firstStageWait.stop();
            maybeAutoConnect();
        }
    });
    openingStage().then([this, guard = QPointer(this), wasInitialized] {
        if (!guard) return;
        // A service that was already running answered the true stage; otherwise the first
        // report on the stream (or a short wait without one) decides.
        if (wasInitialized || m_stageEventSeen)
            maybeAutoConnect();
        else
            m_firstStageWait.start();
    });
    loadThreatEnabled();
    loadRecents();
    loadDwm();
    checkForUpdate();
    MalwareDb::instance().ensureLoaded().then([] { MalwareDb::instance().refresh(); });
}

QCoro::Task<> HomeScreenState::openingStage() {
    QPointer self = this;
    VpnStage stage = VpnStage::disconnected;
    try {
        stage = co_await VpnService::instance().currentStage();
    } catch (const std::exception&) {
        // An unanswered stage query leaves the screen's stage as it is.
        co_return;
    }
    if (self) handleStage(stage);
}

void HomeScreenState::maybeAutoConnect() {
    if (m_autoConnectTried) return;
    m_autoConnectTried = true;
    if (!SettingsStore::instance().autoConnect()) return;
    if (m_stage == VpnStage::connected || isBusy()) return;
    startConnect();
}

void HomeScreenState::toggle() {
    if (isBusy()) return;
    Feedback::instance().lightImpact();
    if (m_stage == VpnStage::connected)
        disconnectTask();
    else
        startConnect();
}

QCoro::Task<> HomeScreenState::disconnectTask() {
    QPointer self = this;
    std::optional<QString> failure;
    try {
        co_await VpnService::instance().disconnect();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self || !failure) co_return;
    Brain::instance().logError(QStringLiteral("connect"), QStringLiteral("disconnect_failed"), *failure);
    emit errorShown(QStringLiteral("Could not disconnect: ") + *failure);
}

QCoro::Task<> HomeScreenState::startConnect() {
    QPointer self = this;
    m_starting = true;
    emit changed();
    const QString code = m_selected.code;
    std::optional<ConnectError> failure;
    try {
        const VpnConfig config = co_await getVpnConfig(Brain::instance(), code);
        if (!self) co_return;
        co_await VpnService::instance().connect(config.endpoint, config.wgQuickConfig, code);
        if (!self) co_return;
        co_await rememberLocation(code);
    } catch (const std::exception& error) {
        failure = friendlyConnectError(error);
    }
    if (!self || !failure) co_return;
    m_starting = false;
    emit changed();
    if (failure->log)
        Brain::instance().logError(QStringLiteral("connect"), failure->log->first, failure->log->second);
    showConnectError(failure->message);
}

HomeScreenState::ConnectError HomeScreenState::friendlyConnectError(const std::exception& failure) {
    static const QString tryAgain =
        QStringLiteral("Could not connect right now. Please try again in a moment.");
    if (const auto* brain = dynamic_cast<const BrainException*>(&failure)) {
        if (brain->status() == 401)
            return {QStringLiteral("Your sign-in has expired. Sign in again to reconnect."), {}};
        const std::pair<QString, QString> row{QStringLiteral("brain_") + QString::number(brain->status()),
                                              brain->error()};
        if (brain->error() == QLatin1String("unknown_country"))
            return {QStringLiteral("That country isn't available right now."), row};
        return {tryAgain, row};
    }
    return {tryAgain, std::pair{QStringLiteral("unexpected"), QString::fromUtf8(failure.what())}};
}

void HomeScreenState::showConnectError(const QString& text) {
    Feedback::instance().heavyImpact();
    emit errorShown(text);
}

void HomeScreenState::handleStage(VpnStage stage) {
    const bool wasConnected = m_stage == VpnStage::connected;
    m_stage = stage;
    m_starting = false;
    if (stage == VpnStage::connected && !wasConnected) {
        m_connectedAt = QDateTime::currentDateTime();
        m_elapsedMs = 0;
        m_ticker.start();
        animateConnect(1.0);
        Feedback::instance().mediumImpact();
    } else if (wasConnected && stage != VpnStage::connected) {
        m_ticker.stop();
        m_connectedAt.reset();
        m_elapsedMs = 0;
        animateConnect(0.0);
        Feedback::instance().lightImpact();
    }
    emit changed();
}

void HomeScreenState::animateConnect(qreal target) {
    const qreal from = animationValue(m_connectCtrl);
    m_connectCtrl.stop();
    m_connectCtrl.setStartValue(from);
    m_connectCtrl.setEndValue(target);
    m_connectCtrl.start();
}

void HomeScreenState::switchLocation(const QString& code) {
    const bool wasConnected = m_stage == VpnStage::connected;
    const Country& country = countryByCode(code);
    if (country.code != m_selected.code) {
        m_selected = country;
        emit changed();
    }
    rememberLocation(country.code);
    Feedback::instance().selectionClick();
    if (wasConnected) switchTask(country, wasConnected);
}

QCoro::Task<> HomeScreenState::switchTask(Country, bool) {
    QPointer self = this;
    try {
        co_await VpnService::instance().disconnect();
    } catch (const std::exception&) {
        // The new connection replaces whatever the old one left behind.
    }
    const std::chrono::milliseconds pause(switchPauseMs);
    co_await QCoro::sleepFor(pause);
    if (self) startConnect();
}

void HomeScreenState::selectServer(const QString& code) {
    Feedback::instance().selectionClick();
    const Country& country = countryByCode(code);
    if (country.code == m_selected.code) return;
    m_selected = country;
    emit changed();
}

void HomeScreenState::openLocations() {
    Feedback::instance().selectionClick();
    openLocationsTask();
}

QCoro::Task<> HomeScreenState::openLocationsTask() {
    QPointer self = this;
    const auto navigator = m_navigator;
    const std::optional<QString> picked = co_await navigator->openLocations(m_selected.code);
    if (self && picked) switchLocation(*picked);
}

QCoro::Task<> HomeScreenState::rememberLocation(QString code) {
    QPointer self = this;
    QStringList codes;
    try {
        codes = co_await RecentsStore::instance().push(code);
    } catch (const std::exception&) {
        // The recents are a convenience; a preferences failure must not undo a connect.
        co_return;
    }
    if (self) setRecents(codes);
}

QCoro::Task<> HomeScreenState::loadRecents() {
    QPointer self = this;
    QStringList codes;
    try {
        codes = co_await RecentsStore::instance().load();
    } catch (const std::exception&) {
        co_return; // a background load of the home screen; nothing to show
    }
    if (self) setRecents(codes);
}

void HomeScreenState::setRecents(const QStringList& codes) {
    m_recents.clear();
    for (const QString& code : codes)
        m_recents.append(countryByCode(code));
    emit changed();
}

QVariantList HomeScreenState::recentsList() const {
    QVariantList list;
    for (const Country& country : m_recents)
        list.append(country.toVariantMap());
    return list;
}

void HomeScreenState::loadThreatEnabled() {
    loadThreatTask();
}

QCoro::Task<> HomeScreenState::loadThreatTask() {
    QPointer self = this;
    bool enabled = false;
    try {
        enabled = co_await Brain::instance().getThreatProtectionEnabled();
    } catch (const std::exception&) {
        co_return; // a background load; the switch keeps what it showed
    }
    if (!self) co_return;
    m_threatEnabled = enabled;
    emit changed();
}

void HomeScreenState::setThreatEnabled(bool value) {
    const std::optional<bool> previous = m_threatEnabled;
    m_threatEnabled = value;
    emit changed();
    setThreatTask(value, previous);
}

QCoro::Task<> HomeScreenState::setThreatTask(bool value, std::optional<bool> previous) {
    QPointer self = this;
    std::optional<QString> failure;
    try {
        co_await Brain::instance().setThreatProtection(value);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self || !failure) co_return;
    m_threatEnabled = previous;
    emit changed();
    emit errorShown(QStringLiteral("Could not save: ") + *failure);
}

QVariant HomeScreenState::threatEnabledValue() const {
    return m_threatEnabled ? QVariant(*m_threatEnabled) : QVariant();
}

void HomeScreenState::loadDwm() {
    loadDwmTask();
}

QCoro::Task<> HomeScreenState::loadDwmTask() {
    QPointer self = this;
    std::optional<DwmSummary> summary;
    try {
        summary = co_await Brain::instance().listBreaches();
    } catch (const std::exception&) {
        co_return; // a background load; the summary keeps what it showed
    }
    if (!self) co_return;
    m_dwmOn = !summary->assets.isEmpty() || summary->enabled;
    m_dwmHits = summary->totalHits;
    emit changed();
}

QCoro::Task<> HomeScreenState::checkForUpdate() {
    QPointer self = this;
    const UpdateStatus status = co_await UpdateService::instance().check();
    if (!self || status.kind == UpdateKind::none) co_return;
    m_updateStatus = status;
    emit changed();
}

void HomeScreenState::setUpdateDismissed(bool value) {
    if (value == m_updateDismissed) return;
    m_updateDismissed = value;
    emit changed();
}

void HomeScreenState::selectDest(const QString& dest) {
    if (dest == m_dest) return;
    Feedback::instance().selectionClick();
    m_dest = dest;
    emit changed();
    if (dest == QLatin1String("vpn") || dest == QLatin1String("threat")) loadThreatEnabled();
    if (dest == QLatin1String("vpn") || dest == QLatin1String("darkWeb")) loadDwm();
}

void HomeScreenState::switchTab(int index) {
    if (index == m_tab) return;
    Feedback::instance().selectionClick();
    m_tab = index;
    emit changed();
    if (index == 0 || index == 1) loadThreatEnabled();
    if (index == 0) loadDwm();
}

void HomeScreenState::activateLayer(const QString& id) {
    if (id == QLatin1String("vpn")) {
        if (!isBusy()) toggle();
    } else if (id == QLatin1String("threat")) {
        switchTab(1);
    } else if (id == QLatin1String("dwm")) {
        switchTab(2);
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

void HomeScreenState::pressStart() {
    m_pressCtrl.stop();
    m_pressCtrl.setStartValue(animationValue(m_pressCtrl));
    m_pressCtrl.setEndValue(1.0);
    m_pressCtrl.start();
}

void HomeScreenState::pressEnd() {
    m_pressCtrl.stop();
    m_pressCtrl.setStartValue(animationValue(m_pressCtrl));
    m_pressCtrl.setEndValue(0.0);
    m_pressCtrl.start();
}

qreal HomeScreenState::pulse() const {
    return animationValue(m_pulseCtrl);
}

qreal HomeScreenState::connectProgress() const {
    return animationValue(m_connectCtrl);
}

qreal HomeScreenState::press() const {
    return animationValue(m_pressCtrl);
}

QString HomeScreenState::fmtElapsed(qint64 ms) {
    const qint64 totalSeconds = ms / 1000;
    const qint64 h = totalSeconds / 3600;
    const qint64 m = totalSeconds / 60 - 60 * h;
    const qint64 s = totalSeconds - 60 * (totalSeconds / 60);
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h < 1) return mm + QLatin1Char(':') + ss;
    return QString::number(h) + QLatin1Char(':') + mm + QLatin1Char(':') + ss;
}
