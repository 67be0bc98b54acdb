#include "scan/download_watch.h"

#include "scan/device_scan_service.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr std::array<std::string_view, 4> kPartialSuffixes{".part", ".crdownload", ".download", ".tmp"};

} // namespace

DownloadWatch::DownloadWatch(DeviceScanService& scanner, QByteArray folder, QObject* parent)
    : QObject(parent)
    , m_scanner(scanner)
    , m_folder(std::move(folder)) {
    m_clock.start();
    m_tick.setInterval(quietMs / 4);
    connect(&m_tick, &QTimer::timeout, this, &DownloadWatch::tick);
}

DownloadWatch::~DownloadWatch() {
    stop();
}

QByteArray DownloadWatch::downloadFolder() {
    QProcess ask;
    ask.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOWNLOAD")});
    if (ask.waitForFinished(2000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0) {
        const QByteArray answer = ask.readAllStandardOutput().trimmed();
        // xdg-user-dir answers the home itself when no download folder is set.
        if (answer.startsWith('/') && answer != QFile::encodeName(QDir::homePath())) return answer;
    }
    return QFile::encodeName(QDir::homePath()) + "/Downloads";
}

bool DownloadWatch::isPartial(QByteArrayView name) {
    for (std::string_view suffix : kPartialSuffixes) {
        if (name.endsWith(QByteArrayView(suffix.data(), qsizetype(suffix.size())))) return true;
    }
    return false;
}

QString DownloadWatch::noticeTitle() {
    return QCoreApplication::translate("DownloadWatch", "Malware in your downloads");
}

QString DownloadWatch::quarantineAction() {
    return QCoreApplication::translate("DownloadWatch", "Quarantine");
}

QString DownloadWatch::showInFolderAction() {
    return QCoreApplication::translate("DownloadWatch", "Show in folder");
}

bool DownloadWatch::start() {
    if (m_fd >= 0) return true;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return false;
    if (::inotify_add_watch(m_fd, m_folder.constData(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
        qCInfo(lcScan) << "downloads not watched:" << scan::displayPath(m_folder) << std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &DownloadWatch::readEvents);
    return true;
}

void DownloadWatch::stop() {
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_tick.stop();
    m_waiting.clear();
    m_ready.clear();
}

void DownloadWatch::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0 || (event->mask & IN_ISDIR)) continue;
            note(QByteArray(event->name));
        }
    }
}

void DownloadWatch::note(const QByteArray& name) {
    if (isPartial(name) || !DeviceScanService::isScannable(QByteArrayView(name))) return;
    m_waiting.insert(name, m_clock.elapsed());
    if (!m_tick.isActive()) m_tick.start();
}

void DownloadWatch::tick() {
    const qint64 now = m_clock.elapsed();
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (now - it.value() >= quietMs) {
            m_ready.push_back(it.key());
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    // No timer runs while nothing waits: an idle watch costs nothing.
    if (m_waiting.isEmpty()) m_tick.stop();
    if (!m_checking && !m_ready.empty()) checkReady();
}

QCoro::Task<> DownloadWatch::checkReady() {
    QPointer self = this;
    m_checking = true;
    while (!m_ready.empty()) {
        QList<QByteArray> paths;
        while (!m_ready.empty() && paths.size() < batchSize) {
            paths.append(m_folder + '/' + m_ready.front());
            m_ready.pop_front();
        }
        DeviceScanResult result;
        try {
            result = co_await m_scanner.scanNativeFiles(paths);
        } catch (const std::exception& failure) {
            qCInfo(lcScan) << "new downloads not checked:" << failure.what();
        }
        if (!self) co_return;
        for (const DeviceThreat& threat : result.threats)
            emit threatFound(threat);
        emit checked(paths.size());
    }
    m_checking = false;
}
