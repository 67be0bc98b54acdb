/*
 * Brings up the local HTTP backend and takes it down again. Starting builds database, state and
 * router in that order, then listens, runs the seeds and writes the config file for clients;
 * stopping deletes open connections before those layers go in reverse. Accepted sockets become
 * connection objects owned by the server, while a total and a per-address counter decide whether a
 * newcomer is served or answered with 503.
 */
#include "dev_server.h"

#include "database.h"
#include "function_registry.h"
#include "http_connection.h"
#include "router.h"
#include "server_state.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <sys/resource.h>

namespace devserver {

namespace {

// Open files kept free for the database, the data folder and a refusal being written.
constexpr rlim_t fileReserve = 32;

// Lowers the wanted cap so that fileReserve descriptors stay free: a soft limit of 256 with 1000
// wanted gives 224. At 32 or below the result is 1, as the unsigned subtraction would otherwise
// wrap. An unlimited or unreadable limit leaves the wanted number as it is.
int connectionCapFor(int wanted) {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return wanted;
    const rlim_t room = files.rlim_cur > fileReserve ? files.rlim_cur - fileReserve : 1;
    return int(std::min<rlim_t>(rlim_t(wanted), room));
}

void makePrivateDir(const QString& path) {
    if (!QDir().mkpath(path)) throw DevServerError("cannot create " + path.toStdString());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

DevServer::DevServer(DevServerConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config)) {}

DevServer::~DevServer() {
    // Left to the QObject base, child connections would be deleted only after the router member is
    // gone.
    stop();
}

void DevServer::start() {
    if (m_listener) return;
    if (m_config.dataDir.isEmpty()) throw DevServerError("no data folder given (--data DIR)");
    // Made absolute so that paths built from it later do not depend on the working directory.
    m_config.dataDir = QDir(m_config.dataDir).absolutePath();
    makePrivateDir(m_config.dataDir);
    const QString storage = m_config.dataDir + QStringLiteral("/storage");
    makePrivateDir(storage);

    const QString databasePath = m_config.dataDir + QStringLiteral("/devserver.sqlite3");
    m_db = std::make_unique<Database>(databasePath);
    // Opening the database creates the file if needed, so its permissions can only be narrowed
    // afterwards.
    QFile::setPermissions(databasePath, QFile::ReadOwner | QFile::WriteOwner);
    m_state = std::make_unique<ServerState>(m_config, *m_db);
    m_state->open();
    m_router = std::make_unique<Router>(m_config, *m_db, *m_state);

    auto* listener = new QTcpServer(this);
    // QHostAddress parses numeric addresses and resolves no names, hence the explicit case for
    // localhost.
    const QHostAddress address = m_config.host == QLatin1String("localhost")
                                     ? QHostAddress(QHostAddress::LocalHost)
                                     : QHostAddress(m_config.host);
    if (!listener->listen(address, m_config.port)) {
        const std::string why = listener->errorString().toStdString();
        delete listener;
        throw DevServerError("cannot listen on " + m_config.host.toStdString() + ":" +
                             std::to_string(m_config.port) + ": " + why);
    }
    // Set only once listening succeeded; from here port() and baseUrl() report the real port, even
    // when 0 was configured.
    m_listener = listener;
    m_connectionCap = connectionCapFor(m_config.maxConnections);
    // Seeds run once the port is known (an ephemeral one too), since some write the base URL into
    // their objects; no request is served before start() returns.
    for (const SeedHandler& seed : FunctionRegistry::instance().seeds())
        seed(SeedContext{m_config, m_config.dataDir, storage, *m_db, baseUrl()});
    connect(m_listener, &QTcpServer::newConnection, this, &DevServer::acceptConnections);

    // QSaveFile writes to a temporary file and renames it on commit, so a reader finds the old or
    // the new content whole. Permissions are narrowed before the password is written.
    QSaveFile config(devConfigPath());
    if (!config.open(QIODevice::WriteOnly))
        throw DevServerError("cannot write " + devConfigPath().toStdString());
    config.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    config.write(QJsonDocument(QJsonObject{{QStringLiteral("baseUrl"), baseUrl()},
                                           {QStringLiteral("anonKey"), anonKey()},
                                           {QStringLiteral("demoEmail"), demoEmail()},
                                           {QStringLiteral("demoPassword"), demoPassword()}})
                     .toJson());
    if (!config.commit()) throw DevServerError("cannot write " + devConfigPath().toStdString());
}

void DevServer::stop() {
    if (m_listener) {
        m_listener->close();
        delete m_listener;
        m_listener = nullptr;
    }
    // Open connections refer to the router; they go first.
    for (HttpConnection* connection : findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly))
        delete connection;
    m_router.reset();
    m_state.reset();
    m_db.reset();
}

void DevServer::acceptConnections() {
    // The deadline is configured in seconds and passed on times 1000: 10 becomes 10000.
    const ConnectionLimits limits{m_config.headDeadline * 1000};
    // One newConnection signal can stand for several waiting sockets, so drain the queue until it
    // returns null.
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        const QString client = clientAddress(*socket);
        // The counts exclude the newcomer: with a client cap of 500, the 501st simultaneous
        // connection is refused.
        if (m_open >= m_connectionCap || m_openByClient.value(client) >= m_config.maxClientConnections) {
            refuse(socket);
            continue;
        }
        auto* connection = new HttpConnection(socket, *m_router, limits, this);
        ++m_open;
        ++m_openByClient[client];
        // The address is captured by value because the connection is already being destroyed when
        // this runs. Entries at zero are removed, so the hash holds only addresses with open
        // connections.
        connect(connection, &QObject::destroyed, this, [this, client] {
            --m_open;
            if (--m_openByClient[client] <= 0) m_openByClient.remove(client);
        });
    }
}

