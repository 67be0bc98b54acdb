#pragma once
// The running app's check of new downloads: while "Check new downloads" is on, the download
// folder is watched; a threat is told by a desktop notification (Quarantine, Show in folder) and,
// when the window is in front, by its snack bar. Clean files say nothing.
#include "scan/device_scan_types.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class DownloadWatch;
class FreedesktopNotifications;

class DownloadGuard : public QObject {
    Q_OBJECT
public:
    // notifications may be null (no notification service). windowInFront: whether the window
    // is shown and active.
    DownloadGuard(FreedesktopNotifications* notifications, std::function<bool()> windowInFront,
                  QObject* parent = nullptr);
    ~DownloadGuard() override;

    DownloadWatch* watch() const { return m_watch.get(); }

private:
    void apply();
    void found(const DeviceThreat& threat);
    void quarantineLast();
    void showLast();

    FreedesktopNotifications* m_notifications;
    std::function<bool()> m_windowInFront;
    std::unique_ptr<DownloadWatch> m_watch;
    // The threat of the latest notification, which its actions act on.
    std::optional<DeviceThreat> m_last;
};
