#include "scan/scam_rules.h"

#include "scan/link_finder.h"
#include "scan/text_patterns.h"

#include <QCoreApplication>
#include <re2/re2.h>
#include <re2/set.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct KeywordRule {
    const char* pattern;
    qint64 weight;
    const char* reason;
};

// "." in a keyword means any character but a line end, as the rules were first written for.
constexpr const char* kAny = "\x01";

const std::array<KeywordRule, 4> kKeywordRules{{
    {"urgent|immediately|right now|within [0-9]+ ?(hour|minute)|act now|final notice|suspend|locked|expire",
     2, QT_TRANSLATE_NOOP("ScamRules", "Creates urgency or pressure to act fast")},
    {"gift card|google play|itunes|steam card|bitcoin|crypto|wire transfer|western union|bank transfer|prize|"
     "lottery|you\x01{0,5}won|refund|inheritance",
     3, QT_TRANSLATE_NOOP("ScamRules", "Asks for money, gift cards, or crypto")},
    {"verify your (account|identity|details)|confirm your (password|account)|log ?in to|update your "
     "(payment|billing)|social security|ssn|one\x01?time (code|password)|otp",
     3, QT_TRANSLATE_NOOP("ScamRules", "Tries to harvest passwords, codes, or personal details")},
    {"package|parcel|delivery|customs|toll|usps|fedex|dhl|royal mail|auspost|tax office|ato|irs|hmrc", 1,
     QT_TRANSLATE_NOOP("ScamRules", "Impersonates a delivery service or government body")},
}};

// In the order they are tested.
constexpr std::array<std::string_view, 11> kShorteners{"bit.ly",  "tinyurl.com", "t.co",    "goo.gl",
                                                       "ow.ly",   "is.gd",       "buff.ly", "rebrand.ly",
                                                       "cutt.ly", "shorturl.at", "rb.gy"};

const QString kReasonLink = QStringLiteral(QT_TRANSLATE_NOOP("ScamRules", "Contains a link"));
const QString kReasonShortener =
    QStringLiteral(QT_TRANSLATE_NOOP("ScamRules", "Uses a shortened link that hides its real destination"));
const QString kReasonLookalike =
    QStringLiteral(QT_TRANSLATE_NOOP("ScamRules", "Link uses a lookalike (punycode) domain"));
const QString kReasonRawIp =
    QStringLiteral(QT_TRANSLATE_NOOP("ScamRules", "Link points to a raw IP address, not a real site"));

RE2::Options options() {
    RE2::Options o;
    o.set_case_sensitive(true);
    o.set_log_errors(false);
    o.set_max_mem(64 << 20);
    return o;
}

std::string expand(const char* pattern) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (*p == kAny[0])
            out += scan::kAnyButLineEnd;
        else
            out += *p;
    }
    return out;
}

// The four rules in one automaton: a single pass over the text tells which of them match.
const RE2::Set& keywordPatterns() {
    static const RE2::Set* set = [] {
        auto* out = new RE2::Set(options(), RE2::UNANCHORED);
        for (const KeywordRule& rule : kKeywordRules)
            out->Add(expand(rule.pattern), nullptr);
        out->Compile();
        return out;
    }();
    return *set;
}

const RE2& rawIpHost() {
    static const RE2 re("^[0-9]{1,3}(?:\\.[0-9]{1,3}){3}$", options());
    return re;
}

// By table: every character of every link's authority is tested.
struct AuthorityTable {
    bool allowed[128] = {};
    constexpr AuthorityTable() {
        for (char c = 'a'; c <= 'z'; ++c)
            allowed[int(c)] = allowed[int(c - 'a' + 'A')] = true;
        for (char c = '0'; c <= '9'; ++c)
            allowed[int(c)] = true;
        for (const char* p = "-._~%!$&'()*+,;=:@[]"; *p; ++p)
            allowed[int(*p)] = true;
    }
};
constexpr AuthorityTable kAuthority;

bool isAuthorityChar(char16_t c) {
    return c < 128 && kAuthority.allowed[c];
}

