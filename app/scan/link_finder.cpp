#include "scan/link_finder.h"

namespace scan {
namespace {

// The characters of a host label run: letters, digits, "." and "-".
struct HostTable {
    bool host[256] = {};
    constexpr HostTable() {
        for (int c = 'a'; c <= 'z'; ++c)
            host[c] = host[c - 'a' + 'A'] = true;
        for (int c = '0'; c <= '9'; ++c)
            host[c] = true;
        host[int('.')] = host[int('-')] = true;
    }
};
constexpr HostTable kHost;

bool isHost(char c) {
    return kHost.host[(unsigned char)c];
}
bool isLetter(char c) {
    return unsigned((unsigned char)c | 0x20) - 'a' < 26u;
}
bool isDigit(char c) {
    return unsigned((unsigned char)c) - '0' < 10u;
}

// The length of the white-space character at text[at], or 0 for any other character: the ASCII
// spaces, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF.
std::size_t whiteSpaceAt(std::string_view text, std::size_t at) {
    const auto b = [&](std::size_t i) { return at + i < text.size() ? (unsigned char)text[at + i] : 0u; };
    switch (b(0)) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
        return 1;
    case 0xC2:
        return b(1) == 0xA0 ? 2 : 0;
    case 0xE1:
        return b(1) == 0x9A && b(2) == 0x80 ? 3 : 0;
    case 0xE2:
        if (b(1) == 0x80) {
            const unsigned c = b(2);
            return (c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF ? 3 : 0;
        }
        return b(1) == 0x81 && b(2) == 0x9F ? 3 : 0;
    case 0xE3:
        return b(1) == 0x80 && b(2) == 0x80 ? 3 : 0;
    case 0xEF:
        return b(1) == 0xBB && b(2) == 0xBF ? 3 : 0;
    default:
        return 0;
    }
}

std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Where an optional "/…" at `at` ends: the path runs to the next white space.
std::size_t pathEnd(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '/') return at;
    ++at;
    while (at < text.size() && whiteSpaceAt(text, at) == 0)
        at += sequenceLength((unsigned char)text[at]);
    return at < text.size() ? at : text.size();
}

std::size_t hostRunEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && isHost(text[at]))
        ++at;
    return at;
}

// A host from `at` (inside a run ending at runEnd): the greedy label run backs off to the last
// "." after at least one character that two letters follow; those letters, all of them, end it.
std::optional<std::size_t> hostLinkEnd(std::string_view text, std::size_t at, std::size_t runEnd) {
    std::size_t dot = 0;
    for (std::size_t i = at + 1; i + 2 < runEnd; ++i) {
        if (text[i] == '.' && isLetter(text[i + 1]) && isLetter(text[i + 2])) dot = i;
    }
    if (dot == 0) return std::nullopt;
    std::size_t end = dot + 1;
    while (end < runEnd && isLetter(text[end]))
        ++end;
    return pathEnd(text, end);
}

// Four dot-separated groups of digits, the first three of one to three digits; the last gives
// at most three.
std::optional<std::size_t> addressLinkEnd(std::string_view text, std::size_t at) {
    for (int group = 0; group < 3; ++group) {
        const std::size_t start = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        if (at == start || at - start > 3 || at >= text.size() || text[at] != '.') return std::nullopt;
        ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && at - start < 3 && isDigit(text[at]))
        ++at;
    if (at == start) return std::nullopt;
    return pathEnd(text, at);
}

// The scheme's length when "http://" or "https://" (letters in either case) starts at `at`.
std::size_t schemeAt(std::string_view text, std::size_t at) {
    const auto is = [&](std::size_t i, char lower) {
        return at + i < text.size() && ((unsigned char)text[at + i] | 0x20) == (unsigned char)lower;
    };
    if (!is(0, 'h') || !is(1, 't') || !is(2, 't') || !is(3, 'p')) return 0;
    const std::size_t colon = is(4, 's') ? 5 : 4;
    return text.substr(at + colon, 3) == "://" ? colon + 3 : 0;
}

} // namespace

std::optional<LinkMatch> findLink(std::string_view text, std::size_t from) {
    std::size_t at = from;
    while (at < text.size()) {
        if (!isHost(text[at])) {
            ++at;
            continue;
        }
        // Within one run, a link without a scheme can only start at the run's first character,
        // and a scheme only at its tail, where "http" or "https" meets "://".
        std::size_t runEnd = at;
        bool dotted = false; // most runs are words: without a "." after the first, no host
        while (runEnd < text.size() && isHost(text[runEnd])) {
            dotted |= text[runEnd] == '.' && runEnd > at;
            ++runEnd;
        }
        if (dotted) {
            if (const auto end = hostLinkEnd(text, at, runEnd)) return LinkMatch{at, *end};
        }
        for (const std::size_t tail : {std::size_t(5), std::size_t(4)}) {
            if (runEnd - at < tail) continue;
            const std::size_t start = runEnd - tail;
            const std::size_t scheme = schemeAt(text, start);
            if (scheme == 0) continue;
            const std::size_t afterScheme = start + scheme;
            if (const auto end = hostLinkEnd(text, afterScheme, hostRunEnd(text, afterScheme)))
                return LinkMatch{start, *end};
            if (const auto end = addressLinkEnd(text, afterScheme)) return LinkMatch{start, *end};
            break;
        }
        at = runEnd;
    }
    return std::nullopt;
}

} // namespace scan
