/*
 * Turns the command line into a DevServerConfig and builds the help text, both from one table of
 * options. fromArguments looks up each argument in that table and hands its value to the entry's
 * function, which checks it and stores it in the config. A value that fails its check throws
 * DevServerError, so the caller gets a whole config or none. Arguments are applied in order: a
 * repeated single-value option keeps its last value, while --user and --monitor-off add up. The
 * default data folder is filled in at the end.
 */
#include "dev_server.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>

namespace devserver {

namespace {

// One command-line option. Adding an entry to the table is enough to have it both parsed and
// listed in the help.
struct Flag {
    const char* name;
    const char* value; // nullptr: takes no value
    const char* help;
    // Checks the text and stores it in the config, or throws. It isn't told which option it
    // serves, so an entry's error messages repeat the name by hand and must be changed along with
    // it.
    std::function<void(DevServerConfig&, const QString&)> apply;
};

// Both texts go into a single arg() call, which fills the two places at once. A "%1" typed by the
// user inside the reason is therefore not taken for a place to fill.
[[noreturn]] void bad(const QString& flag, const QString& why) {
    throw DevServerError(QStringLiteral("%1: %2").arg(flag, why).toStdString());
}

// Both bounds are inclusive. Text that isn't a number, or doesn't fit an int, leaves ok false and
// is refused like a value out of range. The user's text is filled in last, after the bounds, so
// percent signs in it stay as typed.
int number(const QString& flag, const QString& value, int min, int max) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < min || n > max)
        bad(flag,
            QStringLiteral("expected a whole number from %1 to %2, got \"%3\"").arg(min).arg(max).arg(value));
    return n;
}

QString subnets(const QString& flag, const QString& value) {
    for (const QString& part : value.split(u',')) {
        const auto subnet = QHostAddress::parseSubnet(part.trimmed());
        if (subnet.first.isNull() || !part.contains(u'/'))
            bad(flag, QStringLiteral("\"%1\" is not an address range like 10.0.0.0/24").arg(part));
    }
    return value;
}

QString hostPort(const QString& flag, const QString& value) {
    // The last colon is the one before the port, so an IPv6 host keeps its own: "[::1]:51820"
    // gives port 51820. A result of -1 means no colon and 0 means no host, and both are refused.
    // The host part itself isn't checked.
    const int colon = value.lastIndexOf(u':');
    if (colon <= 0) bad(flag, QStringLiteral("expected HOST:PORT, got \"%1\"").arg(value));
    number(flag, value.mid(colon + 1), 1, 65535);
    return value;
}