char16_t asciiLower(char16_t c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

// A link is read as a text (a caller's) or as its UTF-8 bytes (the message's own): the parts that
// decide its host are ASCII, so both give the same host.
char16_t unitAt(QStringView text, qsizetype i) {
    return text[i].unicode();
}
char16_t unitAt(std::string_view bytes, qsizetype i) {
    return char16_t((unsigned char)bytes[std::size_t(i)]);
}
qsizetype lengthOf(QStringView text) {
    return text.size();
}
qsizetype lengthOf(std::string_view bytes) {
    return qsizetype(bytes.size());
}
QStringView slice(QStringView text, qsizetype at, qsizetype length) {
    return text.sliced(at, length);
}
std::string_view slice(std::string_view bytes, qsizetype at, qsizetype length) {
    return bytes.substr(std::size_t(at), std::size_t(length));
}

template <typename View> qsizetype indexIn(View text, char16_t c) {
    for (qsizetype i = 0; i < lengthOf(text); ++i) {
        if (unitAt(text, i) == c) return i;
    }
    return -1;
}

template <typename View> bool startsWithAsciiNoCase(View text, std::string_view prefix) {
    if (lengthOf(text) < qsizetype(prefix.size())) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(unitAt(text, qsizetype(i))) != char16_t(prefix[i])) return false;
    }
    return true;
}

// A link without a scheme is read as if "http://" stood before it.
template <typename View> View hostIn(View uri) {
    const qsizetype size = lengthOf(uri);
    const qsizetype start = startsWithAsciiNoCase(uri, "http://")    ? 7
                            : startsWithAsciiNoCase(uri, "https://") ? 8
                                                                     : 0;
    qsizetype end = start;
    qsizetype after = start; // past the last "@" of the user information
    for (; end < size; ++end) {
        const char16_t c = unitAt(uri, end);
        if (c == u'/' || c == u'?' || c == u'#') break;
        if (!isAuthorityChar(c)) return {};
        if (c == u'@') after = end + 1;
    }
    const View authority = slice(uri, after, end - after);
    const qsizetype length = lengthOf(authority);
    View host = authority;
    qsizetype port = length; // where the port starts
    if (length > 0 && unitAt(authority, 0) == u'[') {
        const qsizetype close = indexIn(authority, u']');
        if (close < 0) return {};
        host = slice(authority, 1, close - 1);
        if (close + 1 < length) {
            if (unitAt(authority, close + 1) != u':') return {};
            port = close + 2;
        }
    } else {
        const qsizetype colon = indexIn(authority, u':');
        if (colon >= 0) {
            host = slice(authority, 0, colon);
            port = colon + 1;
        }
        if (indexIn(host, u'[') >= 0 || indexIn(host, u']') >= 0) return {};
    }
    for (; port < length; ++port) {
        const char16_t c = unitAt(authority, port);
        if (c < u'0' || c > u'9') return {};
    }
    return host;
}

// host (in any case) equals the shortener, or ends with "." and the shortener.
bool isShortenedHost(std::string_view host, std::string_view shortener) {
    if (host.size() < shortener.size()) return false;
    // Most hosts already differ in their last character.
    if (asciiLower(char16_t((unsigned char)host.back())) != char16_t(shortener.back())) return false;
    const std::size_t at = host.size() - shortener.size();
    if (at > 0 && host[at - 1] != '.') return false;
    for (std::size_t i = 0; i < shortener.size(); ++i) {
        if (asciiLower(char16_t((unsigned char)host[at + i])) != char16_t(shortener[i])) return false;
    }
    return true;
}

