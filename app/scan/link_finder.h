#pragma once
// Finds the links of a message in its UTF-8 bytes: the leftmost-first matches of
//   (?:https?://)?[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}(?:/\S*)?  |  https?://N.N.N.N(?:/\S*)?
// (scheme letters in either case, N one to three digits, \S anything but white space) in one
// forward pass. A regular-expression search per link costs more than the rest of the rules
// together on a message of many short links; this scanner gives the same matches at a fraction.
#include <cstddef>
#include <optional>
#include <string_view>

namespace scan {

struct LinkMatch {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The first link that starts at or after from, or nothing. text must be valid UTF-8.
std::optional<LinkMatch> findLink(std::string_view text, std::size_t from);

} // namespace scan