// Built on the first call and kept for the life of the program, so iterators into it stay valid.
// The order here is the order shown in the help.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> list = {
        {"--host", "ADDR", "address to listen on (default 127.0.0.1)",
         [](DevServerConfig& c, const QString& v) {
             // "localhost" is let through by name because QHostAddress parses only numeric
             // addresses.
             if (QHostAddress(v).isNull() && v != QLatin1String("localhost"))
                 bad(QStringLiteral("--host"), QStringLiteral("\"%1\" is not an IP address").arg(v));
             c.host = v;
         }},
        {"--port", "N", "port to listen on; 0 picks a free one (default 54321)",
         [](DevServerConfig& c, const QString& v) {
             // The range check comes before the cast: without it 65536 would wrap to 0 in a
             // quint16 and silently mean "pick a free port".
             c.port = quint16(number(QStringLiteral("--port"), v, 0, 65535));
         }},
        {"--data", "DIR", "data folder: database, secrets, mailbox, storage (created 0700)",
         [](DevServerConfig& c, const QString& v) { c.dataDir = QDir(v).absolutePath(); }},
        {"--user", "EMAIL:PASSWORD", "an extra account; repeatable",
         [](DevServerConfig& c, const QString& v) {
             const int colon = v.indexOf(u':');
             if (colon <= 0 || colon == v.size() - 1)
                 bad(QStringLiteral("--user"), QStringLiteral("expected EMAIL:PASSWORD"));
             // Only the address is trimmed and lower-cased; the password is kept exactly as typed.
             c.users.emplace_back(v.left(colon).trimmed().toLower(), v.mid(colon + 1));
         }},
        {"--monitor-off", "EMAIL",
         "an account whose dark web monitor starts switched off, watching nothing; repeatable",
         [](DevServerConfig& c, const QString& v) {
             if (!v.contains(u'@'))
                 bad(QStringLiteral("--monitor-off"), QStringLiteral("expected an e-mail address"));
             // Lower-cased like the addresses from --user, because the later account lookup
             // compares with plain equality.
             c.monitorOff << v.trimmed().toLower();
         }},
        {"--token-lifetime", "S", "access token lifetime in seconds (default 3600)",
         [](DevServerConfig& c, const QString& v) {
             c.tokenLifetime = number(QStringLiteral("--token-lifetime"), v, 1, 31 * 24 * 3600);
         }},
        {"--otp-window", "S", "seconds before an address may request another code (default 60)",
         [](DevServerConfig& c, const QString& v) {
             // Unlike the token lifetime, 0 is allowed here, which means no wait.
             c.otpWindow = number(QStringLiteral("--otp-window"), v, 0, 24 * 3600);
         }},
        {"--refuse-codes", "A,B", "country codes get-vpn-config refuses (default SG; empty for none)",
         [](DevServerConfig& c, const QString& v) {
             static const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
             // The option replaces the default list instead of adding to it. With an empty value
             // the loop below has no parts to visit, so the list stays empty and nothing is
             // refused.
             c.refuseCodes.clear();
             for (const QString& part : v.split(u',', Qt::SkipEmptyParts)) {
                 // Upper-cased before the check, so "sg, de" is stored as SG and DE.
                 const QString upper = part.trimmed().toUpper();
                 if (!code.match(upper).hasMatch())
                     bad(QStringLiteral("--refuse-codes"),
                         QStringLiteral("\"%1\" is not a country code").arg(part));
                 c.refuseCodes << upper;
             }
         }},
        {"--exit-interface", "IF", "WireGuard interface of the exit peer",
         [](DevServerConfig& c, const QString& v) { c.exitInterface = v; }},
        {"--exit-netns", "NS", "network namespace where the exit interface lives",
         [](DevServerConfig& c, const QString& v) { c.exitNetns = v; }},
        {"--exit-endpoint", "HOST:PORT", "the exit peer's address as clients reach it",
         [](DevServerConfig& c, const QString& v) {
             c.exitEndpoint = hostPort(QStringLiteral("--exit-endpoint"), v);
         }},
        {"--exit-public-key", "KEY", "the exit peer's WireGuard public key",
         [](DevServerConfig& c, const QString& v) {
             // A key is 32 bytes, which base64 writes as 44 characters with padding. Both sizes
             // are tested because fromBase64 skips characters it doesn't know, so the decoded size
             // alone would let stray ones through.
             if (QByteArray::fromBase64(v.toLatin1()).size() != 32 || v.size() != 44)
                 bad(QStringLiteral("--exit-public-key"), QStringLiteral("expected a base64 WireGuard key"));
             c.exitPublicKey = v;
         }},
        {"--address-pool", "CIDR", "client tunnel addresses (default 10.66.66.0/24)",
         [](DevServerConfig& c, const QString& v) {
             c.addressPool = subnets(QStringLiteral("--address-pool"), v);
         }},
        {"--allowed-ips", "CIDRS", "routes given to clients (default: the address pool, never 0.0.0.0/0)",
         [](DevServerConfig& c, const QString& v) {
             c.allowedIps = subnets(QStringLiteral("--allowed-ips"), v);
         }},
        {"--dns", "ADDR", "DNS server given to clients (default none)",
         [](DevServerConfig& c, const QString& v) {
             if (QHostAddress(v).isNull())
                 bad(QStringLiteral("--dns"), QStringLiteral("\"%1\" is not an IP address").arg(v));
             c.dns = v;
         }},
        {"--version-manifest", "FILE", "the file served as /version.json, read on every request",
         [](DevServerConfig& c, const QString& v) { c.versionManifest = QDir(v).absolutePath(); }},
        {"--head-deadline", "S", "seconds for a request head to arrive whole (default 10)",
         [](DevServerConfig& c, const QString& v) {
             c.headDeadline = number(QStringLiteral("--head-deadline"), v, 1, 3600);
         }},
        {"--max-connections", "N", "open connections in all; fewer if open files run short (default 1000)",
         [](DevServerConfig& c, const QString& v) {
             c.maxConnections = number(QStringLiteral("--max-connections"), v, 1, 1'000'000);
         }},
        {"--max-client-connections", "N", "open connections from one client address (default 500)",
         [](DevServerConfig& c, const QString& v) {
             c.maxClientConnections = number(QStringLiteral("--max-client-connections"), v, 1, 1'000'000);
         }},
        {"--signin-limit", "N", "wrong password tries per e-mail address within the window (default 10)",
         [](DevServerConfig& c, const QString& v) {
             c.signInLimit = number(QStringLiteral("--signin-limit"), v, 1, 1'000'000);
         }},
        {"--signin-client-limit", "N",
         "wrong password tries per client address within the window (default 30)",
         [](DevServerConfig& c, const QString& v) {
             c.signInClientLimit = number(QStringLiteral("--signin-client-limit"), v, 1, 1'000'000);
         }},
        {"--signin-window", "S", "seconds over which password tries are counted (default 300)",
         [](DevServerConfig& c, const QString& v) {
             c.signInWindow = number(QStringLiteral("--signin-window"), v, 1, 24 * 3600);
         }},
        {"--help", nullptr, "show this help", [](DevServerConfig& c, const QString&) { c.help = true; }},
    };
    return list;
}

} // namespace

