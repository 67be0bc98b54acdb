/*
 * Shows a file through the installed file manager, or opens its folder when there is none or it
 * declines.
 */
#include "scan/folder_reveal.h"

#include "scan/scan_log.h"

#include <QDesktopServices>

namespace {

// A name that is not UTF-8 keeps its bytes, percent-encoded.
QUrl localUrl(const QByteArray& path) {
    // Slashes stay as they are to keep the path's segments; a space becomes %20.
    return QUrl(QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/")),
                QUrl::StrictMode);
}

} // namespace

FolderReveal& FolderReveal::instance() {
    static FolderReveal* reveal = new FolderReveal;
    return *reveal;
}

QUrl FolderReveal::folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "/a" has its slash at 0 and gives "/", not an empty path.
    return localUrl(slash <= 0 ? QByteArray("/") : path.left(slash));
}

void FolderReveal::show(const QByteArray& path) {
    const QUrl file = localUrl(path);
    // With launching off, an installed file manager counts as having taken the file but is not
    // called.
    if (m_fileManager && (!m_launching || m_fileManager(file))) {
        emit shown(file);
        return;
    }
    const QUrl folder = folderOf(path);
    if (m_launching && !QDesktopServices::openUrl(folder)) qCInfo(lcScan) << "the folder could not be opened";
    emit shown(folder);
}
