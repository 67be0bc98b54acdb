#pragma once
// SHA-256 digests as 32 bytes and as 64 hexadecimal digits; no Qt, so the filter tool can use it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scan {

using Digest = std::array<std::uint8_t, 32>;

namespace detail {
struct HexTable {
    std::int8_t value[256];
    constexpr HexTable()
        : value() {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = std::int8_t(i);
        for (int i = 0; i < 6; ++i) {
            value['a' + i] = std::int8_t(10 + i);
            value['A' + i] = std::int8_t(10 + i);
        }
    }
};
inline constexpr HexTable kHexTable{};
} // namespace detail

// Exactly 64 hexadecimal digits (either case) → the 32 bytes, first pair first; else none.
// CharT is char or char16_t; no allocation.
template <typename CharT> std::optional<Digest> hexToBytes(std::basic_string_view<CharT> text) {
    if (text.size() != 64) return std::nullopt;
    Digest out;
    for (std::size_t i = 0; i < 32; ++i) {
        const auto hi = std::make_unsigned_t<CharT>(text[2 * i]);
        const auto lo = std::make_unsigned_t<CharT>(text[2 * i + 1]);
        if (hi > 0xFF || lo > 0xFF) return std::nullopt;
        const int h = detail::kHexTable.value[hi];
        const int l = detail::kHexTable.value[lo];
        if ((h | l) < 0) return std::nullopt;
        out[i] = std::uint8_t(h << 4 | l);
    }
    return out;
}

inline std::string bytesToHex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    return out;
}

} // namespace scan
