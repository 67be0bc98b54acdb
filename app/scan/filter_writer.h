#pragma once
// Builds a "PLMB" filter file from a set of SHA-256 digests. No Qt: the build-time filter tool
// compiles this file on its own.
#include "hex_digest.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace scan {

struct FilterShape {
    unsigned hashCount = 0;     // 1 … 255
    std::uint32_t bitCount = 0; // at least 1
    std::uint32_t builtAt = 0;
};

class FilterWriter {
public:
    explicit FilterWriter(FilterShape shape); // throws std::invalid_argument for k or m out of range
    void add(const Digest& digest);
    // Reads one digest a line (blank lines and lines starting with "#" are ignored); throws
    // std::runtime_error naming the line of anything else.
    void addLines(std::istream& in);
    std::size_t members() const { return m_members; }
    const FilterShape& shape() const { return m_shape; }
    // The whole file: the 14-byte header and (m + 7) / 8 bytes of bits.
    std::string bytes() const;

private:
    FilterShape m_shape;
    std::vector<std::uint8_t> m_bits;
    std::size_t m_members = 0;
};

} // namespace scan
