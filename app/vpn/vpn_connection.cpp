/*
 * Turns the tunnel service's reports into what the home screen shows, and the screen's actions
 * into service calls. open() subscribes to the service and asks for its stage; handleStage alone
 * moves m_stage, so a connect or disconnect shows its success through it and handles its failure
 * itself. m_starting covers the gap before a connect's first stage, m_switching the gap between
 * two tunnels. The coroutines hold a QPointer to this and check it after a suspension before they
 * touch a member.
 */
#include "vpn/vpn_connection.h"

#include "backend/brain.h"
#include "platform/feedback.h"
#include "platform/notices.h"
#include "platform/settings_store.h"
#include "vpn/connect_flow.h"
#include "vpn/elapsed_format.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/recents_store.h"
#include "vpn/shown_connection.h"
#include "vpn/vpn_service.h"

#include <QCoroTimer>
#include <QPointer>

// Takes a snapshot when constructed and compares it when the scope ends, so listeners see the
// fields after they have all moved. Derived values need this: when a busy stage replaces
// m_starting, stageChanged and startingChanged go out, but isBusy stays true and isBusyChanged
// does not.
class VpnConnection::Change {
public:
    explicit Change(VpnConnection& owner)
        : m_owner(owner)
        , m_stage(owner.m_stage)
        , m_starting(owner.m_starting)
        , m_busy(owner.isBusy())
        , m_connected(owner.isConnected())
        , m_blocked(owner.blockedText()) {}
    ~Change() {
        if (m_stage != m_owner.m_stage) emit m_owner.stageChanged();
        if (m_starting != m_owner.m_starting) emit m_owner.startingChanged();
        if (m_busy != m_owner.isBusy()) emit m_owner.isBusyChanged();
        if (m_connected != m_owner.isConnected()) emit m_owner.isConnectedChanged();
        if (m_blocked != m_owner.blockedText()) emit m_owner.blockedTextChanged();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

private:
    VpnConnection& m_owner;
    const VpnStage m_stage;
    const bool m_starting;
    const bool m_busy;
    const bool m_connected;
    const QString m_blocked;
};

VpnConnection::VpnConnection(QObject* parent)
    : QObject(parent)
    , m_selected(availableCountries().front()) {
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        // Measured from the connect time instead of counting ticks, so late or missed ticks add no
        // drift.
        if (m_connectedAt) setElapsed(m_connectedAt->msecsTo(QDateTime::currentDateTime()));
    });
    m_firstStageWait.setSingleShot(true);
    m_firstStageWait.setInterval(firstStageWaitMs);
    connect(&m_firstStageWait, &QTimer::timeout, this, &VpnConnection::maybeAutoConnect);
    const KillSwitchSetting* killSwitch = &KillSwitchSetting::instance();
    // These changes come from outside the connection, where no Change is watching, so they are
    // passed on directly.
    connect(killSwitch, &KillSwitchSetting::enabledChanged, this, &VpnConnection::blockedTextChanged);
    connect(killSwitch, &KillSwitchSetting::tunnelWantedChanged, this, &VpnConnection::blockedTextChanged);
}

QString VpnConnection::blockedText() const {
    const KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    // Between the two halves of a switch of location the table holds traffic back until the next
    // tunnel is there: that reads as coming back.
    return KillSwitchSetting::blockedText(m_switching ? VpnStage::reconnect : m_stage,
                                          killSwitch.enabled() && killSwitch.tunnelWanted(), m_dropped);
}

