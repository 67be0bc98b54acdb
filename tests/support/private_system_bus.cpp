#include "private_system_bus.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <stdexcept>
#include <utility>

#include <sys/prctl.h>

namespace {

// system.conf's defaults (deny calls unless a policy allows them), then the service's own policy.
constexpr auto configText =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Introspectable"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Properties"/>
    <allow send_destination="org.freedesktop.PolicyKit1"/>
    <allow send_destination="org.freedesktop.resolve1"/>
  </policy>
  <policy user="root">
    <allow own="org.freedesktop.PolicyKit1"/>
    <allow own="org.freedesktop.resolve1"/>
    <allow own="org.freedesktop.login1"/>
  </policy>
  <include>%2</include>
</busconfig>
)";

} // namespace

// A bus address takes no spaces, and the default template carries the application's name. In /tmp
// itself: a test's own TMPDIR may be closed to the second uid that calls.
PrivateSystemBus::PrivateSystemBus()
    : m_dir(QStringLiteral("/tmp/pelmora-bus-XXXXXX")) {
    // Other users reach the socket through the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                            QFileDevice::ExeOther);
    const QString socket = m_dir.filePath(QStringLiteral("system_bus_socket"));
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(configText)
                         .arg(socket, QStringLiteral(
                                          PELMORA_SOURCE_DIR
                                          "/plugins/wireguard/packaging/com.brantlow.dovuvevude.Tunnel.conf"))
                         .toUtf8()) < 0)
        throw std::runtime_error("cannot write the bus configuration");
    config.close();
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Should this process end without its clean-up, the daemon ends with it.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address"), QStringLiteral("--config-file=") + config.fileName()});
    if (!m_daemon.waitForReadyRead(10000)) throw std::runtime_error("dbus-daemon did not start");
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) throw std::runtime_error("dbus-daemon gave no address");
}

PrivateSystemBus::~PrivateSystemBus() {
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
    m_daemon.waitForFinished(3000);
}

PrivateSystemBus& PrivateSystemBus::shared() {
    static PrivateSystemBus* bus = nullptr;
    if (!bus) {
        bus = new PrivateSystemBus;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().toUtf8());
        // Gone with the application: the daemon stopped, its folder removed.
        qAddPostRoutine([] { delete std::exchange(bus, nullptr); });
    }
    return *bus;
}

QDBusConnection PrivateSystemBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(m_address, name);
}
