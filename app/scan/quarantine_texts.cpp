#include "scan/quarantine_texts.h"

#include <QCoreApplication>

namespace QuarantineTexts {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("Quarantine", text);
}

} // namespace

QString changedSinceScan() {
    return tr("This file has changed since the scan, so it was left where it is. Scan it again to check it.");
}

QString targetExists(const QString& path) {
    return tr("A file already exists at %1, so nothing was overwritten.").arg(path);
}

QString unsafeFolder(const QString& path) {
    return tr("The quarantine folder %1 is not a private folder of yours (a link, another owner, or open to "
              "others), so it was not used.")
        .arg(path);
}

QString unsafeManifest() {
    return tr("The quarantine's list is a link, belongs to someone else or is open to others, so it was not "
              "used.");
}

QString unreadableManifest() {
    return tr("The quarantine's list cannot be read, so the quarantine was left as it is.");
}

QString unsafeEntry() {
    return tr("This entry's original place is not a full path, so the file was not put back there.");
}

QString notAbsolute() {
    return tr("Only a file named by its full path can be quarantined or restored.");
}

QString notAFile() {
    return tr("Only a regular file can be quarantined.");
}

QString fileGone() {
    return tr("The file is no longer there.");
}

QString unknownEntry() {
    return tr("There is no such file in the quarantine.");
}

QString folderGone() {
    return tr("The folder to put the file back into no longer exists.");
}

QString failed(const QString& reason) {
    return tr("The file could not be moved (%1); it was left where it was.").arg(reason);
}

} // namespace QuarantineTexts
