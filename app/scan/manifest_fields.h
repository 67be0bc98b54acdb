#pragma once
// The two values read out of the filter manifest by pattern (the manifest is not decoded as JSON).
#include <QString>

namespace scan {

// The digits after the first "builtAt" key; 0 when absent or too large for 64 bits.
qint64 intField(const QString& manifest, const QString& key);
// The text in quotes after the first "url" key, taken as written; empty when absent.
QString strField(const QString& manifest, const QString& key);

} // namespace scan
