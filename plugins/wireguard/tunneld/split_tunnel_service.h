#pragma once

#include "split_tunnel.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QVariantList>

// The excluded programs on the system bus. Exclude takes a pidfd, never a pid number, and moves
// that process when the caller may control the tunnel and runs as the user the process runs as.
class SplitTunnelService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brantlow.dovuvevude.Excluded1")
public:
    explicit SplitTunnelService(SplitTunnel& split, QObject* parent = nullptr);

public slots:
    void Exclude(const QDBusUnixFileDescriptor& process);
    // Anyone may read: {"pid", "command"} of each process outside the VPN.
    QVariantList Excluded();

private:
    QCoro::Task<> exclude(QDBusConnection bus, QDBusMessage call, QDBusUnixFileDescriptor process);

    SplitTunnel& m_split;
};
