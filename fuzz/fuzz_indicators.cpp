// The indicators file: any bytes either parse or fail with a format or type error.
#include "records/format_exception.h"
#include "scan/indicators.h"
#include "scan/type_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const scan::Indicators parsed =
            scan::Indicators::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        (void)parsed.matchedPathIndicator(QStringLiteral("/Users/ann/Library/LaunchAgents/x.plist"));
        (void)parsed.matchBundleId(QStringLiteral("com.example"));
    } catch (const FormatException&) {
    } catch (const scan::TypeError&) {
    }
    return 0;
}
