/*
 * Stores the kill switch's rules as a small JSON object and reads them back. Reading checks the
 * fields before building the rules, so a damaged record counts as no record.
 */
#include "kept_table.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString interfaceKey = QStringLiteral("interface");
const QString addressKey = QStringLiteral("endpointAddress");
const QString portKey = QStringLiteral("endpointPort");
const QString localKey = QStringLiteral("allowLocalNetworks");

} // namespace

namespace KeptTable {

std::optional<KillSwitchRules> read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    // A missing or non-numeric port reads as 0 and is refused below, as is 70000, before the
    // narrowing to 16 bits could turn it into 4464.
    const int port = object.value(portKey).toInt();
    if (!object.value(interfaceKey).isString() || !object.value(addressKey).isString() || port <= 0 ||
        port > 65535)
        return std::nullopt;
    KillSwitchRules rules;
    rules.interfaceName = object.value(interfaceKey).toString();
    rules.endpointAddress = object.value(addressKey).toString();
    rules.endpointPort = quint16(port);
    // A record without this key allows local networks.
    rules.allowLocalNetworks = object.value(localKey).toBool(true);
    return rules;
}

bool write(const QString& path, const KillSwitchRules& rules) {
    const QJsonObject object{{interfaceKey, rules.interfaceName},
                             {addressKey, rules.endpointAddress},
                             {portKey, int(rules.endpointPort)},
                             {localKey, rules.allowLocalNetworks}};
    // QSaveFile writes to a temporary file and replaces the record only on commit, so a failed
    // step leaves the previous one in place.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) >= 0 &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && file.commit();
}

void remove(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

} // namespace KeptTable
