#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What is kept beside a running tunnel so that any process can report it: the location it was
// started for, how far the service got with it and the moment it came up. It holds no secret
// and is readable by everyone.
struct TunnelRecord {
    // A start writes "starting" before the first step and "up" once wg-quick has made every one
    // (interface, addresses, routes, rules, DNS); a stop writes "stopping" (or "switching" for a
    // switch of location) before it takes anything away. A service that finds anything else than
    // "up" beside an interface knows the tunnel is half made.
    enum class Step { Starting, Up, Stopping, Switching };

    QString interfaceName;
    QString location;
    QString endpoint;
    std::optional<QDateTime> connectedAt;
    Step step = Step::Starting;

    static std::optional<TunnelRecord> read(const QString& path);
    // Replaces the file atomically; throws std::runtime_error when it cannot be written.
    void write(const QString& path) const;
};