// A label of the host starts with "xn--" (either case).
bool isLookalikeHost(std::string_view host) {
    for (std::size_t i = 0; i + 4 <= host.size(); ++i) {
        if (i > 0 && host[i - 1] != '.') continue;
        if ((host[i] | 0x20) == 'x' && (host[i + 1] | 0x20) == 'n' && host[i + 2] == '-' &&
            host[i + 3] == '-')
            return true;
    }
    return false;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only a host that starts and ends with a digit can be a raw address: the pattern is asked of those.
bool isRawIpHost(std::string_view host) {
    if (host.empty() || !isDigit(host.front()) || !isDigit(host.back())) return false;
    return RE2::FullMatch(re2::StringPiece(host.data(), host.size()), rawIpHost());
}

// The length of the UTF-8 sequence that lead starts.
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point of the valid UTF-8 sequence bytes[at, at + length), or 0 beyond the BMP (where no
// white space lies).
char16_t codePointAt(std::string_view bytes, std::size_t at, std::size_t length) {
    const auto unit = [&](std::size_t i) { return unsigned((unsigned char)bytes[at + i]); };
    switch (length) {
    case 1:
        return char16_t(unit(0));
    case 2:
        return char16_t(((unit(0) & 0x1F) << 6) | (unit(1) & 0x3F));
    case 3:
        return char16_t(((unit(0) & 0x0F) << 12) | ((unit(1) & 0x3F) << 6) | (unit(2) & 0x3F));
    default:
        return 0;
    }
}

// A match of the link pattern (whole characters of valid UTF-8) as the link it gives: white space
// trimmed at both ends as a text trim takes it, then a trailing run of ".,;:)]" removed.
std::string_view trimmedLink(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength((unsigned char)bytes.front());
        if (length > bytes.size() || !scan::isTrimSpace(codePointAt(bytes, 0, length))) break;
        bytes.remove_prefix(length);
    }
    while (!bytes.empty()) {
        std::size_t at = bytes.size() - 1;
        while (at > 0 && ((unsigned char)bytes[at] & 0xC0) == 0x80)
            --at;
        if (!scan::isTrimSpace(codePointAt(bytes, at, bytes.size() - at))) break;
        bytes.remove_suffix(bytes.size() - at);
    }
    while (!bytes.empty() && std::string_view(".,;:)]").find(bytes.back()) != std::string_view::npos)
        bytes.remove_suffix(1);
    return bytes;
}

// The distinct links of a message as views into its bytes, in order of first occurrence. Equal
// bytes are equal texts, so the test needs no text: open addressing over stored hashes, one probe
// sequence per link and no allocation per link.
class DistinctLinks {
public:
    // A link's hash, its slot asked of the memory ahead: the lookup of a message's many links
    // would otherwise wait for the memory once per link.
    std::uint32_t announce(std::string_view bytes) const {
        const auto hash = std::uint32_t(std::hash<std::string_view>{}(bytes));
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
        return hash;
    }
    void insert(std::string_view bytes, std::uint32_t hash) {
        if ((m_links.size() + 1) * 2 > m_slots.size()) grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.index == 0) {
                m_links.push_back(bytes);
                slot = {std::uint32_t(m_links.size()), hash};
                return;
            }
            if (slot.hash == hash && m_links[slot.index - 1] == bytes) return;
        }
    }
    const std::vector<std::string_view>& links() const { return m_links; }

private:
    struct Slot {
        std::uint32_t index = 0; // into m_links, plus one; 0 is a free slot
        std::uint32_t hash = 0;
    };
    void grow() {
        std::vector<Slot> bigger(m_slots.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.index == 0) continue;
            std::size_t i = slot.hash & mask;
            while (bigger[i].index != 0)
                i = (i + 1) & mask;
            bigger[i] = slot;
        }
        m_slots = std::move(bigger);
    }

    std::vector<std::string_view> m_links;
    std::vector<Slot> m_slots = std::vector<Slot>(64);
};

DistinctLinks linksIn(const std::string& utf8) {
    DistinctLinks links;
    const std::string_view input(utf8);
    // Each link is inserted once the next one is found, so that its slot arrives meanwhile.
    std::string_view pending;
    std::uint32_t pendingHash = 0;
    for (auto match = scan::findLink(input, 0); match; match = scan::findLink(input, match->end)) {
        const std::string_view link = trimmedLink(input.substr(match->begin, match->end - match->begin));
        if (link.find('.') == std::string_view::npos) continue;
        const std::uint32_t hash = links.announce(link);
        if (!pending.empty()) links.insert(pending, pendingHash);
        pending = link;
        pendingHash = hash;
    }
    if (!pending.empty()) links.insert(pending, pendingHash);
    return links;
}

