#pragma once
// A devserver for one test: its own thread (so a test may block on a process or a socket), an
// ephemeral port, a temporary data folder, and AppSettings pointed at it.
#include "dev_server.h"

#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DevServerFixture {
public:
    struct Options {
        std::vector<std::pair<QString, QString>> users; // extra accounts
        int tokenLifetime = 3600;
        int otpWindow = 60;
        bool pointAppSettings = true; // set the backend and key overrides and PELMORA_DEV_CONFIG
    };

    DevServerFixture();
    // dataDir: empty for a fresh temporary folder; addressPool: empty for the server's default;
    // adjust: any other setting.
    explicit DevServerFixture(Options options, const QString& dataDir = {}, const QString& addressPool = {},
                              const std::function<void(devserver::DevServerConfig&)>& adjust = {});
    ~DevServerFixture();
    DevServerFixture(const DevServerFixture&) = delete;
    DevServerFixture& operator=(const DevServerFixture&) = delete;

    devserver::DevServer& server() { return *m_server; }
    QString baseUrl() const { return m_server->baseUrl(); }
    QString anonKey() const { return m_server->anonKey(); }
    QString demoEmail() const { return m_server->demoEmail(); }
    QString demoPassword() const { return m_server->demoPassword(); }
    QString dataDir() const { return m_server->dataDir(); }
    QString devConfigPath() const { return m_server->devConfigPath(); }
    std::optional<QString> userIdFor(const QString& email) const { return m_server->userIdFor(email); }

    // The last code the mailbox holds for the address.
    std::optional<QString> latestCode(const QString& email) const;

private:
    QTemporaryDir m_dir;
    QThread m_thread;
    devserver::DevServer* m_server = nullptr;
};
