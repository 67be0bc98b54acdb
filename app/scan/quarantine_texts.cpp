/*
 * Builds the quarantine's messages, each looked up in the installed translations at the moment of
 * the call, so a change of language shows from the next call on. Every lookup is keyed by the
 * context "Quarantine" and the English sentence; changing either loses its translation until the
 * catalogues follow. The functions share no state and can be called in any order.
 */
#include "scan/quarantine_texts.h"

#include <QCoreApplication>

namespace QuarantineTexts {
QString changedSinceScan() {
    return QCoreApplication::translate(
        "Quarantine",
        "This file has changed since the scan, so it was left where it is. Scan it again to check it.");
}

QString targetExists(const QString& path) {
    // The path goes in after the lookup, since a sentence that already held it would match no
    // catalogue entry. For /tmp/a the English text begins "A file already exists at /tmp/a".
    return QCoreApplication::translate("Quarantine",
                                       "A file already exists at %1, so nothing was overwritten.")
        .arg(path);
}

QString unsafeFolder(const QString& path) {
    return QCoreApplication::translate(
               "Quarantine",
               "The quarantine folder %1 is not a private folder of yours (a link, another owner, or open to "
               "others), so it was not used.")
        .arg(path);
}

QString unsafeManifest() {
    return QCoreApplication::translate(
        "Quarantine",
        "The quarantine's list is a link, belongs to someone else or is open to others, so it was not "
        "used.");
}

QString unreadableManifest() {
    return QCoreApplication::translate(
        "Quarantine", "The quarantine's list cannot be read, so the quarantine was left as it is.");
}

QString unsafeEntry() {
    return QCoreApplication::translate(
        "Quarantine", "This entry's original place is not a full path, so the file was not put back there.");
}

QString notAbsolute() {
    return QCoreApplication::translate("Quarantine",
                                       "Only a file named by its full path can be quarantined or restored.");
}

QString notAFile() {
    return QCoreApplication::translate("Quarantine", "Only a regular file can be quarantined.");
}

QString fileGone() {
    return QCoreApplication::translate("Quarantine", "The file is no longer there.");
}

QString unknownEntry() {
    return QCoreApplication::translate("Quarantine", "There is no such file in the quarantine.");
}

QString folderGone() {
    return QCoreApplication::translate("Quarantine",
                                       "The folder to put the file back into no longer exists.");
}

// The reason is inserted as given and not translated here, so it has to arrive in the language to
// be shown.
QString failed(const QString& reason) {
    return QCoreApplication::translate("Quarantine",
                                       "The file could not be moved (%1); it was left where it was.")
        .arg(reason);
}

} // namespace QuarantineTexts
