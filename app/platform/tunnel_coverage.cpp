/*
 * Decides whether a set of address prefixes leaves any address out. Each entry becomes a numeric
 * range from its first to its last address, and coverUpTo() walks the sorted ranges of one family
 * looking for a gap. carriesAllTraffic() gathers the entries from a configuration text and puts
 * them to the same test.
 */
#include "platform/tunnel_coverage.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// GCC's 128-bit integer holds an IPv6 address whole; IPv4 addresses use its low 32 bits.
__extension__ typedef unsigned __int128 Address;

struct Range {
    bool v6 = false;
    Address first = 0;
    Address last = 0;
};

std::optional<Range> rangeOf(const QString& entry) {
    const QString text = entry.trimmed();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QByteArray address = (slash < 0 ? text : text.left(slash)).toLatin1();
    Range range;
    Address value = 0;
    int bits = 32;
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, address.constData(), &v4) == 1) {
        value = ntohl(v4.s_addr);
    } else if (::inet_pton(AF_INET6, address.constData(), &v6) == 1) {
        range.v6 = true;
        bits = 128;
        for (const unsigned char byte : v6.s6_addr)
            value = (value << 8) | byte;
    } else {
        return std::nullopt;
    }
    // A bare address counts as a single one: /32 for IPv4, /128 for IPv6.
    int length = bits;
    if (slash >= 0) {
        bool ok = false;
        length = text.mid(slash + 1).toInt(&ok);
        if (!ok || length < 0 || length > bits) return std::nullopt;
    }
    const Address all = bits == 128 ? ~Address(0) : Address(0xffffffffu);
    // The host part of an entry is ignored, as WireGuard ignores it.
    const Address host = length == 0 ? all : (Address(1) << (bits - length)) - 1;
    range.first = value & ~host & all;
    range.last = range.first | host;
    return range;
}

// Whether the ranges leave no gap from 0 to last.
bool coverUpTo(std::vector<Range> ranges, Address last) {
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.first < b.first; });
    Address next = 0;
    for (const Range& range : ranges) {
        if (range.first > next) return false;
        // Leaving here also keeps range.last + 1 below from wrapping to 0 at the highest IPv6
        // address.
        if (range.last >= last) return true;
        next = std::max(next, range.last + 1);
    }
    return false;
}

} // namespace

bool coversAllAddresses(const QStringList& prefixes) {
    std::vector<Range> v4;
    std::vector<Range> v6;
    for (const QString& prefix : prefixes)
        if (const std::optional<Range> range = rangeOf(prefix)) (range->v6 ? v6 : v4).push_back(*range);
    return coverUpTo(std::move(v4), Address(0xffffffffu)) && coverUpTo(std::move(v6), ~Address(0));
}

bool coversFamily(const QStringList& prefixes, bool v6) {
    std::vector<Range> ranges;
    for (const QString& prefix : prefixes)
        if (const std::optional<Range> range = rangeOf(prefix); range && range->v6 == v6)
            ranges.push_back(*range);
    return coverUpTo(std::move(ranges), v6 ? ~Address(0) : Address(0xffffffffu));
}

bool carriesAllTraffic(const QString& wgQuickConfig) {
    QStringList prefixes;
    bool peer = false;
    for (QString line : wgQuickConfig.split(QLatin1Char('\n'))) {
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other section header ends the peer, so AllowedIPs lines outside peer sections do
            // not count.
            peer = line.compare(QLatin1String("[peer]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (peer && line.section(QLatin1Char('='), 0, 0)
                            .trimmed()
                            .compare(QLatin1String("allowedips"), Qt::CaseInsensitive) == 0)
            prefixes << line.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return coversAllAddresses(prefixes);
}
