/*
 * Works out each setting at the moment it is asked for, from overrides, environment variables, a
 * development JSON file and build defaults. The two overrides are the only state kept, so a
 * changed variable or file takes effect at the next call. The sources are tried in a fixed order
 * and the first one that has a value wins.
 */
#include "platform/app_settings.h"

#include "build_config.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

AppSettings& AppSettings::instance() {
    // Allocated once and never deleted, so the settings can still be read while static objects are
    // being destroyed.
    static AppSettings* settings = new AppSettings();
    return *settings;
}

static std::optional<QString> environment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    // An empty variable counts as unset: with PELMORA_ANON_KEY= the search goes on to the next
    // source.
    if (value.isEmpty()) return std::nullopt;
    return value;
}

std::optional<QString> AppSettings::devConfigValue(const QString& key) const {
    const auto path = environment("PELMORA_DEV_CONFIG");
    // Without the variable there is no file to read, which is normal. Once a file is named,
    // failing to open it or to find an object in it throws, so backendUrl and anonKey can throw
    // here too. A key that is absent, empty or not a string just falls through to the build
    // default.
    if (!path) return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsException(QStringLiteral("cannot read the development configuration %1").arg(*path));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        throw SettingsException(
            QStringLiteral("the development configuration %1 is not a JSON object").arg(*path));
    const QJsonValue value = document.object().value(key);
    if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
    return value.toString();
}

QString AppSettings::backendUrl() const {
    QString url = QStringLiteral(PELMORA_DEFAULT_BACKEND_URL);
    // An override counts even when it is empty: it ends the search, and the empty address then
    // fails the check below.
    if (m_backendOverride)
        url = *m_backendOverride;
    else if (const auto env = environment("PELMORA_BACKEND_URL"))
        url = *env;
    else if (const auto config = devConfigValue(QStringLiteral("baseUrl")))
        url = *config;
    while (url.endsWith(u'/'))
        url.chop(1);
    // The check comes after the choice, so it covers the build default as well as the overrides.
    checkBackendUrl(url);
    return url;
}

QString AppSettings::anonKey() const {
    if (m_anonKeyOverride) return *m_anonKeyOverride;
    if (const auto env = environment("PELMORA_ANON_KEY")) return *env;
    if (const auto config = devConfigValue(QStringLiteral("anonKey"))) return *config;
    return QStringLiteral(PELMORA_DEFAULT_ANON_KEY);
}

QString AppSettings::siteUrl() const {
    QString url = environment("PELMORA_SITE_URL").value_or(QStringLiteral(PELMORA_DEFAULT_SITE_URL));
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString AppSettings::supportEmail() const {
    return QStringLiteral(PELMORA_SUPPORT_EMAIL);
}

QString AppSettings::storeUrl() const {
    return QStringLiteral(PELMORA_STORE_URL);
}

AppSettings::SessionStore AppSettings::sessionStore() const {
    // The comparison is exact: "File" still selects the keychain.
    return qEnvironmentVariable("PELMORA_SESSION_STORE") == QLatin1String("file") ? SessionStore::File
                                                                                  : SessionStore::Keychain;
}

AppSettings::TunnelBackend AppSettings::tunnelBackend() const {
    const QString value = qEnvironmentVariable("PELMORA_TUNNEL_BACKEND");
    if (value == QLatin1String("linux")) return TunnelBackend::Linux;
    if (value == QLatin1String("simulated")) return TunnelBackend::Simulated;
    // An unknown or misspelt value ends up here without an error.
    return TunnelBackend::Automatic;
}

void AppSettings::setBackendOverride(const QString& url) {
    m_backendOverride = url;
}

void AppSettings::setAnonKeyOverride(const QString& key) {
    m_anonKeyOverride = key;
}

void AppSettings::checkBackendUrl(const QString& text) {
    // Strict mode makes a malformed address invalid, where the default mode would try to repair
    // it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw SettingsException(
            QStringLiteral("The backend address \"%1\" is not a valid http(s) address.").arg(text));
    if (scheme == QLatin1String("https")) return;
    const QString host = url.host().toLower();
    const QHostAddress address(host);
    const bool loopback = host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    if (!loopback)
        throw SettingsException(
            QStringLiteral(
                "The backend address \"%1\" must use https: plain http is allowed only on this machine.")
                .arg(text));
}
