#pragma once
// Every text of the quarantine that a person reads, in one place; the store's refusals carry them.
#include <QString>

namespace QuarantineTexts {

QString changedSinceScan();
QString targetExists(const QString& path);
QString unsafeFolder(const QString& path);
QString unsafeManifest();
QString unreadableManifest();
QString unsafeEntry();
QString notAbsolute();
QString notAFile();
QString fileGone();
QString unknownEntry();
QString folderGone();
QString failed(const QString& reason);

} // namespace QuarantineTexts
