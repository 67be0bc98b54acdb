// The filter manifest's two pattern fields over any text.
#include "scan/manifest_fields.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)scan::intField(text, QStringLiteral("builtAt"));
    (void)scan::strField(text, QStringLiteral("url"));
    return 0;
}
