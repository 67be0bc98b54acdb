#pragma once
// An append-only table that one thread fills while others read the entries already published:
// entries never move. Segment s holds 2^(s + kFirstBits) entries, so that n entries take at most
// about 2n slots and one allocation per doubling.
#include <array>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>

namespace scan {

template <typename T> class GrowingTable {
public:
    // From the filling thread only, with index the number of entries put so far. The entry may be
    // read once its index is published (by a release store the reader acquires).
    void put(std::size_t index, T value) {
        const auto [segment, offset] = locate(index);
        if (offset == 0)
            m_segments[segment] = std::make_unique<T[]>(std::size_t(1) << (segment + kFirstBits));
        m_segments[segment][offset] = value;
    }
    // An entry whose index has been published.
    T at(std::size_t index) const {
        const auto [segment, offset] = locate(index);
        return m_segments[segment][offset];
    }

private:
    static constexpr unsigned kFirstBits = 10;

    static std::pair<std::size_t, std::size_t> locate(std::size_t index) {
        const std::size_t shifted = index + (std::size_t(1) << kFirstBits);
        const std::size_t segment = std::size_t(std::bit_width(shifted)) - 1 - kFirstBits;
        return {segment, shifted - (std::size_t(1) << (segment + kFirstBits))};
    }

    std::array<std::unique_ptr<T[]>, 64 - kFirstBits> m_segments;
};

} // namespace scan
