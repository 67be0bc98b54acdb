// "get-vpn-config": a fresh WireGuard key pair per request, the caller's address from the pool,
// and the public key registered with the configured exit peer. Without an exit peer the answer
// is still a complete configuration, so the app's flow works against the simulated tunnel.
#include "database.h"
#include "dev_server.h"
#include "function_registry.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <openssl/evp.h>

#include <memory>

namespace devserver {
namespace {

// The locations this backend serves; the client's catalogue lists the same codes.
const QStringList servedCodes{"GB", "DE", "USE", "USW", "AU", "CA", "ES", "FR", "JP", "NL", "SG"};

struct KeyPair {
    QString privateKey;
    QString publicKey;
};

KeyPair generateKeyPair() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"),
                                                            &EVP_PKEY_free);
    if (!key) throw std::runtime_error("X25519 key generation failed");
    QByteArray privateKey(32, Qt::Uninitialized);
    QByteArray publicKey(32, Qt::Uninitialized);
    size_t privateLength = 32;
    size_t publicLength = 32;
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(privateKey.data()),
                                     &privateLength) != 1 ||
        EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(publicKey.data()),
                                    &publicLength) != 1)
        throw std::runtime_error("X25519 key export failed");
    return {QString::fromLatin1(privateKey.toBase64()), QString::fromLatin1(publicKey.toBase64())};
}

// The exit peer's public key when none is configured or readable: a stand-in peer that exists
// only for the length of this run.
const QString& standInPeerKey() {
    static const QString key = generateKeyPair().publicKey;
    return key;
}

// Runs wg for the exit interface, inside its namespace when one is configured.
bool runWg(const DevServerConfig& config, const QStringList& arguments, QByteArray* output = nullptr) {
    QStringList command;
    if (!config.exitNetns.isEmpty())
        command << "ip"
                << "netns"
                << "exec" << config.exitNetns;
    command << "wg" << arguments;
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("get-vpn-config: wg failed: %s", process.readAllStandardError().constData());
        return false;
    }
    if (output) *output = process.readAllStandardOutput().trimmed();
    return true;
}

QString exitPublicKey(const DevServerConfig& config) {
    if (!config.exitPublicKey.isEmpty()) return config.exitPublicKey;
    QByteArray key;
    if (!config.exitInterface.isEmpty() && runWg(config, {"show", config.exitInterface, "public-key"}, &key))
        return QString::fromLatin1(key);
    return standInPeerKey();
}

// The caller's address when it is still inside the pool, else the lowest free host address of the
// pool (an address kept from a run with another pool would leave a tunnel that carries nothing).
// The pool's first host is the exit peer's own.
std::optional<QString> allocateAddress(const FunctionContext& ctx, const QString& userId) {
    const auto [network, prefix] = QHostAddress::parseSubnet(ctx.config.addressPool);
    if (network.protocol() != QAbstractSocket::IPv4Protocol || prefix < 8 || prefix > 30) return std::nullopt;
    const quint32 base = network.toIPv4Address() & (~quint32(0) << (32 - prefix));
    const quint32 size = quint32(1) << (32 - prefix);
    const auto inPool = [network = network, prefix = prefix](const QString& address) {
        return QHostAddress(address).isInSubnet(network, prefix);
    };
    const auto existing =
        ctx.db.queryOne(QStringLiteral("SELECT address FROM vpn_clients WHERE user_id = ?1"), {userId});
    if (existing && inPool(existing->value(QStringLiteral("address")).toString()))
        return existing->value(QStringLiteral("address")).toString();
    QSet<QString> taken;
    for (const QVariantMap& row : ctx.db.query(QStringLiteral("SELECT address FROM vpn_clients")))
        taken.insert(row.value(QStringLiteral("address")).toString());
    for (quint32 host = 2; host < size - 1; ++host) {
        const QString address = QHostAddress(base + host).toString();
        if (!taken.contains(address)) return address;
    }
    return std::nullopt;
}

QString wgQuickText(const DevServerConfig& config, const KeyPair& keys, const QString& address,
                    const QString& peerKey, const QString& endpoint) {
    QString text =
        QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = %2/32\n").arg(keys.privateKey, address);
    if (!config.dns.isEmpty()) text += QStringLiteral("DNS = %1\n").arg(config.dns);
    text +=
        QStringLiteral("\n[Peer]\nPublicKey = %1\nEndpoint = %2\nAllowedIPs = %3\nPersistentKeepalive = 25\n")
            .arg(peerKey, endpoint, config.effectiveAllowedIps());
    return text;
}

FunctionReply getVpnConfig(const FunctionContext& ctx) {
    if (!ctx.user) return FunctionReply::error(401, QStringLiteral("not_authenticated"));
    const QJsonValue code = ctx.object().value(QLatin1String("country_code"));
    if (!code.isString() || code.toString().isEmpty())
        return FunctionReply::error(400, QStringLiteral("invalid_request"));
    const QString country = code.toString();
    if (!servedCodes.contains(country) || ctx.config.refuseCodes.contains(country))
        return FunctionReply::error(404, QStringLiteral("unknown_country"));

    ctx.db.script(QStringLiteral("CREATE TABLE IF NOT EXISTS vpn_clients (user_id TEXT PRIMARY KEY, "
                                 "address TEXT NOT NULL UNIQUE, public_key TEXT NOT NULL)"));
    const std::optional<QString> address = allocateAddress(ctx, ctx.user->id);
    if (!address) return FunctionReply::error(503, QStringLiteral("address_pool_exhausted"));
    const KeyPair keys = generateKeyPair();
    const auto previous = ctx.db.queryOne(
        QStringLiteral("SELECT public_key FROM vpn_clients WHERE user_id = ?1"), {ctx.user->id});
    if (!ctx.config.exitInterface.isEmpty()) {
        // One peer per account: the key handed out before is dropped with the new one's arrival, in
        // the same wg run (removing a key the peer no longer holds is no failure).
        QStringList arguments{"set", ctx.config.exitInterface};
        if (previous)
            arguments << "peer" << previous->value(QStringLiteral("public_key")).toString() << "remove";
        arguments << "peer" << keys.publicKey << "allowed-ips" << *address + QStringLiteral("/32");
        if (!runWg(ctx.config, arguments))
            return FunctionReply::error(502, QStringLiteral("exit_peer_unavailable"));
    }
    ctx.db.exec(QStringLiteral("INSERT INTO vpn_clients (user_id, address, public_key) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(user_id) DO UPDATE SET address = excluded.address, public_key = "
                               "excluded.public_key"),
                {ctx.user->id, *address, keys.publicKey});

    const QString endpoint =
        ctx.config.exitEndpoint.isEmpty() ? QStringLiteral("127.0.0.1:51820") : ctx.config.exitEndpoint;
    return FunctionReply::json(
        200, QJsonObject{{QStringLiteral("country_code"), country},
                         {QStringLiteral("endpoint"), endpoint},
                         {QStringLiteral("wg_quick_config"),
                          wgQuickText(ctx.config, keys, *address, exitPublicKey(ctx.config), endpoint)},
                         {QStringLiteral("clientid"), QUuid::createUuid().toString(QUuid::WithoutBraces)}});
}

} // namespace

DEVSERVER_FUNCTION("get-vpn-config", getVpnConfig);

} // namespace devserver
