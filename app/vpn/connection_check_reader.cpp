/*
 * Runs the system's network tools one after another, gathers what they print in a SystemState and
 * has evaluate() judge it. Each tool goes through output(), which turns a missing program, a
 * failed run or a timeout into an empty array, so one silent tool does not stop the rest. Order
 * matters: nft and wg are asked only when the tunnel service's reading came back empty, and the
 * route lookups come last because routeGetAddresses() picks its addresses from the state read
 * before them.
 */
#include "vpn/connection_check_reader.h"

#include "platform/tunnel_bus_address.h"

#include <QCoroProcess>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace ConnectionCheck {
namespace {

// 65536 bytes; whatever a longer file holds beyond that is not read.
constexpr qint64 resolvConfLimit = 64 * 1024;

// Standard output of a successful run, else nothing.
QCoro::Task<QByteArray> output(QString program, QStringList arguments) {
    // ip and nft live in sbin, which a user's PATH may leave out.
    QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        found =
            QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (found.isEmpty()) co_return {};
    QProcess process;
    // A tool that tries to read input meets end of file at once instead of waiting for it.
    process.setStandardInputFile(QProcess::nullDevice());
    auto wrapped = qCoro(process);
    co_await wrapped.start(found, arguments);
    const bool finished = co_await wrapped.waitForFinished(std::chrono::milliseconds(10000));
    // Whatever a hanging tool printed before the ten seconds ran out is dropped, so half a JSON
    // text never reaches a parser.
    if (!finished) {
        process.kill();
        co_return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) co_return {};
    co_return process.readAllStandardOutput();
}

// Splits at every single space, so "-j addr" becomes two arguments, while two spaces in a row
// would yield an empty one. Values known only at run time are appended to the list instead, which
// keeps each a single argument.
QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// The tunnel service's reading of the firewall, without starting the service for it.
QStringList serviceCall() {
    // With the service not running the call fails, output() yields nothing and readSystemState()
    // turns to nft.
    return words("--system --json=short --auto-start=no --timeout=10 call")
           << QLatin1String(TunnelBusAddress::serviceName) << QLatin1String(TunnelBusAddress::objectPath)
           << QLatin1String(TunnelBusAddress::interfaceName)
           << QLatin1String(TunnelBusAddress::firewallMethod);
}

QStringList endpointsCall(const QString& interfaceName) {
    return {QStringLiteral("show"), interfaceName, QStringLiteral("endpoints")};
}

} // namespace

// The name is taken by value because the coroutine still uses it after suspending, when a caller's
// string could be gone.
QCoro::Task<SystemState> readSystemState(QString interfaceName) {
    SystemState state;
    const QString ip = QStringLiteral("ip");
    const QString nft = QStringLiteral("nft");
    const QString busctl = QStringLiteral("busctl");
    const QString wg = QStringLiteral("wg");
    state.links = co_await output(ip, words("-j addr"));
    state.routes = co_await output(ip, words("-j route show table all"));
    state.routes6 = co_await output(ip, words("-j -6 route show table all"));
    // The service's reading first: it gives every user the same answer, the endpoint with it.
    const QStringList firewallCall = serviceCall();
    state.serviceFirewall = co_await output(busctl, firewallCall);
    if (state.serviceFirewall.isEmpty()) state.nftTables = co_await output(nft, words("-j list tables"));
    // Empty either because the service answered or because nft gave nothing; in both cases the
    // three reads below are skipped.
    if (!state.nftTables.isEmpty()) {
        const QStringList killSwitch = words("-j list table inet") << QLatin1String(killSwitchTable);
        const QStringList guard = words("-j list table inet") << QLatin1String(guardTable);
        // A table that is not there makes nft fail: its part stays empty.
        state.killSwitchRules = co_await output(nft, killSwitch);
        state.guardRules = co_await output(nft, guard);
        const QStringList endpoints = endpointsCall(interfaceName);
        state.wgEndpoints = co_await output(wg, endpoints);
    }
    // The literals join before words() splits them, so the space that ends each piece keeps two
    // arguments from merging.
    state.resolvedDns = co_await output(busctl, words("--system --json=short --auto-start=no get-property "
                                                      "org.freedesktop.resolve1 /org/freedesktop/resolve1 "
                                                      "org.freedesktop.resolve1.Manager DNS"));
    QFile resolvConf(QStringLiteral("/etc/resolv.conf"));
    if (resolvConf.open(QIODevice::ReadOnly)) state.resolvConf = resolvConf.read(resolvConfLimit);
    for (const QString& address : routeGetAddresses(state)) {
        // A colon marks IPv6: 2000::1 is asked with -6, a dotted address without it.
        const char* family = address.contains(QLatin1Char(':')) ? "-j -6 route get" : "-j route get";
        // An address without a route still gets its key, with an empty value.
        state.routeGet.insert(address, co_await output(ip, words(family) << address));
    }
    co_return state;
}

QCoro::Task<Result> check(QString interfaceName) {
    const SystemState state = co_await readSystemState(interfaceName);
    co_return evaluate(state, interfaceName);
}

} // namespace ConnectionCheck
