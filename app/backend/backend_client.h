#pragma once

#include "auth_client.h"
#include "backend_http.h"
#include "functions_client.h"
#include "session_store.h"
#include "storage_client.h"
#include "table_client.h"

#include <QString>
#include <QUrl>
#include <memory>

struct BackendClientOptions {
    QString baseUrl;
    QString anonKey;
    QString clientVersion = QStringLiteral("1.0.0");
    // Null: the store chosen by AppSettings (keychain, or the opt-in file).
    std::unique_ptr<SessionStore> sessionStore;
};

// The hosted backend's client: auth, tables, functions and public storage below one base URL.
class BackendClient {
public:
    // Throws SettingsException for an insecure base URL.
    explicit BackendClient(BackendClientOptions options);

    AuthClient& auth() { return *m_auth; }
    const AuthClient& auth() const { return *m_auth; }
    TableClient& tables() { return m_tables; }
    FunctionsClient& functions() { return m_functions; }
    StorageClient& storage() { return m_storage; }
    BackendHttp& http() { return m_http; }

    // The store AppSettings asks for; the keychain entry is named after the backend origin so that
    // sessions of different backends never mix.
    static std::unique_ptr<SessionStore> defaultSessionStore(const QUrl& baseUrl);

private:
    BackendHttp m_http;
    std::unique_ptr<AuthClient> m_auth;
    TableClient m_tables;
    FunctionsClient m_functions;
    StorageClient m_storage;
};
