/*
 * Runs a DevServer on a thread of its own and controls its life from the test's thread. Creation,
 * start and deletion follow a fixed order, with start and deletion executed on the server's thread
 * through blocking calls. The accessors can be used once the constructor has returned.
 */
#include "support/devserver_fixture.h"

#include "platform/app_settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <exception>

DevServerFixture::DevServerFixture()
    : DevServerFixture(Options{}) {}

DevServerFixture::DevServerFixture(Options options, const QString& dataDir, const QString& addressPool,
                                   const std::function<void(devserver::DevServerConfig&)>& adjust) {
    devserver::DevServerConfig config;
    // Port 0 lets the system pick a free port, so the address is known only after start.
    config.port = 0;
    config.dataDir = dataDir.isEmpty() ? m_dir.path() + QStringLiteral("/devserver") : dataDir;
    if (!addressPool.isEmpty()) config.addressPool = addressPool;
    config.users = options.users;
    config.tokenLifetime = options.tokenLifetime;
    config.otpWindow = options.otpWindow;
    if (adjust) adjust(config);
    m_server = new devserver::DevServer(config);
    m_server->moveToThread(&m_thread);
    m_thread.start();
    // An exception must not leave a slot run by another thread's event loop, so it is caught there
    // and rethrown here.
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        m_server,
        [&] {
            try {
                m_server->start();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        // The destructor does not run when a constructor throws, so the server and the thread are
        // ended here. Destroying a QThread that is still running would abort the program.
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        std::rethrow_exception(failure);
    }
    if (options.pointAppSettings) {
        AppSettings::instance().setBackendOverride(baseUrl());
        AppSettings::instance().setAnonKeyOverride(anonKey());
        qputenv("PELMORA_DEV_CONFIG", devConfigPath().toLocal8Bit());
    }
}

DevServerFixture::~DevServerFixture() {
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

std::optional<QString> DevServerFixture::latestCode(const QString& email) const {
    QFile mailbox(m_server->mailboxPath());
    if (!mailbox.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<QString> code;
    while (!mailbox.atEnd()) {
        const QJsonObject message = QJsonDocument::fromJson(mailbox.readLine()).object();
        // Each line is one JSON message. Later matches overwrite earlier ones, so the last code
        // wins; a line that does not parse gives an empty "to" and does not match a real address.
        if (message.value(QStringLiteral("to")).toString().compare(email, Qt::CaseInsensitive) == 0)
            code = message.value(QStringLiteral("code")).toString();
    }
    return code;
}
