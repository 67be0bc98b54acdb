#pragma once

#include <QString>

enum class NoticeKind {
    connected,    // the tunnel came up after a connect the user did not watch
    dropped,      // it went down without anyone asking
    back,         // it is up again after a drop
    stillRunning, // the window was closed while the tunnel is up: the app stays in the status area
};

// Every text the status icon and the desktop notifications show, in one table.
namespace DesktopTexts {

QString noticeSummary(NoticeKind kind);
// blocked: the kill switch holds the traffic back meanwhile.
QString noticeBody(NoticeKind kind, const QString& locationName, bool blocked = false);
QString reconnectAction();
QString showWindowAction();
QString connect();
QString disconnect();
QString showWindow();
QString quit();
// The question Quit asks while the tunnel holds the traffic.
QString quitConnectedTitle();
QString quitConnectedMessage();
QString disconnectAndQuit();
QString quitAndStayConnected();
QString recentLocation(const QString& flag, const QString& name);

} // namespace DesktopTexts
