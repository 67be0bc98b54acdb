/*
 * Turns a change of VPN stage into at most one notice, from three remembered facts: a connect
 * begun here, a drop, and the last notice sent. Only moves into or out of connected can produce
 * one; moves between other stages at most clear m_startedHere.
 */
#include "desktop/notice_rules.h"

#include <utility>

NoticeStep NoticeRules::stageChanged(VpnStage previous, VpnStage now, const QString& locationName,
                                     bool windowActive, bool blocked) {
    const bool wasUp = previous == VpnStage::connected;
    const bool isUp = now == VpnStage::connected;
    if (isUp && !wasUp) {
        const bool wasDropped = std::exchange(m_dropped, false);
        const NoticeKind kind = wasDropped ? NoticeKind::back : NoticeKind::connected;
        const bool watched = windowActive && m_startedHere;
        m_startedHere = false;
        if (watched) {
            // Nothing about the tunnel is left on the desktop, so the next drop is told again.
            const bool dropShown = m_last == NoticeKind::dropped;
            m_last.reset();
            return {std::nullopt, dropShown};
        }
        return {send(kind, locationName, blocked)};
    }
    if (wasUp && !isUp) {
        if (now == VpnStage::disconnecting) {
            m_last.reset();
            return {};
        }
        m_dropped = true;
        return {send(NoticeKind::dropped, locationName, blocked)};
    }
    // An attempt that ended in an idle stage must not make a later connect look started here.
    if (!isUp && !VpnStages::isBusy(now)) m_startedHere = false;
    return {};
}

std::optional<Notice> NoticeRules::send(NoticeKind kind, const QString& locationName, bool blocked) {
    // m_last is left alone while notices are off, so a suppressed kind does not count as sent.
    if (!m_enabled || m_last == kind) return std::nullopt;
    m_last = kind;
    return Notice{kind, DesktopTexts::noticeSummary(kind),
                  DesktopTexts::noticeBody(kind, locationName, blocked), kind == NoticeKind::dropped};
}
