/*
 * Validates the header of a filter file and builds a Bloom that reads its bits straight from the
 * file's bytes. Parsing goes through bitBytesNeeded, so a caller holding only the header gets the
 * same checks.
 */
#include "scan/bloom.h"

#include "records/format_exception.h"

namespace scan {
namespace {
std::uint32_t readU32(const char* p) {
    // Unsigned bytes keep values above 127 from being sign-extended; the shifts read little-endian
    // on any host.
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}
} // namespace

qsizetype Bloom::bitBytesNeeded(QByteArrayView header) {
    if (header.size() < headerSize || !header.startsWith("PLMB"))
        throw ::FormatException(QStringLiteral("bad magic"));
    const char* data = header.data();
    const unsigned version = std::uint8_t(data[4]);
    if (version != 1) throw ::FormatException(QStringLiteral("unsupported version %1").arg(version));
    const std::uint32_t bitCount = readU32(data + 6);
    if (std::uint8_t(data[5]) == 0 || bitCount == 0) throw ::FormatException(QStringLiteral("bad header"));
    // Widened to 64 bits first so that adding 7 cannot wrap; 9 bits need (9 + 7) / 8 = 2 bytes.
    const quint64 needed = (quint64(bitCount) + 7) / 8;
    if (needed > quint64(maxBitBytes)) throw ::FormatException(QStringLiteral("filter too large"));
    return qsizetype(needed);
}

Bloom Bloom::parse(QByteArray bytes) {
    const qsizetype needed = bitBytesNeeded(bytes);
    if (bytes.size() - headerSize < needed) throw ::FormatException(QStringLiteral("bad header"));
    const char* data = bytes.constData();
    Bloom bloom;
    bloom.m_hashCount = std::uint8_t(data[5]);
    bloom.m_bitCount = readU32(data + 6);
    bloom.m_builtAt = readU32(data + 10);
    bloom.m_file = std::move(bytes);
    // Points into m_file's buffer, so it is set after the move.
    bloom.m_bits = reinterpret_cast<const std::uint8_t*>(bloom.m_file.constData()) + headerSize;
    return bloom;
}

} // namespace scan