// Lowers the message's UTF-8 in place: plain ASCII text (most mail) eight bytes at a time, any
// other text by the full Unicode case mapping.
void lowerCase(const QString& text, std::string& utf8) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    const std::size_t words = utf8.size() / 8;
    std::uint64_t high = 0;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + i * 8, 8);
        high |= word;
    }
    for (std::size_t i = words * 8; i < utf8.size(); ++i)
        high |= (unsigned char)utf8[i];
    if (high & highBits) {
        utf8 = text.toLower().toStdString();
        return;
    }
    // Every byte is below 0x80, so adding to each cannot carry into the next: the high bit says
    // whether a byte is at least 'A', and whether it is past 'Z'.
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + i * 8, 8);
        const std::uint64_t fromA = word + ones * (0x80 - 'A');
        const std::uint64_t pastZ = word + ones * (0x80 - 'Z' - 1);
        word |= ((fromA & ~pastZ) & highBits) >> 2;
        std::memcpy(utf8.data() + i * 8, &word, 8);
    }
    for (std::size_t i = words * 8; i < utf8.size(); ++i) {
        char& c = utf8[i];
        c = char(c + (unsigned((unsigned char)c - 'A') < 26u ? 'a' - 'A' : 0));
    }
}

} // namespace

const QStringList& ScamRules::shorteners() {
    static const QStringList hosts = [] {
        QStringList out;
        for (std::string_view host : kShorteners)
            out.append(QString::fromLatin1(host.data(), qsizetype(host.size())));
        return out;
    }();
    return hosts;
}

ScamRules ScamRules::analyse(const QString& text) {
    ScamRules rules;
    std::string utf8 = text.toStdString();
    const DistinctLinks links = linksIn(utf8);
    bool shortened = false;
    qint64 hostWeight = 0;
    const QString* hostReason = nullptr;
    for (const std::string_view link : links.links()) {
        const std::string_view host = hostIn(link);
        if (!shortened) {
            shortened = std::any_of(kShorteners.begin(), kShorteners.end(), [&](std::string_view shortener) {
                return isShortenedHost(host, shortener);
            });
        }
        // The first link that fires either host test decides it.
        if (!hostReason && isLookalikeHost(host)) {
            hostWeight = 3;
            hostReason = &kReasonLookalike;
        } else if (!hostReason && isRawIpHost(host)) {
            hostWeight = 2;
            hostReason = &kReasonRawIp;
        }
        if (shortened && hostReason) break;
    }
    rules.m_urls.reserve(qsizetype(links.links().size()));
    for (const std::string_view link : links.links()) {
        const bool ascii =
            std::all_of(link.begin(), link.end(), [](char c) { return (unsigned char)c < 0x80; });
        rules.m_urls.append(ascii ? QString::fromLatin1(link.data(), qsizetype(link.size()))
                                  : QString::fromUtf8(link.data(), qsizetype(link.size())));
    }

    lowerCase(text, utf8); // the links' views into it are done with
    std::vector<int> matched;
    keywordPatterns().Match(utf8, &matched);
    std::sort(matched.begin(), matched.end());
    for (int i : matched)
        rules.addRule(kKeywordRules[size_t(i)].weight, QString::fromUtf8(kKeywordRules[size_t(i)].reason));
    if (!rules.m_urls.isEmpty()) {
        rules.addRule(1, kReasonLink);
        if (shortened) rules.addRule(2, kReasonShortener);
        if (hostReason) rules.addRule(hostWeight, *hostReason);
    }
    return rules;
}

QString ScamRules::shownReason(const QString& reason) {
    return QCoreApplication::translate("ScamRules", reason.toUtf8().constData());
}

void ScamRules::addRule(qint64 weight, const QString& reason) {
    m_score += weight;
    m_reasons.append(reason);
}

QString ScamRules::hostOf(const QString& link) {
    const QStringView host = hostViewOf(link);
    QString lowered(host.size(), Qt::Uninitialized); // the authority is ASCII: lowered by hand
    for (qsizetype i = 0; i < host.size(); ++i)
        lowered[i] = QChar(asciiLower(host[i].unicode()));
    return lowered;
}

QStringView ScamRules::hostViewOf(const QString& link) {
    return hostIn(QStringView(link));
}

ScanVerdict ScamRules::escalateWith(const QList<UrlScanResult>& urlResults) const {
    const auto any = [&](ScanVerdict verdict) {
        for (const UrlScanResult& result : urlResults) {
            if (result.verdict == verdict) return true;
        }
        return false;
    };
    if (any(ScanVerdict::malicious) || m_score >= 5 || any(ScanVerdict::suspicious))
        return ScanVerdict::malicious;
    if (m_score >= 2) return ScanVerdict::suspicious;
    return ScanVerdict::clean;
}