// Beyond the caps a client hears why, instead of waiting on a connection nobody serves.
void DevServer::refuse(QTcpSocket* socket) {
    socket->setParent(this);
    // Read and discard the request: closing a socket with unread input can reset the connection
    // and lose the 503 on its way.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    HttpResponse busy = HttpResponse::json(
        503, QJsonObject{{QStringLiteral("message"), QStringLiteral("Too many connections")}});
    busy.close = true;
    socket->write(busy.serialize(false, false));
    // Closes only after the pending response is written; the disconnected signal then frees the
    // socket.
    socket->disconnectFromHost();
}

std::vector<ConnectionLoad> DevServer::connectionLoads() const {
    std::vector<ConnectionLoad> loads;
    for (const HttpConnection* connection : findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly))
        loads.push_back({connection->client(), connection->unsentBytes(), connection->readingPaused()});
    return loads;
}

bool DevServer::isListening() const {
    return m_listener && m_listener->isListening();
}

quint16 DevServer::port() const {
    // Before listening this is the configured port, possibly 0.
    return m_listener ? m_listener->serverPort() : m_config.port;
}

QString DevServer::baseUrl() const {
    // Listening on every address: this machine reaches it on loopback.
    QString host = m_config.host;
    // A host name such as localhost parses to a null address, matches neither wildcard and is kept
    // as typed.
    if (const QHostAddress address(host); address == QHostAddress::AnyIPv4)
        host = QStringLiteral("127.0.0.1");
    else if (address == QHostAddress::AnyIPv6)
        host = QStringLiteral("::1");
    // A colon means an IPv6 literal, which needs brackets to stay apart from the port: ::1 becomes
    // [::1].
    if (host.contains(u':')) host = u'[' + host + u']';
    return QStringLiteral("http://%1:%2").arg(host).arg(port());
}

QString DevServer::anonKey() const {
    // Empty before start() and after stop(), since the state exists only in between.
    return m_state ? m_state->anonKey() : QString();
}

QString DevServer::demoEmail() const {
    return m_state ? m_state->demoEmail() : QString();
}

QString DevServer::demoPassword() const {
    return m_state ? m_state->demoPassword() : QString();
}

QString DevServer::mailboxPath() const {
    return m_config.dataDir + QStringLiteral("/mailbox.jsonl");
}

QString DevServer::devConfigPath() const {
    return m_config.dataDir + QStringLiteral("/dev-config.json");
}

QString DevServer::dataDir() const {
    return m_config.dataDir;
}

std::optional<QString> DevServer::userIdFor(const QString& email) const {
    // Not started and unknown e-mail both give nullopt, so callers cannot tell them apart.
    if (!m_state) return std::nullopt;
    const auto user = m_state->userByEmail(email);
    if (!user) return std::nullopt;
    return user->value(QStringLiteral("id")).toString();
}

} // namespace devserver
