/*
 * Points the system's name resolution at the tunnel's DNS servers and puts it back later, through
 * systemd-resolved, the resolvconf program or the resolv.conf file itself. set() sorts its entries
 * into servers and search domains, chooses the way, and writes a note of it to the state folder
 * before changing anything. restore() works from that note and not from memory, so a later run can
 * undo what a crashed one left. The note's existence is the whole state: it goes only once the
 * undo has returned without throwing.
 */
#include "resolver_setter.h"

#include "tunnel_log.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <climits>
#include <net/if.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString resolvedService = QStringLiteral("org.freedesktop.resolve1");
const QString resolvedPath = QStringLiteral("/org/freedesktop/resolve1");
const QString resolvedManager = QStringLiteral("org.freedesktop.resolve1.Manager");
constexpr int resolvedTimeoutMs = 5000;

// SetLinkDNS's a(iay) and SetLinkDomains's a(sb).
struct ResolvedServer {
    // AF_INET or AF_INET6, with 4 or 16 address bytes to match.
    int family = 0;
    QByteArray address;
};
struct ResolvedDomain {
    QString name;
    // True makes the domain steer lookups to the link without being appended to short names.
    bool routingOnly = false;
};

} // namespace

// The macro has to stand outside any namespace, so the anonymous one is closed and opened again
// around it.
Q_DECLARE_METATYPE(ResolvedServer)
Q_DECLARE_METATYPE(ResolvedDomain)

