#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A client of the tunnel service's excluded programs. A program is started here, held before
// it runs, handed to the service as a pidfd (it cannot be reused while this process has not
// reaped it), and runs only once the service has moved it outside the VPN.
namespace ExcludedClient {

struct Member {
    qint64 pid = 0;
    QString command;
};

// Starts the program (looked up in PATH) outside the VPN and answers its pid; the caller reaps
// it. Throws PlatformException with the service's code and text when it refuses, in which case
// the program never ran.
QCoro::Task<pid_t> start(QList<QByteArray> command);
// What runs outside the VPN now. Throws PlatformException.
QCoro::Task<QList<Member>> list();

} // namespace ExcludedClient
