/*
 * Builds the lossy link out of child processes: the constructor starts one vde_switch per end,
 * waits until its tap and socket exist, then starts a wirefilter that joins the two sockets. Each
 * process goes through launch, which records it in m_processes, and tearDown ends them in reverse
 * order, whether the link is destroyed or its construction fails halfway.
 */
#include "lossy_link.h"

#include "e2e_network.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <stdexcept>

namespace {

const QStringList toolDirs{"/usr/sbin", "/usr/bin", "/sbin", "/bin"};

// The dash after the tag keeps runs apart: the pattern for tag 12 does not match a folder of tag
// 123.
QString folderPrefix(const QString& tag) {
    return QStringLiteral("pelmora-lossy-") + tag + QLatin1Char('-');
}

} // namespace

QString LossyLink::unavailableReason() {
    for (const char* tool : {"vde_switch", "wirefilter"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool), toolDirs).isEmpty())
            return QStringLiteral("%1 is not installed (vde-switch, vde-wirefilter)")
                .arg(QLatin1String(tool));
    return {};
}

void LossyLink::removeLeftovers(const QString& tag) {
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({folderPrefix(tag) + QLatin1Char('*')}, QDir::Dirs))
        QDir(temp.filePath(name)).removeRecursively();
}

LossyLink::LossyLink(const QString& tag, const QString& namespaceA, const QString& tapA,
                     const QString& namespaceB, const QString& tapB, Shape shape)
    : m_sockets(QDir(QDir::tempPath()).filePath(folderPrefix(tag) + QStringLiteral("XXXXXX"))) {
    if (!m_sockets.isValid()) throw std::runtime_error("no folder for the lossy link's sockets");
    try {
        const std::pair<QString, QString> ends[] = {{namespaceA, tapA}, {namespaceB, tapB}};
        QStringList switches;
        for (const auto& [ns, tap] : ends) {
            const QString socket = m_sockets.filePath(tap);
            switches << socket;
            QProcess* process = launch(ns, {"vde_switch", "--tap", tap, "--sock", socket});
            // Ready once its socket answers and its tap exists in the namespace.
            const bool ready = QTest::qWaitFor(
                [&] {
                    // An early exit ends the wait too, so a switch that fails at once does not
                    // cost the full ten seconds; the check below tells the two cases apart.
                    return process->state() != QProcess::Running ||
                           (QFileInfo::exists(socket + QStringLiteral("/ctl")) &&
                            runCommand({"ip", "netns", "exec", ns, "ip", "link", "show", "dev", tap}) == 0);
                },
                10000);
            if (!ready || process->state() != QProcess::Running)
                throw std::runtime_error("vde_switch did not make " + tap.toStdString());
        }
        // A delay of 50 with a jitter of 10 becomes "50+10U"; without jitter it is just "50".
        QString delay = QString::number(shape.delayMs);
        if (shape.jitterMs > 0) delay += QStringLiteral("+%1U").arg(shape.jitterMs);
        launch(namespaceB, {"wirefilter", "--vde-plug", switches.join(QLatin1Char(':')), "--loss",
                            QString::number(shape.lossPercent), "--delay", delay});
    } catch (...) {
        // The destructor does not run when the constructor throws, so the processes started so far
        // are ended here.
        tearDown();
        throw;
    }
}

LossyLink::~LossyLink() {
    tearDown();
}

QProcess* LossyLink::launch(const QString& ns, const QStringList& command) {
    auto* process = new QProcess;
    // Recorded before it starts, so that tearDown also frees a process whose start failed.
    m_processes << process;
    // Their consoles read standard input: it stays open while the link lives, and its end (ours
    // or this process's) ends them.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("ip"), QStringList{"netns", "exec", ns} + command);
    // This only tells that ip was started; whether the tool itself came up is for the caller to
    // check.
    if (!process->waitForStarted(5000))
        throw std::runtime_error(command.first().toStdString() + " did not start");
    return process;
}

void LossyLink::tearDown() {
    // The filter first, then the switches, which take their taps with them.
    for (auto it = m_processes.crbegin(); it != m_processes.crend(); ++it) {
        QProcess* process = *it;
        process->closeWriteChannel();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
        delete process;
    }
    m_processes.clear();
}
