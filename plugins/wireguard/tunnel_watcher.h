#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

// Tells when another process may have changed the tunnel: a file in the runtime folder changed
// (inotify) or a network interface appeared, changed or went (netlink, RTMGRP_LINK). Bursts are
// folded into one changed(), after which the owner asks for the stage again.
class TunnelWatcher : public QObject {
    Q_OBJECT
public:
    explicit TunnelWatcher(QString runtimeDir, QObject* parent = nullptr);
    ~TunnelWatcher() override;

signals:
    void changed();

private:
    void watchFolder();
    void readLinkEvents();

    QString m_runtimeDir;
    QFileSystemWatcher m_files;
    QTimer m_fold;
    int m_netlink = -1;
    std::unique_ptr<QSocketNotifier> m_linkEvents;
};
