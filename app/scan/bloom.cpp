#include "scan/bloom.h"

#include "records/format_exception.h"

namespace scan {
namespace {
std::uint32_t readU32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}
constexpr qsizetype kHeaderSize = 14;
} // namespace

Bloom Bloom::parse(QByteArray bytes) {
    if (bytes.size() < kHeaderSize || !bytes.startsWith("PLMB"))
        throw ::FormatException(QStringLiteral("bad magic"));
    const char* data = bytes.constData();
    const unsigned version = std::uint8_t(data[4]);
    if (version != 1) throw ::FormatException(QStringLiteral("unsupported version %1").arg(version));
    Bloom bloom;
    bloom.m_hashCount = std::uint8_t(data[5]);
    bloom.m_bitCount = readU32(data + 6);
    bloom.m_builtAt = readU32(data + 10);
    const quint64 needed = (quint64(bloom.m_bitCount) + 7) / 8;
    if (bloom.m_hashCount == 0 || bloom.m_bitCount == 0 || quint64(bytes.size() - kHeaderSize) < needed)
        throw ::FormatException(QStringLiteral("bad header"));
    bloom.m_file = std::move(bytes);
    bloom.m_bits = reinterpret_cast<const std::uint8_t*>(bloom.m_file.constData()) + kHeaderSize;
    return bloom;
}

} // namespace scan
