#pragma once
// "Show in folder" on a freedesktop session: the file manager's ShowItems
// (org.freedesktop.FileManager1), falling back to opening the folder when it does not answer.
#include <QDBusConnection>
#include <QUrl>

namespace file_manager {

// Installs the call as FolderReveal's file manager.
void install(QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace file_manager