// Expects the arguments without the program name, since the loop starts at index 0 and an unknown
// word is an error. --help only sets a flag: the remaining arguments are still parsed and can
// still throw.
DevServerConfig DevServerConfig::fromArguments(const QStringList& arguments) {
    DevServerConfig config;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        std::optional<QString> value;
        // Splits "--port=8080" into --port and 8080. The first equals sign counts, so a value may
        // contain more of them. "--refuse-codes=" yields a value that is present but empty, which
        // is different from no value and doesn't use up the next argument.
        if (const int eq = name.indexOf(u'='); name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (name == QLatin1String("-h")) name = QStringLiteral("--help");
        const auto& all = flags();
        const auto flag = std::find_if(all.begin(), all.end(),
                                       [&](const Flag& f) { return name == QLatin1String(f.name); });
        if (flag == all.end())
            throw DevServerError(
                QStringLiteral("unknown option \"%1\" (see --help)").arg(name).toStdString());
        // With no "=" the next argument is taken as the value, whatever it looks like, and the ++i
        // keeps the loop from reading it again as an option.
        if (flag->value && !value) {
            if (i + 1 >= arguments.size()) bad(name, QStringLiteral("needs a value"));
            value = arguments.at(++i);
        } else if (!flag->value && value) {
            bad(name, QStringLiteral("takes no value"));
        }
        flag->apply(config, value.value_or(QString()));
    }
    if (config.dataDir.isEmpty())
        config.dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/pelmora-devserver");
    return config;
}

QString DevServerConfig::helpText() {
    QString text = QStringLiteral("Usage: pelmora-devserver [OPTIONS]\n\n"
                                  "The local backend for development and tests. It prints where its\n"
                                  "dev-config.json (base URL, public key, demo account) is.\n\nOptions:\n");
    for (const Flag& flag : flags()) {
        // Pads the left column to 30 characters. The longest entry, --max-client-connections with
        // its N, takes 28 with the indent; a longer one would not be cut but would push its help
        // text out of line.
        const QString left = QStringLiteral("  %1%2").arg(
            QLatin1String(flag.name), flag.value ? u' ' + QLatin1String(flag.value) : QString());
        text += left.leftJustified(30) + QLatin1String(flag.help) + u'\n';
    }
    return text;
}

} // namespace devserver
