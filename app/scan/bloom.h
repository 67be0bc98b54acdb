#pragma once
// The malware filter: a Bloom filter over SHA-256 digests, kept as the bytes of its "PLMB" file.
#include "bloom_probe.h"
#include "hex_digest.h"

#include <QByteArray>
#include <QStringView>

namespace scan {

class Bloom {
public:
    // Throws FormatException "bad magic", "unsupported version N", "bad header" or
    // "filter too large" (a bit array of more than maxBitBytes).
    // Keeps a shared reference to the bytes; nothing is copied.
    static Bloom parse(QByteArray bytes);
    // The checks of parse on the first headerSize bytes alone; returns the bit-array bytes the
    // filter uses, (m + 7) div 8.
    static qsizetype bitBytesNeeded(QByteArrayView header);

    static constexpr qsizetype headerSize = 14;
    static constexpr qsizetype maxBitBytes = 64 * 1024 * 1024;

    bool mightContain(const std::uint8_t* digest) const {
        return forEachProbe(digest, m_hashCount, m_bitCount,
                            [bits = m_bits](std::uint64_t i) { return (bits[i >> 3] >> (i & 7)) & 1; });
    }
    bool mightContain(const Digest& digest) const { return mightContain(digest.data()); }
    // False for anything but 64 hexadecimal digits.
    bool mightContainHex(QStringView hex) const {
        const auto digest = hexToBytes(std::u16string_view(hex.utf16(), std::size_t(hex.size())));
        return digest && mightContain(*digest);
    }

    unsigned hashCount() const { return m_hashCount; }
    std::uint32_t bitCount() const { return m_bitCount; }
    std::uint32_t builtAt() const { return m_builtAt; }
    const QByteArray& fileBytes() const { return m_file; }

private:
    Bloom() = default;
    QByteArray m_file;
    const std::uint8_t* m_bits = nullptr;
    unsigned m_hashCount = 0;
    std::uint32_t m_bitCount = 0;
    std::uint32_t m_builtAt = 0;
};

} // namespace scan
