/*
 * Supplies the badges, colours and notes of the product rows and handles their taps. The threat
 * row is computed afresh on each read from the shared ThreatBlocking, the kill switch row from the
 * global setting and this object's own KillSwitchToggle; little is stored here, and the
 * constructor's connections tell QML when to read again. Taps give feedback first, then navigate
 * or show a notice.
 */
#include "settings/products_screen_state.h"

#include "navigation/navigator.h"
#include "platform/feedback.h"
#include "platform/notices.h"
#include "threat/threat_blocking.h"
#include "ui/theme.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/kill_switch_toggle.h"

ProductsScreenState::ProductsScreenState(ThreatBlocking* blocking, QObject* parent)
    : QObject(parent)
    , m_blocking(blocking)
    , m_killSwitch(new KillSwitchToggle(this)) {
    connect(&KillSwitchSetting::instance(), &KillSwitchSetting::enabledChanged, this,
            &ProductsScreenState::killSwitchChanged);
    // Badge colour and note depend on the toggle's note as well as on the setting, so both sources
    // raise the same signal.
    connect(m_killSwitch, &KillSwitchToggle::noteChanged, this, &ProductsScreenState::killSwitchChanged);
    // The connections below dereference the pointer, so a state made without one stops here.
    if (!blocking) return;
    connect(blocking->setting(), &ThreatProtectionSetting::enabledChanged, this,
            &ProductsScreenState::threatChanged);
    connect(blocking, &ThreatBlocking::activeChanged, this, &ProductsScreenState::threatChanged);
}

QObject* ProductsScreenState::fromArgs(const QVariantMap& args) {
    // A missing argument converts to a null pointer, which the constructor accepts. The new object
    // has no parent.
    return new ProductsScreenState(args.value(QStringLiteral("threatBlocking")).value<ThreatBlocking*>());
}

QString ProductsScreenState::onBadge() {
    return tr("On");
}

QString ProductsScreenState::offBadge() {
    return tr("Off");
}

ProductsScreenState::ThreatLook ProductsScreenState::threatLook(std::optional<bool> setting, bool active) {
    // An optional equals false only when it holds false, so an unknown setting passes on to the
    // next test. Off wins over active: (false, true) gives "Off", (unknown, false) gives "Idle".
    if (setting == false) return {offBadge(), Palette::textMuted, tr("Off — tap to turn back on")};
    if (active) return {onBadge(), Palette::statusGood, tr("Protecting you")};
    return {tr("Idle"), Palette::statusBusy, tr("Connect VPN to start")};
}

ProductsScreenState::ThreatLook ProductsScreenState::threat() const {
    if (!m_blocking) return threatLook(std::nullopt, false);
    return threatLook(m_blocking->setting()->enabled(), m_blocking->active());
}

void ProductsScreenState::openThreat() {
    Feedback::instance().lightImpact();
    openPage(Route::ThreatProtection);
}

void ProductsScreenState::openDarkWeb() {
    Feedback::instance().lightImpact();
    openPage(Route::Security);
}

QCoro::Task<> ProductsScreenState::openPage(Route::Name route) {
    // This object may be destroyed while the page is open, so a guarded pointer is taken before
    // the wait and tested before any member is touched. The home's ThreatBlocking can go away on
    // its own, hence the second test.
    QPointer self = this;
    co_await Navigator::instance().openAndWait(route);
    if (self && m_blocking) m_blocking->setting()->load();
}

bool ProductsScreenState::killSwitchInSuite() {
    return KillSwitchToggle::availableOn(runningDesktop());
}

QString ProductsScreenState::killSwitchBadge() const {
    if (!killSwitchInSuite()) return {};
    return KillSwitchSetting::instance().enabled() ? onBadge() : offBadge();
}

QColor ProductsScreenState::killSwitchBadgeColor() const {
    // The note matters only while the switch is on; when off, the badge is muted whatever the note
    // says.
    if (!KillSwitchSetting::instance().enabled()) return QColor::fromRgba(Palette::textMuted);
    return QColor::fromRgba(killSwitchNote().isEmpty() ? Palette::statusGood : Palette::statusBusy);
}

QString ProductsScreenState::killSwitchNote() const {
    return killSwitchInSuite() ? m_killSwitch->note() : QString();
}

void ProductsScreenState::killSwitchTap() {
    if (!killSwitchInSuite()) {
        comingSoonTap();
        return;
    }
    Feedback::instance().lightImpact();
    Navigator::instance().open(Route::Settings);
}

void ProductsScreenState::comingSoonTap() {
    Feedback::instance().selectionClick();
    Notices::instance().tell(comingSoonText());
}

QString ProductsScreenState::comingSoonText() {
    return tr("Coming soon — we'll email you when it lands.");
}

QVariantList ProductsScreenState::tile(const ProductTile::Colors& colors) {
    QVariantList list;
    for (const QRgb color : colors)
        list.append(QColor::fromRgba(color));
    // fromRgba keeps the alpha byte of each colour, which the plain QColor(QRgb) constructor would
    // ignore.
    return list;
}
