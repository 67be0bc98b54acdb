// Property lists (XML and binary) as launch items and Info.plist files are read.
#include "scan/plist_reader.h"
#include "scan/scan_profile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto plist = scan::parsePlist(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)scan::launchdTargets(plist);
    return 0;
}