void VpnConnection::open() {
    // A second run would connect the handlers again and process every stage twice.
    if (m_opened) return;
    m_opened = true;
    ShownConnection::instance().attach(this);
    VpnService& vpn = VpnService::instance();
    // Read before initialize() is called, since that call can change the answer.
    const bool serviceWasRunning = vpn.isInitialized();
    // Not awaited: the true stage arrives on the stream.
    vpn.initialize().then([] {}, [](const std::exception&) {});
    connect(&vpn, &VpnService::stages, this, [this](VpnStage stage) {
        const bool first = !m_stageEventSeen;
        m_stageEventSeen = true;
        handleStage(stage);
        // The stage is handled first so that auto-connect judges the real one. If the wait is not
        // running, openingStage is still waiting for its answer and will find m_stageEventSeen
        // set.
        if (first && m_firstStageWait.isActive()) {
            m_firstStageWait.stop();
            maybeAutoConnect();
        }
    });
    connect(&vpn, &VpnService::tunnelLocationChanged, this, &VpnConnection::takeTunnelLocation);
    // The signal reports changes only, so a location already known has to be fetched here.
    takeTunnelLocation(vpn.tunnelLocation());
    connect(&vpn, &VpnService::killSwitchNotice, this,
            [](const QString& text) { Notices::instance().tell(text); });
    openingStage(serviceWasRunning);
}

QCoro::Task<> VpnConnection::openingStage(bool serviceWasRunning) {
    QPointer self = this;
    VpnStage stage = VpnStage::disconnected;
    bool answered = true;
    try {
        stage = co_await VpnService::instance().currentStage();
    } catch (const std::exception&) {
        answered = false; // an unanswered stage query leaves the screen's stage as it is
    }
    if (!self) co_return;
    if (answered) handleStage(stage);
    // A service that was already running answered the true stage; otherwise the first report on
    // the stream (or a short wait without one) decides.
    if (serviceWasRunning || m_stageEventSeen)
        maybeAutoConnect();
    else
        m_firstStageWait.start();
}

void VpnConnection::maybeAutoConnect() {
    if (m_autoConnectTried) return;
    // Set before the checks below, so the one attempt is used up even when the setting is off or a
    // tunnel is already there; a later report never connects by surprise.
    m_autoConnectTried = true;
    if (!SettingsStore::instance().autoConnect()) return;
    if (isConnected() || isBusy()) return;
    startConnect();
}

void VpnConnection::toggle() {
    if (isBusy()) return;
    Feedback::instance().lightImpact();
    if (isConnected())
        disconnectTask();
    else
        startConnect();
}

