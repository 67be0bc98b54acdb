#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What is kept beside a running tunnel so that any process can report it: the location it was
// started for and the moment it came up. It holds no secret and is readable by everyone.
struct TunnelRecord {
    QString interfaceName;
    QString location;
    QString endpoint;
    std::optional<QDateTime> connectedAt;

    static std::optional<TunnelRecord> read(const QString& path);
    // Replaces the file atomically; throws std::runtime_error when it cannot be written.
    void write(const QString& path) const;
};
