#pragma once
// Deleting a file a scan found, for ever, only while it is still what the scan found.
#include <QByteArray>
#include <QString>

namespace quarantine {

// Reads the file at path through a descriptor that does not follow a link and removes it when
// its digest is still sha256 (any content when sha256 is empty). QuarantineException
// "changed_since_scan", "not_a_file", "file_gone" or "quarantine_failed" otherwise; then the file
// is untouched.
void deleteThreatFile(const QByteArray& path, const QString& sha256);

} // namespace quarantine
