/*
 * Derives the home screen's texts, colours and rows from the connection, the threat setting and
 * the dark web summary, without keeping a copy of their state. The constructor forwards their
 * change signals to this object's own; a reader then asks again and gets freshly computed values.
 * The connection's wording and tones are computed from a ConnectionView, which view() fills from
 * the live connection. A value that starts to depend on another source needs a matching connect in
 * the constructor, or it goes stale on screen.
 */
#include "home/home_look.h"

#include "home/protection_score.h"
#include "ui/theme.h"

#include <QCoreApplication>

namespace {

// Only marked for extraction here; each tr(connecting) translates it on use, in the HomeLook
// context.
const char* const connecting = QT_TRANSLATE_NOOP("HomeLook", "Connecting…");
constexpr int quickConnectCount = 3;

} // namespace

HomeLook::HomeLook(VpnConnection& connection, ThreatProtectionSetting& threat, DwmSummaryState& darkWeb,
                   QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_threat(threat)
    , m_darkWeb(darkWeb) {
    // The three signals must share one signature, as the braced list holds a single type. Each is
    // passed on signal to signal, so one change of stage announces status, texts and recents.
    for (auto signal :
         {&VpnConnection::stageChanged, &VpnConnection::startingChanged, &VpnConnection::selectedChanged}) {
        connect(&m_connection, signal, this, &HomeLook::statusChanged);
        connect(&m_connection, signal, this, &HomeLook::textsChanged);
        connect(&m_connection, signal, this, &HomeLook::recentsChanged);
    }
    connect(&m_connection, &VpnConnection::blockedTextChanged, this, &HomeLook::statusChanged);
    connect(&m_connection, &VpnConnection::blockedTextChanged, this, &HomeLook::textsChanged);
    connect(&m_connection, &VpnConnection::selectedChanged, this, &HomeLook::serversChanged);
    connect(&m_connection, &VpnConnection::elapsedChanged, this, &HomeLook::textsChanged);
    connect(&m_connection, &VpnConnection::recentsChanged, this, &HomeLook::recentsChanged);
    // The score has three inputs: connection, threat protection and the dark web switch. Each has
    // its own connect to scoreChanged.
    connect(&m_connection, &VpnConnection::isConnectedChanged, this, &HomeLook::scoreChanged);
    connect(&m_threat, &ThreatProtectionSetting::enabledChanged, this, &HomeLook::threatChanged);
    connect(&m_threat, &ThreatProtectionSetting::enabledChanged, this, &HomeLook::scoreChanged);
    connect(&m_darkWeb, &DwmSummaryState::hitsChanged, this, &HomeLook::darkWebChanged);
    connect(&m_darkWeb, &DwmSummaryState::onChanged, this, &HomeLook::scoreChanged);
}

ConnectionView HomeLook::view() const {
    return {m_connection.isConnected(), m_connection.isBusy(), m_connection.selected().name,
            m_connection.elapsedText()};
}

QString HomeLook::pillText(const ConnectionView& c) {
    // Connected is tested before busy, so a view with both set reads as protected; buttonState
    // tests them the other way round.
    if (c.connected) return tr("Protected · %1").arg(c.name);
    if (c.busy) return tr(connecting);
    return tr("Unprotected");
}

QColor HomeLook::statusTone(const ConnectionView& c) {
    if (c.connected) return Theme::color(Palette::statusGood);
    if (c.busy) return Theme::color(Palette::statusBusy);
    return Theme::color(Palette::statusBad);
}

QString HomeLook::pillText(const ConnectionView& c, const QString& blocked) {
    // A non-empty blocked text wins over every connection state, connected included. The
    // two-argument statusTone follows the same rule, so text and colour agree.
    return blocked.isEmpty() ? pillText(c) : blocked;
}

QColor HomeLook::statusTone(const ConnectionView& c, const QString& blocked) {
    return blocked.isEmpty() ? statusTone(c) : blockedTone();
}

QColor HomeLook::blockedTone() {
    return Theme::color(Palette::statusBusy);
}

QString HomeLook::heroTitle(const ConnectionView& c) {
    if (c.connected) return tr("You're protected");
    if (c.busy) return tr(connecting);
    return tr("Connect to VPN");
}

QString HomeLook::heroSubtitle(const ConnectionView& c) {
    const QString& name = c.name;
    // Name and time go in with one arg() call, so a percent sequence in the name is not taken for
    // the second place marker.
    if (c.connected) return tr("Protected · %1 · %2").arg(name, c.elapsed);
    if (c.busy) return tr("Connecting to %1…").arg(name);
    return tr("We'll find the best server for you");
}

QString HomeLook::buttonState(const ConnectionView& c) {
    // Busy wins here: a view with both flags set gives "busy", not "disconnect".
    if (c.busy) return QStringLiteral("busy");
    if (c.connected) return QStringLiteral("disconnect");
    return QStringLiteral("connect");
}

QString HomeLook::primaryLabel(const ConnectionView& c) {
    if (c.busy) return tr("Working…");
    return cardButtonLabel(c);
}

QString HomeLook::cardButtonLabel(const ConnectionView& c) {
    // Has no busy wording: while connecting it still says "Secure my connection", so primaryLabel
    // has to test busy before calling it.
    if (c.connected) return tr("Disconnect");
    return tr("Secure my connection");
}

QString HomeLook::cardStateText(const ConnectionView& c) {
    if (c.connected) return tr("Protected · %1").arg(c.elapsed);
    if (!c.busy) return tr("Not secured");
    return tr(connecting);
}

QColor HomeLook::cardTone(const ConnectionView& c) {
    // Gives the same colour as the one-argument statusTone for every state, though the tests stand
    // in another order.
    if (c.connected) return Theme::color(Palette::statusGood);
    if (!c.busy) return Theme::color(Palette::statusBad);
    return Theme::color(Palette::statusBusy);
}

QString HomeLook::recentsTitle() const {
    return recentsTitle(m_connection.recents());
}

QString HomeLook::recentsTitle(const QList<Country>& recents) {
    return recents.isEmpty() ? tr("Quick connect") : tr("Recents");
}

QVariantList HomeLook::recentCards() const {
    return recentCards(m_connection.recents(), m_connection.selected().code);
}

QVariantList HomeLook::recentCards(const QList<Country>& recents, const QString& selectedCode) {
    QList<Country> shown = recents;
    // With no recents, the first quickConnectCount available countries stand in. The second bound
    // covers a shorter list: two available countries give two cards.
    if (shown.isEmpty())
        for (int i = 0; i < quickConnectCount && i < int(availableCountries().size()); ++i)
            shown.append(availableCountries().at(size_t(i)));
    QVariantList cards;
    for (const Country& country : shown) {
        QVariantMap card = country.toVariantMap();
        card.insert(QStringLiteral("subtitle"), country.tag.isEmpty() ? tr("Fastest") : country.tag);
        // Matched by country code, so at() most the cards with the selected code are marked.
        card.insert(QStringLiteral("selected"), country.code == selectedCode);
        cards.append(card);
    }
    return cards;
}

bool HomeLook::threatOn() const {
    // A setting without a value counts as on, here and in threatBadgeText, so badge and score
    // agree.
    return m_threat.enabled().value_or(true);
}

QString HomeLook::threatBadgeText() const {
    return threatBadgeText(m_threat.enabled());
}

QString HomeLook::threatBadgeText(std::optional<bool> enabled) {
    return enabled.value_or(true) ? tr("On") : tr("Off");
}

bool HomeLook::darkWebDot() const {
    return m_darkWeb.hits() >= 1;
}

QVariantMap HomeLook::score() const {
    // Takes threatOn() rather than the raw optional, so a setting without a value raises the score
    // like one that is on.
    return ProtectionScore(m_darkWeb.on(), threatOn(), m_connection.isConnected()).toVariantMap();
}

QVariantList HomeLook::serverRows() const {
    QVariantList rows;
    for (const Country& country : availableCountries()) {
        QVariantMap row = country.toVariantMap();
        // An untagged country reads "Available" here but "Fastest" on the cards of recentCards.
        // The selected mark depends on the connection, which is why selectedChanged also leads to
        // serversChanged.
        row.insert(QStringLiteral("subtitle"), country.tag.isEmpty() ? tr("Available") : country.tag);
        row.insert(QStringLiteral("selected"), country.code == m_connection.selected().code);
        rows.append(row);
    }
    return rows;
}

QVariantList HomeLook::comingSoonRows() {
    QVariantList rows;
    // Adds no subtitle or selected mark, unlike serverRows(), and reads no member, so no signal
    // has to announce a change.
    for (const Country& country : comingSoonCountries())
        rows.append(country.toVariantMap());
    return rows;
}
