/*
 * Reads a wg-quick configuration line by line into the few values the program needs, and refuses
 * text it will not accept by throwing through refuse(). Keys it does not know are passed over. The
 * allowed addresses of all peers are gathered in one list, and the carriesAll questions are
 * answered from that list. withoutDns() works on the raw text instead and does no checking of its
 * own.
 */
#include "tunnel_config.h"

#include "platform/platform_exception.h"
#include "platform/tunnel_coverage.h"

#include <QStringList>

namespace {

// Compared with QString's length, so it counts 16-bit units rather than bytes; exactly 65536 still
// passes.
constexpr qsizetype maxConfigLength = 64 * 1024;

[[noreturn]] void refuse(const QString& reason) {
    throw PlatformException(QStringLiteral("invalid_config"), reason);
}

} // namespace

TunnelConfig TunnelConfig::parse(const QString& text) {
    if (text.size() > maxConfigLength) refuse(QStringLiteral("the configuration is too long"));
    if (text.contains(QChar(0))) refuse(QStringLiteral("the configuration contains a NUL character"));
    TunnelConfig config;
    enum class Section { None, Interface, Peer, Other } section = Section::None;
    int interfaces = 0;
    int peers = 0;
    bool peerKey = false;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        QString line = rawLine;
        const qsizetype comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0) line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QString name = line.toLower();
            if (name == QLatin1String("[interface]")) {
                section = Section::Interface;
                ++interfaces;
            } else if (name == QLatin1String("[peer]")) {
                section = Section::Peer;
                ++peers;
            } else {
                // Lines in an unknown section give no values, but they must still be key = value
                // and may not be hooks.
                section = Section::Other;
            }
            continue;
        }
        // Only the first equals sign splits the line, so a base64 key keeps the "=" at its end. A
        // line that begins with one has no key and is refused.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) refuse(QStringLiteral("a line is not of the form key = value"));
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        static const QStringList hooks{"preup", "postup", "predown", "postdown"};
        // Checked in every section; the key is already in lower case, so "PostUp" and "postup" are
        // both refused.
        if (hooks.contains(key)) refuse(QStringLiteral("command hooks are not allowed"));
        if (section == Section::Interface && key == QLatin1String("privatekey")) config.privateKey = value;
        // Several DNS lines add up. hasDns is set even when the value is empty, so it can be true
        // with an empty list.
        if (section == Section::Interface && key == QLatin1String("dns")) {
            config.hasDns = true;
            for (const QString& entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                config.dns << entry.trimmed();
        }
        if (section == Section::Peer && key == QLatin1String("publickey")) peerKey = true;
        if (section == Section::Peer && key == QLatin1String("allowedips"))
            for (const QString& entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                config.allowedIps << entry.trimmed();
        // toInt() gives 0 for "off" or other text that is not a number, and one peer with a
        // positive interval is enough.
        if (section == Section::Peer && key == QLatin1String("persistentkeepalive") && value.toInt() > 0)
            config.keepalive = true;
        // With several peers the first endpoint that is not empty is kept.
        if (section == Section::Peer && key == QLatin1String("endpoint") && config.peerEndpoint.isEmpty())
            config.peerEndpoint = value;
    }
    if (interfaces != 1) refuse(QStringLiteral("the configuration needs exactly one [Interface] section"));
    if (config.privateKey.isEmpty()) refuse(QStringLiteral("the [Interface] section has no PrivateKey"));
    if (peers < 1 || !peerKey) refuse(QStringLiteral("the configuration has no [Peer] with a PublicKey"));
    return config;
}

bool TunnelConfig::carriesAllTraffic() const {
    return coversAllAddresses(allowedIps);
}

bool TunnelConfig::carriesAllIpv4() const {
    return coversFamily(allowedIps, false);
}

bool TunnelConfig::carriesAllIpv6() const {
    return coversFamily(allowedIps, true);
}

QString TunnelConfig::withoutDns(const QString& text) {
    QStringList kept;
    bool inInterface = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString bare = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (bare.startsWith(QLatin1Char('[')))
            inInterface = bare.compare(QLatin1String("[interface]"), Qt::CaseInsensitive) == 0;
        const bool dnsLine = inInterface && bare.section(QLatin1Char('='), 0, 0)
                                                    .trimmed()
                                                    .compare(QLatin1String("dns"), Qt::CaseInsensitive) == 0;
        if (!dnsLine) kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

// An empty secret is skipped because an empty search text would match at every position. The text
// is taken by value, so the caller's own string keeps the secret.
QString redactSecret(QString text, const Sensitive& secret) {
    if (!secret.isEmpty()) text.replace(secret.reveal(), secret.toString());
    return text;
}