namespace {

// The field order and the structure around it give the D-Bus type (iay); the reading operator must
// mirror it.
QDBusArgument& operator<<(QDBusArgument& out, const ResolvedServer& server) {
    out.beginStructure();
    out << server.family << server.address;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedServer& server) {
    in.beginStructure();
    in >> server.family >> server.address;
    in.endStructure();
    return in;
}

// Gives (sb), the element type of SetLinkDomains's list.
QDBusArgument& operator<<(QDBusArgument& out, const ResolvedDomain& domain) {
    out.beginStructure();
    out << domain.name << domain.routingOnly;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedDomain& domain) {
    in.beginStructure();
    in >> domain.name >> domain.routingOnly;
    in.endStructure();
    return in;
}

// The calls carry lists, so the list types are registered beside their elements. This must run
// before such a list is marshalled; registering again changes nothing.
void registerResolvedTypes() {
    qDBusRegisterMetaType<ResolvedServer>();
    qDBusRegisterMetaType<QList<ResolvedServer>>();
    qDBusRegisterMetaType<ResolvedDomain>();
    qDBusRegisterMetaType<QList<ResolvedDomain>>();
}

const QStringList systemBinDirs{"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                "/usr/bin",        "/sbin",          "/bin"};

// These names are stored in the note and compared by restore(), so renaming one makes restore()
// treat an older note as the file kind.
QString kindName(ResolverSetter::Kind kind) {
    switch (kind) {
    case ResolverSetter::Kind::Resolved:
        return QStringLiteral("resolved");
    case ResolverSetter::Kind::Resolvconf:
        return QStringLiteral("resolvconf");
    case ResolverSetter::Kind::File:
        break;
    }
    return QStringLiteral("file");
}

QString resolvconfPath() {
    return QStandardPaths::findExecutable(QStringLiteral("resolvconf"), systemBinDirs);
}

// resolvconf orders interfaces by name patterns; a tunnel is ranked first under "tun.".
QString resolvconfName(const QString& interfaceName) {
    // With a line such as "tun.*" in the file, dovuvevude becomes tun.dovuvevude; without the line
    // or the file the name stays as it is. Adding and deleting both ask here, since resolvconf
    // finds the entry again by this name.
    QFile order(QStringLiteral("/etc/resolvconf/interface-order"));
    if (order.open(QIODevice::ReadOnly))
        for (const QByteArray& line : order.readAll().split('\n'))
            if (line.trimmed().startsWith("tun.")) return QStringLiteral("tun.") + interfaceName;
    return interfaceName;
}

// Blocks for up to resolvedTimeoutMs and turns an error reply, a timeout included, into an
// exception.
void call(const QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(resolvedService, resolvedPath, resolvedManager, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, resolvedTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(QStringLiteral("systemd-resolved refused %1: %2")
                                     .arg(method, reply.errorMessage())
                                     .toStdString());
}

// The server's family and its bytes in network order; an empty address when it is none.
ResolvedServer serverOf(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    unsigned char address[16] = {};
    if (::inet_pton(AF_INET, bytes.constData(), address) == 1)
        return {AF_INET, QByteArray(reinterpret_cast<const char*>(address), 4)};
    if (::inet_pton(AF_INET6, bytes.constData(), address) == 1)
        return {AF_INET6, QByteArray(reinterpret_cast<const char*>(address), 16)};
    return {};
}

QByteArray fileText(const QStringList& servers, const QStringList& domains) {
    QByteArray text = "# Written by pelmora-tunneld while the VPN is connected; restored when it ends.\n";
    for (const QString& server : servers)
        text += "nameserver " + server.toLatin1() + '\n';
    if (!domains.isEmpty()) text += "search " + domains.join(QLatin1Char(' ')).toLatin1() + '\n';
    return text;
}

// The link's own text, relative as written (QFileInfo would make it absolute).
QString linkText(const QString& path) {
    char target[PATH_MAX] = {};
    // readlink() adds no terminating zero, so the text is cut by the returned length.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
    if (length < 0) throw std::runtime_error("cannot read the link " + path.toStdString());
    return QFile::decodeName(QByteArray(target, int(length)));
}

// In place: /etc/resolv.conf may be a bind mount, which a rename cannot replace.
void writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

ResolverSetter::ResolverSetter(QString stateDir, QString interfaceName, QDBusConnection bus,
                               QString resolvConfPath)
    : m_stateDir(std::move(stateDir))
    , m_interfaceName(std::move(interfaceName))
    , m_bus(std::move(bus))
    , m_resolvConf(std::move(resolvConfPath)) {}

QString ResolverSetter::notePath() const {
    return QDir(m_stateDir).filePath(QStringLiteral("resolver.json"));
}

QString ResolverSetter::savedPath() const {
    return QDir(m_stateDir).filePath(QStringLiteral("resolv.conf.saved"));
}

bool ResolverSetter::isSet() const {
    return QFileInfo::exists(notePath());
}

ResolverSetter::Kind ResolverSetter::available() const {
    // The connection is tested first because interface() may be null without one. A resolved that
    // is installed but not running does not count, as the bus is only asked who owns the name.
    if (m_bus.isConnected() && m_bus.interface()->isServiceRegistered(resolvedService).value())
        return Kind::Resolved;
    if (!resolvconfPath().isEmpty()) return Kind::Resolvconf;
    return Kind::File;
}

void ResolverSetter::set(const QStringList& entries) {
    QStringList servers;
    QStringList domains;
    for (const QString& entry : entries)
        (serverOf(entry).address.isEmpty() ? domains : servers) << entry;
    if (servers.isEmpty()) return;
    // An earlier setting (a crashed run's) is undone first, so the saved original stays the first.
    if (isSet()) restore();
    const Kind kind = available();
    QJsonObject note{{QStringLiteral("kind"), kindName(kind)},
                     {QStringLiteral("interface"), m_interfaceName}};
    QDir().mkpath(m_stateDir);
    // Only this way overwrites the original, so only it needs a copy; the other two keep the
    // tunnel's settings apart by interface.
    if (kind == Kind::File) {
        const QFileInfo current(m_resolvConf);
        // The link is tested before existence, because exists() follows links and would report a
        // dangling one as absent.
        if (current.isSymLink())
            note.insert(QStringLiteral("link"), linkText(m_resolvConf));
        else if (!current.exists())
            note.insert(QStringLiteral("absent"), true);
        QSaveFile saved(savedPath());
        QFile original(m_resolvConf);
        const QByteArray bytes = original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
        if (!saved.open(QIODevice::WriteOnly) || saved.write(bytes) != bytes.size() || !saved.commit())
            throw std::runtime_error("cannot keep the resolver's configuration");
    }
    // Written after the copy and before the change. A crash in between leaves at most a note for a
    // change not yet made, whereas the opposite order could leave a change that nothing knows how
    // to undo.
    QSaveFile file(notePath());
    const QByteArray json = QJsonDocument(note).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw std::runtime_error("cannot note the resolver's change");
    switch (kind) {
    case Kind::Resolved:
        setResolved(servers, domains);
        break;
    case Kind::Resolvconf: {
        QByteArray input;
        for (const QString& server : servers)
            input += "nameserver " + server.toLatin1() + '\n';
        if (!domains.isEmpty()) input += "search " + domains.join(QLatin1Char(' ')).toLatin1() + '\n';
        // "-a" adds the text from standard input under the interface's name; as openresolv reads
        // them, "-m 0" gives it the best metric and "-x" makes it exclusive.
        runResolvconf({QStringLiteral("-a"), resolvconfName(m_interfaceName), QStringLiteral("-m"),
                       QStringLiteral("0"), QStringLiteral("-x")},
                      input);
        break;
    }
    case Kind::File:
        writeFile(servers, domains);
        break;
    }
    qCInfo(lcTunnel).noquote() << "resolver set by" << kindName(kind) << "to"
                               << servers.join(QLatin1Char(' '));
}

void ResolverSetter::setResolved(const QStringList& servers, const QStringList& domains) {
    registerResolvedTypes();
    // resolved addresses links by index, so the interface must already exist; 0 means that there
    // is none of that name.
    const int index = int(::if_nametoindex(m_interfaceName.toLatin1().constData()));
    if (index == 0) throw std::runtime_error("the tunnel's link is gone");
    QList<ResolvedServer> addresses;
    for (const QString& server : servers)
        addresses << serverOf(server);
    // "~." routes every name to this link; the search domains are searched and routed here too.
    QList<ResolvedDomain> routing{{QStringLiteral("."), true}};
    // For "home.lan" the list ends up as (".", true), ("home.lan", false).
    for (const QString& domain : domains)
        routing << ResolvedDomain{domain, false};
    // If one of the three calls throws, the link may be partly set; the note is already on disk,
    // so restore() can still revert it.
    call(m_bus, QStringLiteral("SetLinkDNS"), {index, QVariant::fromValue(addresses)});
    call(m_bus, QStringLiteral("SetLinkDomains"), {index, QVariant::fromValue(routing)});
    call(m_bus, QStringLiteral("SetLinkDefaultRoute"), {index, true});
}

void ResolverSetter::restoreResolved() {
    // The link's settings end with the link; one still there is reverted.
    const int index = int(::if_nametoindex(m_interfaceName.toLatin1().constData()));
    if (index == 0) return;
    // A failed revert is logged and not passed on, so restore() goes on to remove the note.
    try {
        call(m_bus, QStringLiteral("RevertLink"), {index});
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << failure.what();
    }
}

void ResolverSetter::runResolvconf(const QStringList& arguments, const QByteArray& input) const {
    const QString program = resolvconfPath();
    if (program.isEmpty()) throw std::runtime_error("resolvconf is gone");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.write(input);
    // "-a" reads its configuration up to the end of input, so the channel has to be closed before
    // waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // Matters after a timeout; on a process that has already ended it does nothing.
        process.kill();
        throw std::runtime_error("resolvconf failed: " + process.readAll().trimmed().toStdString());
    }
}

void ResolverSetter::writeFile(const QStringList& servers, const QStringList& domains) {
    // Writing through a link would change its target, which may belong to another program, so the
    // link gives way to a plain file. restoreFile() recreates it from the note.
    if (QFileInfo(m_resolvConf).isSymLink() && !QFile::remove(m_resolvConf))
        throw std::runtime_error("cannot replace the link " + m_resolvConf.toStdString());
    writeInPlace(m_resolvConf, fileText(servers, domains));
}

void ResolverSetter::restoreFile() {
    QFile file(notePath());
    const QJsonObject note =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    // The link goes before the saved copy: that copy holds the target's contents, and writing it
    // back would leave a plain file where a link was. The tunnel's file is removed first since
    // QFile::link() does not replace an existing one.
    if (note.contains(QStringLiteral("link"))) {
        QFile::remove(m_resolvConf);
        if (!QFile::link(note.value(QStringLiteral("link")).toString(), m_resolvConf))
            throw std::runtime_error("cannot put back the link " + m_resolvConf.toStdString());
        return;
    }
    // set() saved an empty copy for a missing file, so this mark is what tells "missing" from
    // "empty".
    if (note.value(QStringLiteral("absent")).toBool()) {
        QFile::remove(m_resolvConf);
        return;
    }
    QFile saved(savedPath());
    if (!saved.open(QIODevice::ReadOnly))
        throw std::runtime_error("the saved resolver configuration is gone");
    writeInPlace(m_resolvConf, saved.readAll());
}

void ResolverSetter::restore() {
    QFile file(notePath());
    // No note means nothing to undo, so callers need not ask isSet() first.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject note = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const QString kind = note.value(QStringLiteral("kind")).toString();
    try {
        // The way is taken from the note and not from available(), whose answer may have changed
        // since. "-d" deletes the interface's entry, and "-f" lets openresolv accept that it is
        // already gone.
        if (kind == kindName(Kind::Resolved))
            restoreResolved();
        else if (kind == kindName(Kind::Resolvconf))
            runResolvconf({QStringLiteral("-d"), resolvconfName(m_interfaceName), QStringLiteral("-f")}, {});
        else
            restoreFile();
    } catch (const std::exception& failure) {
        // The note stays, so the next stop or start tries again.
        qCWarning(lcTunnel).noquote() << "the resolver could not be put back:" << failure.what();
        // Passed on so that set() stops before it saves the tunnel's own file as the original;
        // LeakGuard::lift() catches it and carries on.
        throw;
    }
    QFile::remove(savedPath());
    QFile::remove(notePath());
    qCInfo(lcTunnel).noquote() << "resolver put back by" << kind;
}
