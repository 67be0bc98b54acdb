#pragma once
// The probe arithmetic of the "PLMB" filter, shared by the reader and the writer. No Qt.
#include <cstdint>

namespace scan {

// Calls visit(bitIndex) for each of the k probes of a digest, until visit returns false.
// index_i = (h1 + i*h2) mod m in exact 64-bit arithmetic; stepping by (h2 mod m) and folding
// once keeps it exact without a division per probe.
template <typename Visit>
inline bool forEachProbe(const std::uint8_t* digest, unsigned hashCount, std::uint32_t bitCount,
                         Visit visit) {
    const std::uint64_t h1 = std::uint64_t(digest[0]) | std::uint64_t(digest[1]) << 8 |
                             std::uint64_t(digest[2]) << 16 | std::uint64_t(digest[3]) << 24;
    const std::uint64_t h2 = (std::uint64_t(digest[4]) | std::uint64_t(digest[5]) << 8 |
                              std::uint64_t(digest[6]) << 16 | std::uint64_t(digest[7]) << 24) |
                             1u;
    const std::uint64_t m = bitCount;
    std::uint64_t index = h1 % m;
    const std::uint64_t step = h2 % m;
    for (unsigned i = 0; i < hashCount; ++i) {
        if (!visit(index)) return false;
        index += step;
        if (index >= m) index -= m;
    }
    return true;
}

} // namespace scan
