/*
 * Hands FolderReveal a function that asks the session's file manager over D-Bus to select a file,
 * and opens the enclosing folder once that call fails.
 */
#include "platform/linux/file_manager.h"

#include "scan/folder_reveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QLoggingCategory>

namespace file_manager {
namespace {

Q_LOGGING_CATEGORY(lcFileManager, "pelmora.shell.filemanager")

constexpr auto kService = "org.freedesktop.FileManager1";
constexpr auto kPath = "/org/freedesktop/FileManager1";

} // namespace

void install(QDBusConnection bus) {
    if (!bus.isConnected()) return;
    FolderReveal::instance().setFileManager([bus](const QUrl& file) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                           QLatin1String(kService), QStringLiteral("ShowItems"));
        call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
        // Asynchronous, so the caller is not held up; no answer within 5000 ms counts as an error
        // and leads to the fallback.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, file] {
            watcher->deleteLater();
            if (!watcher->isError()) return;
            // No file manager on the bus: the folder itself.
            qCInfo(lcFileManager) << "no file manager answered:" << watcher->error().name();
            QDesktopServices::openUrl(file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash));
        });
        // Returned once the call is sent, before it is known whether anyone answers.
        return true;
    });
}

} // namespace file_manager
