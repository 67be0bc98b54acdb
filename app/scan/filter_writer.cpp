/*
 * Builds a Bloom filter in memory and writes it out behind a small header. The shape given at
 * construction decides both which bits a digest sets and what the header says, so it stays fixed
 * while digests are added.
 */
#include "scan/filter_writer.h"

#include "bloom_probe.h"

namespace scan {

FilterWriter::FilterWriter(FilterShape shape)
    : m_shape(shape) {
    // The header stores the hash count in a single byte.
    if (shape.hashCount < 1 || shape.hashCount > 255)
        throw std::invalid_argument("hash count must be 1 to 255");
    if (shape.bitCount < 1) throw std::invalid_argument("bit count must be at least 1");
    // Rounds up to whole bytes: 10 bits take (10 + 7) / 8 = 2. Widening first keeps the sum from
    // wrapping near the 32-bit maximum.
    m_bits.assign((std::size_t(shape.bitCount) + 7) / 8, 0);
}

void FilterWriter::add(const Digest& digest) {
    forEachProbe(digest.data(), m_shape.hashCount, m_shape.bitCount, [this](std::uint64_t bit) {
        // Bit 13 is in byte 1 (13 >> 3) under mask 32 (1 << 5).
        m_bits[bit >> 3] |= std::uint8_t(1u << (bit & 7));
        return true;
    });
    // Counts additions, so a digest added twice counts twice.
    ++m_members;
}

void FilterWriter::addLines(std::istream& in) {
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t\r");
        const auto digest = hexToBytes(std::string_view(line).substr(first, last - first + 1));
        if (!digest) throw std::runtime_error("line " + std::to_string(number) + ": not a SHA-256 digest");
        add(*digest);
    }
}

std::string FilterWriter::bytes() const {
    std::string out = "PLMB";
    out += char(1);
    out += char(m_shape.hashCount);
    for (std::uint32_t value : {m_shape.bitCount, m_shape.builtAt}) {
        // Lowest byte first on every machine: 0x01020304 is written as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            out += char((value >> shift) & 0xFF);
    }
    out.append(reinterpret_cast<const char*>(m_bits.data()), m_bits.size());
    return out;
}

} // namespace scan
