/*
 * Runs nft to fetch the service's own tables as JSON and returns each as text under its key.
 * read() lists the names of all tables first, so an absent table is skipped and does not show up
 * as a failure of nft. Each run is awaited in a coroutine, which leaves the event loop free
 * meanwhile.
 */
#include "firewall_reading.h"

#include "kill_switch_rules.h"
#include "leak_guard_rules.h"

#include <QCoroProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace FirewallReading {
namespace {

QString nftProgram() {
    // With folders given, findExecutable() searches these and not PATH.
    return QStandardPaths::findExecutable(QStringLiteral("nft"),
                                          {"/usr/local/sbin", "/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// nft's JSON for the arguments; throws when it fails or says too much.
QCoro::Task<QByteArray> nftJson(QString program, QStringList arguments) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    auto wrapped = qCoro(process);
    co_await wrapped.start(program, arguments);
    const bool finished = co_await wrapped.waitForFinished(std::chrono::milliseconds(10000));
    if (!finished) {
        process.kill();
        throw std::runtime_error("nft did not answer");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("nft could not list the tables");
    // One byte more than the limit is asked for, which is enough to tell an oversized output from
    // one that just fits.
    const QByteArray output = process.read(TunnelBusAddress::firewallReplyLimit + 1);
    if (output.size() > TunnelBusAddress::firewallReplyLimit)
        throw std::runtime_error("the firewall's tables are too large to send");
    co_return output;
}

// Pairs the key used in the reply with the family and name that nft knows the table by.
struct Wanted {
    const char* key;
    const char* family;
    const char* table;
};
constexpr Wanted wantedTables[] = {
    {TunnelBusAddress::killSwitchKey, KillSwitchRules::family, KillSwitchRules::table},
    {TunnelBusAddress::leakGuardKey, LeakGuardRules::family, LeakGuardRules::table}};

QStringList listTables() {
    return {QStringLiteral("-j"), QStringLiteral("list"), QStringLiteral("tables")};
}

// Expects {"nftables": [{"table": {"family": ..., "name": ...}}, ...]}. Entries of another sort
// become empty objects and match nothing, and unreadable JSON counts as no tables. The family is
// compared too, since nftables allows the same name in several families.
bool listed(const QByteArray& tables, const char* family, const char* name) {
    for (const QJsonValue& item :
         QJsonDocument::fromJson(tables).object().value(QLatin1String("nftables")).toArray()) {
        const QJsonObject table = item.toObject().value(QLatin1String("table")).toObject();
        if (table.value(QLatin1String("family")) == QLatin1String(family) &&
            table.value(QLatin1String("name")) == QLatin1String(name))
            return true;
    }
    return false;
}

QStringList listTable(const char* family, const char* name) {
    return {QStringLiteral("-j"), QStringLiteral("list"), QStringLiteral("table"), QLatin1String(family),
            QLatin1String(name)};
}

} // namespace

QCoro::Task<QVariantMap> read() {
    const QString program = nftProgram();
    if (program.isEmpty()) throw std::runtime_error("nft is not installed");
    const QStringList arguments = listTables();
    const QByteArray tables = co_await nftJson(program, arguments);
    QVariantMap reading;
    qsizetype size = 0;
    for (const Wanted& wanted : wantedTables) {
        if (!listed(tables, wanted.family, wanted.table)) continue;
        const QStringList tableArguments = listTable(wanted.family, wanted.table);
        const QByteArray table = co_await nftJson(program, tableArguments);
        // The limit also holds for the sum: two tables of 60% of it each pass nftJson() but are
        // refused here.
        size += table.size();
        if (size > TunnelBusAddress::firewallReplyLimit)
            throw std::runtime_error("the firewall's tables are too large to send");
        reading.insert(QLatin1String(wanted.key), QString::fromUtf8(table));
    }
    co_return reading;
}

} // namespace FirewallReading
