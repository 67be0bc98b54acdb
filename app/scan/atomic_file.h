#pragma once
#include <QByteArray>
#include <QString>

namespace scan {

// Replaces a file as one step: a temporary file in the same folder is written, flushed to disk
// and renamed over the old one, so readers see the old or the new content, never a mixture.
// Throws std::runtime_error when the file cannot be written. Blocking; call off the UI thread.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace scan
