/*
 * Assembles the backend client from its options: one HTTP sender, handed to the auth, table,
 * function and storage clients, and a session store that is either supplied or chosen from the
 * settings.
 */
#include "backend/backend_client.h"

#include "platform/app_identity.h"
#include "platform/app_settings.h"

#include <QDir>
#include <QStandardPaths>

std::unique_ptr<SessionStore> BackendClient::defaultSessionStore(const QUrl& baseUrl) {
    // port() is -1 when the URL names none, so a default port adds nothing: "example.org" stays
    // bare, while port 8443 gives "example.org:8443".
    const QString origin =
        baseUrl.host() + (baseUrl.port() > 0 ? u':' + QString::number(baseUrl.port()) : QString());
    const QString key = QStringLiteral("session@") + origin;
    if (AppSettings::instance().sessionStore() == AppSettings::SessionStore::File) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QString name = key;
        name.replace(u':', u'_');
        return std::make_unique<FileSessionStore>(QDir(folder).filePath(name + QStringLiteral(".json")));
    }
    return std::make_unique<KeychainSessionStore>(QString::fromLatin1(AppIdentity::identifier), key);
}

// The comma expression checks the URL before m_http is built from it. m_http must stay the first
// member, since the other clients receive it while they are constructed.
BackendClient::BackendClient(BackendClientOptions options)
    : m_http((AppSettings::checkBackendUrl(options.baseUrl), QUrl(options.baseUrl)), options.anonKey,
             options.clientVersion)
    , m_auth(std::make_unique<AuthClient>(m_http, options.sessionStore
                                                      ? std::move(options.sessionStore)
                                                      : defaultSessionStore(QUrl(options.baseUrl))))
    , m_tables(m_http)
    , m_functions(m_http)
    , m_storage(m_http) {}
