// The scam rules over any pasted text: analyse never fails, and every extracted link has a host answer.
#include "scan/scam_rules.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ScamRules rules = ScamRules::analyse(text);
    if (rules.score() < 0 || rules.score() > 15)
        std::abort();
    for (const QString& link : rules.urls()) {
        if (link.isEmpty() || !link.contains(u'.'))
            std::abort();
        (void)ScamRules::hostOf(link);
    }
    (void)rules.escalateWith({UrlScanResult{ScanVerdict::suspicious, std::nullopt, {}}});
    return 0;
}
