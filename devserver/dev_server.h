#pragma once
// The local backend: the auth, table, function and storage services on loopback HTTP.
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace devserver {

class Database;
class ServerState;
class Router;

// A bad command line or a server that cannot start; what() is the message for the terminal.
class DevServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DevServerConfig {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 54321; // 0 picks a free port
    QString dataDir;
    std::vector<std::pair<QString, QString>> users; // extra accounts: e-mail, password
    QStringList monitorOff;   // accounts whose dark web monitor starts switched off, watching nothing
    int tokenLifetime = 3600; // access token lifetime, seconds
    int otpWindow = 60;       // seconds between two code requests for an address
    QStringList refuseCodes{QStringLiteral("SG")}; // country codes "get-vpn-config" refuses
    // The exit peer behind "get-vpn-config".
    QString exitInterface;
    QString exitNetns;
    QString exitEndpoint;
    QString exitPublicKey;
    QString addressPool = QStringLiteral("10.66.66.0/24");
    QString allowedIps;             // empty: the address pool's own subnet
    QString dns;                    // empty: no DNS line
    QString versionManifest;        // served as /version.json; empty: version.json in the data folder
    int headDeadline = 10;          // seconds for a request head to arrive whole
    int maxConnections = 1000;      // open connections in all, never more than open files allow
    int maxClientConnections = 500; // open connections from one client address
    int signInLimit = 10;           // password tries per e-mail address within the window
    int signInClientLimit = 30;     // password tries per client address within the window
    int signInWindow = 300;         // seconds; a right password does not count
    bool help = false;

    // Parses the program's arguments (without the program name); throws DevServerError.
    static DevServerConfig fromArguments(const QStringList& arguments);
    static QString helpText();
    // The subnet the client routes into the tunnel: allowedIps, else the address pool.
    QString effectiveAllowedIps() const { return allowedIps.isEmpty() ? addressPool : allowedIps; }
};

// What one open connection holds back, for diagnostics and tests.
struct ConnectionLoad {
    QString client;
    qint64 unsentBytes = 0;
    bool readingPaused = false;
};

class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(DevServerConfig config, QObject* parent = nullptr);
    ~DevServer() override;

    // Opens the data folder (created 0700), seeds it on first start, writes dev-config.json and
    // starts listening. Throws DevServerError.
    void start();
    void stop();

    bool isListening() const;
    quint16 port() const;
    QString baseUrl() const;
    QString anonKey() const;
    QString demoEmail() const;
    QString demoPassword() const;
    QString mailboxPath() const;
    QString devConfigPath() const;
    QString dataDir() const;
    const DevServerConfig& config() const { return m_config; }
    std::optional<QString> userIdFor(const QString& email) const;
    // Call on the server's thread.
    std::vector<ConnectionLoad> connectionLoads() const;

private:
    void acceptConnections();
    void refuse(QTcpSocket* socket);

    DevServerConfig m_config;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<ServerState> m_state;
    std::unique_ptr<Router> m_router;
    QTcpServer* m_listener = nullptr;
    int m_connectionCap = 0;
    int m_open = 0;
    QHash<QString, int> m_openByClient;
};

} // namespace devserver
