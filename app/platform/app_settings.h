#pragma once

#include "platform/pelmora_failure.h"

#include <QString>
#include <QUrl>
#include <optional>

// A setting that cannot be used as given (an insecure backend address, an unreadable dev config).
// Its text form is the message.
class SettingsException : public PelmoraFailure {
public:
    explicit SettingsException(QString message)
        : PelmoraFailure(message, std::nullopt, message) {}
    const QString& message() const { return error(); }
};

// The one table of build defaults and run-time overrides shared by the app, the CLI and the tests.
class AppSettings {
public:
    enum class SessionStore { Keychain, File };
    enum class TunnelBackend { Automatic, Linux, Simulated };

    static AppSettings& instance();

    // --backend flag > env PELMORA_BACKEND_URL > "baseUrl" of PELMORA_DEV_CONFIG > build default.
    // Throws SettingsException when the address is not https and not on this machine.
    QString backendUrl() const;
    // --anon-key flag > env PELMORA_ANON_KEY > "anonKey" of PELMORA_DEV_CONFIG > build default.
    QString anonKey() const;
    // env PELMORA_SITE_URL > build default, without a trailing slash.
    QString siteUrl() const;
    QString supportEmail() const;
    QString storeUrl() const;
    // env PELMORA_SESSION_STORE=file opts in to the file store; everything else is the keychain.
    SessionStore sessionStore() const;
    // env PELMORA_TUNNEL_BACKEND=linux|simulated; otherwise the tunnel plug-in decides.
    TunnelBackend tunnelBackend() const;

    void setBackendOverride(const QString& url);
    void setAnonKeyOverride(const QString& key);

    // Throws SettingsException unless the address is https, or http on a loopback host.
    static void checkBackendUrl(const QString& url);

private:
    AppSettings() = default;
    std::optional<QString> devConfigValue(const QString& key) const;

    std::optional<QString> m_backendOverride;
    std::optional<QString> m_anonKeyOverride;
};
