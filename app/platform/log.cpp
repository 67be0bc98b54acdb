/*
 * Defines the log categories and keeps marked secrets out of printed text: a Sensitive hands its
 * value to Redaction when built, and streaming one prints only the placeholder.
 */
#include "platform/log.h"

#include "platform/redaction.h"

Q_LOGGING_CATEGORY(lcPlatform, "pelmora.platform")
Q_LOGGING_CATEGORY(lcShell, "pelmora.shell")
Q_LOGGING_CATEGORY(lcBackend, "pelmora.backend")
Q_LOGGING_CATEGORY(lcVpn, "pelmora.vpn")
Q_LOGGING_CATEGORY(lcAccount, "pelmora.account")
Q_LOGGING_CATEGORY(lcHome, "pelmora.home")
Q_LOGGING_CATEGORY(lcSettings, "pelmora.settings")
Q_LOGGING_CATEGORY(lcCli, "pelmora.cli")
Q_LOGGING_CATEGORY(lcDevserver, "pelmora.devserver")

QString redacted() {
    return QStringLiteral("<redacted>");
}

Sensitive::Sensitive(QString value)
    : m_value(std::move(value)) {
    Redaction::remember(m_value);
}

QDebug operator<<(QDebug debug, const Sensitive& value) {
    // Restores the caller's quoting afterwards, so noquote affects this value alone.
    QDebugStateSaver saver(debug);
    debug.noquote() << value.toString();
    return debug;
}
