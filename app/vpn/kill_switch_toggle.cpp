/*
 * Backs a switch on screen for the kill switch and its persistent variant, holding its own copy of
 * both values so the display can move ahead of the setting. A user's change is shown first, then
 * sent through VpnService, and at the end the copy is set to whatever KillSwitchSetting holds.
 * Changes made elsewhere arrive through the setting's signals.
 */
#include "vpn/kill_switch_toggle.h"

#include "platform/feedback.h"
#include "platform/notices.h"
#include "platform/platform_exception.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_service.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcKillSwitchToggle, "pelmora.vpn.killswitch.toggle")

KillSwitchToggle::KillSwitchToggle(QObject* parent)
    : QObject(parent)
    , m_enabled(KillSwitchSetting::instance().enabled())
    , m_persistent(KillSwitchSetting::instance().persistent()) {
    connect(&KillSwitchSetting::instance(), &KillSwitchSetting::persistentChanged, this,
            &KillSwitchToggle::showPersistent);
    // The note depends on the setting itself, so it is announced even when show() finds the value
    // already displayed and emits nothing.
    connect(&KillSwitchSetting::instance(), &KillSwitchSetting::enabledChanged, this, [this](bool value) {
        show(value);
        emit noteChanged();
    });
    connect(&VpnService::instance(), &VpnService::fullTunnelChanged, this, &KillSwitchToggle::noteChanged);
}

QString KillSwitchToggle::note() const {
    return KillSwitchSetting::unguardedNote(KillSwitchSetting::instance().enabled(),
                                            VpnService::instance().fullTunnel());
}

void KillSwitchToggle::show(bool value) {
    // Ends the echo: the setting's signal and the end of apply() both bring back a value that is
    // usually on display already.
    if (value == m_enabled) return;
    m_enabled = value;
    emit enabledChanged();
}

void KillSwitchToggle::setEnabled(bool value) {
    Feedback::instance().selectionClick();
    show(value);
    // Not awaited, so the caller returns at once; apply() therefore handles its exceptions itself.
    apply(value);
}

QCoro::Task<> KillSwitchToggle::apply(bool value) {
    // The object may be destroyed while the call below is suspended; the pointer then turns null
    // and the last line is skipped.
    QPointer self = this;
    try {
        co_await VpnService::instance().setKillSwitch(value);
    } catch (const PlatformException& failure) {
        if (failure.code() == QLatin1String("kill_switch_refused")) {
            Notices::instance().tell(KillSwitchSetting::refusalText());
        } else {
            qCWarning(lcKillSwitchToggle) << "the tunnel did not take the kill switch:" << failure.what();
            // A failure without a message shows its code instead.
            Notices::instance().tellFailure(failure.message().value_or(failure.code()));
        }
    } catch (const std::exception& failure) {
        qCWarning(lcKillSwitchToggle) << "the kill switch was not stored:" << failure.what();
    }
    // Runs after success and failure alike. If the user turned the switch on, the tunnel refused
    // and the setting still says false, this flips the display back.
    if (self) show(KillSwitchSetting::instance().enabled());
}

void KillSwitchToggle::showPersistent(bool value) {
    if (value == m_persistent) return;
    m_persistent = value;
    emit persistentChanged();
}

void KillSwitchToggle::setPersistent(bool value) {
    Feedback::instance().selectionClick();
    showPersistent(value);
    applyPersistent(value);
}

QCoro::Task<> KillSwitchToggle::applyPersistent(bool value) {
    QPointer self = this;
    try {
        co_await VpnService::instance().setKillSwitchPersistent(value);
    } catch (const PlatformException& failure) {
        qCWarning(lcKillSwitchToggle)
            << "the tunnel did not take the persistent kill switch:" << failure.what();
        Notices::instance().tellFailure(failure.message().value_or(failure.code()));
    } catch (const std::exception& failure) {
        qCWarning(lcKillSwitchToggle) << "the persistent kill switch was not stored:" << failure.what();
    }
    // Same correction as in apply(): the display ends on the setting's value, not on the one asked
    // for.
    if (self) showPersistent(KillSwitchSetting::instance().persistent());
}
