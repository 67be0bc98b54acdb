/*
 * Turns file events and kernel link events into one changed() signal. Both sources start the same
 * zero-interval single-shot timer, so whatever is handled before it fires is folded together. If
 * the netlink socket cannot be set up, a warning is logged and the file half carries on alone.
 */
#include "tunnel_watcher.h"

#include "tunnel_log.h"

#include <QDir>
#include <QFileInfo>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TunnelWatcher::TunnelWatcher(QString runtimeDir, QObject* parent)
    : QObject(parent)
    , m_runtimeDir(std::move(runtimeDir)) {
    m_fold.setSingleShot(true);
    m_fold.setInterval(0);
    connect(&m_fold, &QTimer::timeout, this, &TunnelWatcher::changed);
    const auto fileEvent = [this] {
        // The watch list is rebuilt on each event, because a file replaced by a rename drops out
        // of QFileSystemWatcher and new records have to be added.
        watchFolder();
        m_fold.start();
    };
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, fileEvent);
    connect(&m_files, &QFileSystemWatcher::fileChanged, this, fileEvent);
    watchFolder();

    m_netlink = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    if (m_netlink < 0 || ::bind(m_netlink, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        qCWarning(lcTunnel) << "interface changes are not seen:" << std::strerror(errno);
        if (m_netlink >= 0) ::close(m_netlink);
        m_netlink = -1;
        return;
    }
    m_linkEvents = std::make_unique<QSocketNotifier>(m_netlink, QSocketNotifier::Read);
    connect(m_linkEvents.get(), &QSocketNotifier::activated, this, &TunnelWatcher::readLinkEvents);
}

TunnelWatcher::~TunnelWatcher() {
    // The notifier goes first, so that it does not outlive the descriptor it listens on.
    m_linkEvents.reset();
    if (m_netlink >= 0) ::close(m_netlink);
}

// The runtime folder may not exist yet; until it does its nearest existing parent is watched.
void TunnelWatcher::watchFolder() {
    QString folder = m_runtimeDir;
    // With /run present but /run/a missing, /run/a/b climbs to /run. The second test ends the
    // climb at the root, which is its own parent.
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
        folder = QFileInfo(folder).path();
    QStringList wanted{folder};
    if (folder == m_runtimeDir) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
            wanted << dir.filePath(name);
    }
    // Only the differences are applied, which leaves existing watches undisturbed.
    const QStringList watched = m_files.directories() + m_files.files();
    for (const QString& path : watched)
        if (!wanted.contains(path)) m_files.removePath(path);
    for (const QString& path : std::as_const(wanted))
        if (!watched.contains(path)) m_files.addPath(path);
}

void TunnelWatcher::readLinkEvents() {
    char buffer[8192];
    bool link = false;
    for (;;) {
        // The socket does not block, so the loop can empty the queue and stop when recv has
        // nothing more to give.
        const ssize_t length = ::recv(m_netlink, buffer, sizeof buffer, 0);
        if (length <= 0) break;
        int remaining = int(length);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining))
            if (header->nlmsg_type == RTM_NEWLINK || header->nlmsg_type == RTM_DELLINK) link = true;
    }
    if (link) m_fold.start();
}
