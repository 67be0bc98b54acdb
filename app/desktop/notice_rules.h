#pragma once

#include "desktop/desktop_texts.h"
#include "vpn/vpn_stage.h"

#include <QString>

#include <optional>

struct Notice {
    NoticeKind kind;
    QString summary;
    QString body;
    bool offersReconnect = false;
};

// What the desktop is told after a change of stage: a notice to show, or the drop notice taken
// back because the tunnel came back in front of the user, who needs no notice for it.
struct NoticeStep {
    std::optional<Notice> notice;
    bool withdrawDrop = false;
};

// When the desktop is told about the tunnel. Up after a connect → "connected"; down without a
// stop (no "disconnecting" on the way) → "dropped", with a Reconnect action, once per drop however
// many tries follow; up after a drop → "back". Never the same notice twice in a row (a stop asked
// for starts afresh), none while the window is active for a change the user made here, none when
// turned off.
class NoticeRules {
public:
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // A connect was started in this app (the window, the status icon, a notification).
    void connectStartedHere() { m_startedHere = true; }
    // The attempt ended before the tunnel reported anything (it failed).
    void connectEndedUnreported() { m_startedHere = false; }
    // blocked: the kill switch holds the traffic back now.
    NoticeStep stageChanged(VpnStage previous, VpnStage now, const QString& locationName, bool windowActive,
                            bool blocked = false);

private:
    std::optional<Notice> send(NoticeKind kind, const QString& locationName, bool blocked);

    bool m_enabled = true;
    bool m_startedHere = false;
    bool m_dropped = false;
    std::optional<NoticeKind> m_last;
};
