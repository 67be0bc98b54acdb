/*
 * Keeps a TunnelRecord as a small JSON object that other processes can read while the tunnel runs.
 * write() fills a temporary neighbour and renames it over the target, so a reader opening the path
 * meets either the old record or the new one. read() is lenient: missing or mistyped fields keep
 * their defaults, and only a file that cannot be opened or holds no JSON object gives no record.
 */
#include "tunnel_record.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cstdio>
#include <stdexcept>

namespace {

// Indexed by the number of the Step, so the order must match the enum's; a further step needs its
// name here and a higher bound in read()'s loop.
const char* const stepNames[] = {"starting", "up", "stopping", "switching"};

} // namespace

std::optional<TunnelRecord> TunnelRecord::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024));
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    TunnelRecord record;
    record.interfaceName = object.value(QLatin1String("interface")).toString();
    record.location = object.value(QLatin1String("location")).toString();
    record.endpoint = object.value(QLatin1String("endpoint")).toString();
    const QJsonValue connectedAt = object.value(QLatin1String("connectedAt"));
    const QString step = object.value(QLatin1String("step")).toString();
    // An unknown or missing name leaves Starting, so a damaged record does not pass for "up".
    for (int i = 0; i < 4; ++i)
        if (step == QLatin1String(stepNames[i])) record.step = Step(i);
    if (connectedAt.isDouble())
        record.connectedAt = QDateTime::fromMSecsSinceEpoch(qint64(connectedAt.toDouble()));
    return record;
}

void TunnelRecord::write(const QString& path) const {
    QJsonObject object{{QStringLiteral("interface"), interfaceName},
                       {QStringLiteral("location"), location},
                       {QStringLiteral("endpoint"), endpoint},
                       {QStringLiteral("step"), QLatin1String(stepNames[int(step)])}};
    if (connectedAt) object.insert(QStringLiteral("connectedAt"), double(connectedAt->toMSecsSinceEpoch()));
    // Replaced by a rename without waiting for the disk: the record lives in a runtime folder, and
    // a sync there held a connect up for a quarter of a second under load.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    // A temporary file starts readable by its owner alone, so the wider rights are set before the
    // rename shows it to others.
    const bool written = file.open() &&
                         file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0 &&
                         file.flush() &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!written ||
        std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()))
        throw std::runtime_error("cannot write the tunnel record " + path.toStdString());
    // Until here a throw lets the destructor delete the temporary file.
    file.setAutoRemove(false);
}
