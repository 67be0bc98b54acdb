/*
 * Compares whether the tunnel was up before and is up now, and turns that edge into at most one
 * notice. Remembered between calls are a drop not yet recovered from, a connect started here and
 * the last notice sent.
 */
#include "desktop/notice_rules.h"

std::optional<Notice> NoticeRules::stageChanged(VpnStage previous, VpnStage now, const QString& locationName,
                                                bool windowActive) {
    const bool wasUp = previous == VpnStage::connected;
    const bool isUp = now == VpnStage::connected;
    if (isUp && !wasUp) {
        const NoticeKind kind = m_dropped ? NoticeKind::back : NoticeKind::connected;
        // Worked out before both flags are cleared, since the clearing also has to happen when no
        // notice goes out.
        const bool watched = windowActive && m_startedHere;
        m_dropped = false;
        m_startedHere = false;
        if (watched) return std::nullopt;
        return send(kind, locationName);
    }
    if (wasUp && !isUp) {
        if (now == VpnStage::disconnecting) {
            // Without this reset, connected, stop, connected would be silent the second time.
            m_last.reset();
            return std::nullopt;
        }
        m_dropped = true;
        return send(NoticeKind::dropped, locationName);
    }
    if (!isUp && !VpnStages::isBusy(now)) m_startedHere = false;
    return std::nullopt;
}

std::optional<Notice> NoticeRules::send(NoticeKind kind, const QString& locationName) {
    if (!m_enabled || m_last == kind) return std::nullopt;
    m_last = kind;
    return Notice{kind, DesktopTexts::noticeSummary(kind), DesktopTexts::noticeBody(kind, locationName),
                  kind == NoticeKind::dropped};
}
