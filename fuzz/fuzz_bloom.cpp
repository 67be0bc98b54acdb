// The "PLMB" filter file: parse, then ask a question of every parsed filter.
#include "records/format_exception.h"
#include "scan/bloom.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only FormatException is an accepted outcome; another exception escapes and the fuzzer
    // reports it.
    try {
        const scan::Bloom bloom =
            scan::Bloom::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        // Zero-filled because an input shorter than the digest overwrites only its first bytes;
        // the same input serves as filter and as question.
        scan::Digest digest{};
        std::memcpy(digest.data(), data, std::min(size, digest.size()));
        (void)bloom.mightContain(digest);
        (void)bloom.mightContainHex(
            QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 64))));
    } catch (const FormatException&) {
    }
    return 0;
}
