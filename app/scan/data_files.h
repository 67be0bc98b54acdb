#pragma once
// Reading the filter and indicator files (cache, seed, the filter tool's input) without trusting
// what sits at the path: only a regular file is opened, and only the bytes the format uses are read.
#include <QByteArray>
#include <QString>

namespace scan {

// The filter file's header and the (m + 7) div 8 bytes of bit array it declares; trailing bytes
// are never read. FormatException "not a regular file", "filter too large" or the filter's own
// format messages; std::runtime_error when the file cannot be opened.
QByteArray readFilterFile(const QString& path);

// FormatException "not a regular file" or "indicators too large" (more than maxIndicatorBytes).
QByteArray readIndicatorsFile(const QString& path);

inline constexpr qsizetype maxIndicatorBytes = 16 * 1024 * 1024;

} // namespace scan
