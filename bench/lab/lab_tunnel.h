/*
 * Registers one client with the lab network when constructed, and writes its configuration to a
 * file for wg-quick. A benchmark derives from the class and supplies the measurement.
 * throughServiceMeasuring starts a service process, runs the measurement once the tunnel is
 * connected and then stops the tunnel, while wgQuick runs a single action and leaves pairing up
 * with down to the caller. Both routes take the same configuration text and interface name, so one
 * tunnel has to be down before the other comes up.
 */
#pragma once
// One full tunnel to the lab's exit, brought up either through pelmora-tunneld or by a bare
// `wg-quick up` of the same configuration: what the field-lab benchmarks measure between.
#include "e2e_network.h"
#include "field_lab.h"
#include "service_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

namespace labbench {

class LabTunnel {
public:
    // prefix: the start of the client's interface name, one per benchmark.
    LabTunnel(const E2eNetwork& net, FieldLab& lab, const QTemporaryDir& dir, const QString& prefix)
        : m_net(net)
        , m_lab(lab)
        , m_interface(prefix + net.clientNs.section('-', -1))
        , m_dir(dir)
        , m_config(net.addClient()) {
        QDir().mkpath(m_dir.filePath("bare"));
        QFile file(bareConfigPath());
        // The mode is narrowed to the owner before the text goes in, and || stops at the first
        // step that fails. The file closes at the end of the constructor, which flushes it before
        // wg-quick reads it.
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(fullTunnel().toUtf8()) < 0)
            throw std::runtime_error("cannot write the bare configuration");
    }

protected:
    // measure() with the tunnel up and connected through the service; the service stopped after.
    template <typename Measure> double throughServiceMeasuring(Measure measure) {
        ServiceProcess service(m_dir.filePath("run"), m_interface, {});
        service.call(QStringLiteral("initialize"), {{QStringLiteral("killSwitch"), false}});
        service.call(QStringLiteral("start"),
                     {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
                      {QStringLiteral("wgQuickConfig"), fullTunnel()},
                      {QStringLiteral("providerBundleIdentifier"), QStringLiteral("bench")},
                      {QStringLiteral("location"), QStringLiteral("DE")}});
        if (!service.reported(QStringLiteral("connected"), 20000)) throw std::runtime_error("no tunnel");
        // Taken before the stop, so tearing the tunnel down does not count.
        const double ms = measure();
        service.call(QStringLiteral("stop"), {});
        service.reaches(QStringLiteral("disconnected"), 15000);
        return ms;
    }

    void wgQuick(const QString& action) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
            environment.insert(QStringLiteral("WG_QUICK_USERSPACE_IMPLEMENTATION"),
                               QStringLiteral("wireguard-go"));
            environment.insert(QStringLiteral("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD"),
                               QStringLiteral("1"));
        }
        process.setProcessEnvironment(environment);
        // Merged so that the readAll() below also carries what wg-quick wrote to standard error.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("wg-quick"), {action, bareConfigPath()});
        // A false waitForFinished covers both a program that did not start and one still running
        // after 30 s; the exit code is looked at only once it has finished.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            throw std::runtime_error("wg-quick " + action.toStdString() +
                                     " failed: " + process.readAll().toStdString());
    }

    // Held by reference, like m_dir: all three must outlive this object.
    const E2eNetwork& m_net;
    FieldLab& m_lab;
    QString m_interface;

private:
    QString fullTunnel() const {
        QString text = m_config;
        return text.replace(QRegularExpression(QStringLiteral("AllowedIPs = .*")),
                            QStringLiteral("AllowedIPs = 0.0.0.0/0"));
    }

    // wg-quick names the interface after the file, so the base name has to be m_interface itself.
    QString bareConfigPath() const { return m_dir.filePath("bare/" + m_interface + ".conf"); }

    const QTemporaryDir& m_dir;
    QString m_config;
};

} // namespace labbench