QCoro::Task<> VpnConnection::disconnectTask() {
    QPointer self = this;
    std::optional<QString> failure;
    try {
        co_await VpnService::instance().disconnect();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Success needs nothing here: the disconnected stage comes through handleStage.
    if (!self || !failure) co_return;
    Brain::instance().logError(QStringLiteral("connect"), QStringLiteral("disconnect_failed"), *failure);
    Notices::instance().tellFailure(disconnectFailureText(*failure));
}

void VpnConnection::setStarting(bool value) {
    Change change(*this);
    m_starting = value;
}

QCoro::Task<> VpnConnection::startConnect() {
    QPointer self = this;
    // Nothing on the success path clears this; the next reported stage does.
    setStarting(true);
    // A copy, because the selection can change while the connect is waiting; the location
    // remembered must be the one connected.
    const QString code = m_selected.code;
    std::optional<ConnectError> failure;
    try {
        co_await connectTunnel(code);
        if (!self) co_return;
        co_await rememberLocation(code);
    } catch (const std::exception& error) {
        failure = friendlyConnectError(error);
    }
    // rememberLocation swallows its own failures, so a failure here comes from the connect.
    if (!self || !failure) co_return;
    {
        // A failed connect may bring no stage to clear these flags. The inner scope sends the
        // notifications before the failure notice is shown.
        Change change(*this);
        m_switching = false;
        m_starting = false;
    }
    if (failure->log)
        Brain::instance().logError(QStringLiteral("connect"), failure->log->first, failure->log->second);
    Feedback::instance().heavyImpact();
    Notices::instance().tellFailure(failure->message);
}

void VpnConnection::handleStage(VpnStage stage) {
    Change change(*this);
    const bool wasConnected = isConnected();
    m_stage = stage;
    m_starting = false;
    // A later disconnected leaves m_dropped set: after connected, reconnect, disconnected it is
    // still true, until the next connected clears it.
    if (stage == VpnStage::reconnect || stage == VpnStage::noConnection) m_dropped = true;
    if (stage == VpnStage::connected) m_dropped = false;
    // The next tunnel's own stages take over from the switch.
    if (stage != VpnStage::disconnecting && stage != VpnStage::disconnected) m_switching = false;
    // Tests the transition, not the stage, so a repeated connected report does not restart the
    // counter. setElapsed emits at once, ahead of the stage notifications held by Change.
    if (isConnected() && !wasConnected) {
        m_connectedAt = QDateTime::currentDateTime();
        setElapsed(0);
        m_ticker.start();
        Feedback::instance().mediumImpact();
    } else if (wasConnected && !isConnected()) {
        m_ticker.stop();
        m_connectedAt.reset();
        setElapsed(0);
        Feedback::instance().lightImpact();
    }
}

void VpnConnection::takeTunnelLocation(const QString& code) {
    // During a switch the old tunnel still names the location being left.
    if (code.isEmpty() || m_switching) return;
    const Country& country = countryByCode(code);
    // Goes on only if the lookup returned this very code, so an unknown location never replaces
    // the selection.
    if (country.code != code || country.code == m_selected.code) return;
    m_selected = country;
    emit selectedChanged();
}

void VpnConnection::setElapsed(qint64 ms) {
    if (ms == m_elapsedMs) return;
    m_elapsedMs = ms;
    emit elapsedChanged();
}

QString VpnConnection::elapsedText() const {
    return fmtElapsed(m_elapsedMs);
}

void VpnConnection::switchLocation(const QString& code) {
    // Choosing the current location while connected still reconnects. While a connect is under way
    // only the selection and the recents change.
    const bool wasConnected = isConnected();
    const Country& country = countryByCode(code);
    if (country.code != m_selected.code) {
        m_selected = country;
        emit selectedChanged();
    }
    rememberLocation(country.code);
    Feedback::instance().selectionClick();
    if (wasConnected) reconnectTask();
}

QCoro::Task<> VpnConnection::reconnectTask() {
    QPointer self = this;
    {
        // The scope closes before the stop is requested, so the blocked text already reads as
        // reconnecting when the old tunnel reports its end.
        Change change(*this);
        m_switching = true;
    }
    try {
        co_await VpnService::instance().stopForSwitch();
    } catch (const std::exception&) {
        // The new connection replaces whatever the old one left behind.
    }
    const std::chrono::milliseconds pause(switchPauseMs);
    co_await QCoro::sleepFor(pause);
    // startConnect reads the selection now, so a location chosen during the 600 ms pause is the
    // one connected.
    if (self) startConnect();
}

void VpnConnection::selectServer(const QString& code) {
    Feedback::instance().selectionClick();
    const Country& country = countryByCode(code);
    if (country.code == m_selected.code) return;
    m_selected = country;
    emit selectedChanged();
}

// The code is taken by value because a reference could dangle once the coroutine suspends.
QCoro::Task<> VpnConnection::rememberLocation(QString code) {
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

void VpnConnection::loadRecents() {
    // Dropping the returned task does not cancel it; the coroutine runs on by itself.
    loadRecentsTask();
}

QCoro::Task<> VpnConnection::loadRecentsTask() {
    QPointer self = this;
    QStringList codes;
    try {
        codes = co_await RecentsStore::instance().load();
    } catch (const std::exception&) {
        co_return; // a background load of the home screen; nothing to show
    }
    if (self) setRecents(codes);
}

void VpnConnection::setRecents(const QStringList& codes) {
    QList<Country> recents;
    for (const QString& code : codes)
        recents.append(countryByCode(code));
    // Connecting again to the latest location gives the same list, and the cards are then not
    // rebuilt.
    if (recents == m_recents) return;
    m_recents = recents;
    emit recentsChanged();
}

QVariantList VpnConnection::recentsList() const {
    QVariantList list;
    for (const Country& country : m_recents)
        list.append(country.toVariantMap());
    return list;
}
