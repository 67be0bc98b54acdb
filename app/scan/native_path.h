#pragma once
// File paths as the operating system's bytes. A scan keeps them so from listing to open: a name
// that is not UTF-8 (Latin-1 in an old archive) must still be opened, and shown without loss.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace scan {

// Valid UTF-8 as text; every byte that is not part of a valid sequence as \xHH (two upper-case
// hexadecimal digits) and a backslash as \\, so that distinct names stay distinct.
QString displayPath(QByteArrayView bytes);

// The text after the last "/" (the whole path when there is none).
QByteArrayView nativeBasename(QByteArrayView path);

// The working folder as the system's bytes; empty when it has gone.
QByteArray workingFolder();
// A path given on a command line: taken from folder when it is relative, then normalised.
QByteArray absolutePath(const QByteArray& path, const QByteArray& folder);

} // namespace scan
