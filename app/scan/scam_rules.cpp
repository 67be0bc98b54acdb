#include "scan/scam_rules.h"

#include "scan/text_patterns.h"

#include <QSet>

#include <re2/re2.h>
#include <re2/set.h>

#include <algorithm>
#include <array>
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
     2, "Creates urgency or pressure to act fast"},
    {"gift card|google play|itunes|steam card|bitcoin|crypto|wire transfer|western union|bank transfer|prize|"
     "lottery|you\x01{0,5}won|refund|inheritance",
     3, "Asks for money, gift cards, or crypto"},
    {"verify your (account|identity|details)|confirm your (password|account)|log ?in to|update your "
     "(payment|billing)|social security|ssn|one\x01?time (code|password)|otp",
     3, "Tries to harvest passwords, codes, or personal details"},
    {"package|parcel|delivery|customs|toll|usps|fedex|dhl|royal mail|auspost|tax office|ato|irs|hmrc", 1,
     "Impersonates a delivery service or government body"},
}};

const QString kReasonLink = QStringLiteral("Contains a link");
const QString kReasonShortener = QStringLiteral("Uses a shortened link that hides its real destination");
const QString kReasonLookalike = QStringLiteral("Link uses a lookalike (punycode) domain");
const QString kReasonRawIp = QStringLiteral("Link points to a raw IP address, not a real site");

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

// The link pattern, case-insensitive over ASCII letters only. The second branch also takes links
// written with a scheme and a bare IPv4 host, so that the raw-address rule can see them.
const RE2& urlPattern() {
    static const RE2 re = [] {
        const std::string notSpace = std::string("[^") + scan::kWhiteSpaceClass + "]";
        const std::string scheme = "[hH][tT][tT][pP][sS]?://";
        const std::string path = "(?:/" + notSpace + "*)?";
        return RE2("(?:(?:" + scheme + ")?[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}" + path + ")|(?:" + scheme +
                       "[0-9]{1,3}(?:\\.[0-9]{1,3}){3}" + path + ")",
                   options());
    }();
    return re;
}

const RE2& rawIpHost() {
    static const RE2 re("^[0-9]{1,3}(?:\\.[0-9]{1,3}){3}$", options());
    return re;
}

bool startsWithAsciiNoCase(const QString& text, QLatin1StringView prefix) {
    if (text.size() < prefix.size()) return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != char16_t(prefix[i].unicode())) return false;
    }
    return true;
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

// The text in lower case, as UTF-8. Plain ASCII text (most mail) is lowered byte by byte; any
// other text takes the full Unicode case mapping.
std::string lowerCase(const QString& text, const std::string& utf8) {
    unsigned char high = 0;
    for (char c : utf8)
        high |= (unsigned char)c;
    if (high & 0x80) return text.toLower().toStdString();
    std::string out = utf8;
    for (char& c : out)
        c = char(c + (unsigned((unsigned char)c - 'A') < 26u ? 'a' - 'A' : 0));
    return out;
}

} // namespace

const QStringList& ScamRules::shorteners() {
    static const QStringList hosts{"bit.ly",  "tinyurl.com", "t.co",    "goo.gl",      "ow.ly", "is.gd",
                                   "buff.ly", "rebrand.ly",  "cutt.ly", "shorturl.at", "rb.gy"};
    return hosts;
}

ScamRules ScamRules::analyse(const QString& text) {
    ScamRules rules;
    const std::string utf8 = text.toStdString();
    const std::string lowered = lowerCase(text, utf8);
    std::vector<int> matched;
    keywordPatterns().Match(lowered, &matched);
    std::sort(matched.begin(), matched.end());
    for (int i : matched)
        rules.addRule(kKeywordRules[size_t(i)].weight, QString::fromUtf8(kKeywordRules[size_t(i)].reason));
    rules.m_urls = extractUrls(utf8);
    if (!rules.m_urls.isEmpty()) rules.applyLinkRules();
    return rules;
}

QStringList ScamRules::extractUrls(const std::string& utf8) {
    QStringList urls;
    // Views into the links kept: a text's characters stay where they are when the list grows.
    QSet<QStringView> seen;
    seen.reserve(qsizetype(utf8.size() / 8)); // a link and its separator take more: no growing on the way
    const re2::StringPiece input(utf8);
    const RE2& re = urlPattern();
    size_t pos = 0;
    re2::StringPiece match;
    while (pos < input.size() && re.Match(input, pos, input.size(), RE2::UNANCHORED, &match, 1)) {
        pos = size_t(match.data() - input.data()) + match.size();
        if (match.empty()) {
            ++pos;
            continue;
        }
        std::string_view bytes(match.data(), match.size());
        const bool ascii =
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
        QString link;
        if (ascii) { // the same steps on bytes, without building a text first
            while (!bytes.empty() && scan::isTrimSpace(char16_t((unsigned char)bytes.front())))
                bytes.remove_prefix(1);
            while (!bytes.empty() && scan::isTrimSpace(char16_t((unsigned char)bytes.back())))
                bytes.remove_suffix(1);
            while (!bytes.empty() && std::string_view(".,;:)]").find(bytes.back()) != std::string_view::npos)
                bytes.remove_suffix(1);
            link = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        } else {
            QString text = scan::trimmed(QString::fromUtf8(match.data(), qsizetype(match.size())));
            qsizetype end = text.size();
            while (end > 0 && QStringView(u".,;:)]").contains(text[end - 1]))
                --end;
            text.truncate(end);
            link = std::move(text);
        }
        if (!link.contains(u'.')) continue;
        urls.append(std::move(link));
        const qsizetype known = seen.size();
        seen.insert(urls.back());
        if (seen.size() == known) urls.removeLast(); // already there: one lookup decides
    }
    return urls;
}

void ScamRules::addRule(qint64 weight, const QString& reason) {
    m_score += weight;
    m_reasons.append(reason);
}

namespace {

// host (in any case) equals the shortener, or ends with "." and the shortener; no text is built.
bool isShortenedHost(QStringView host, const QString& shortener) {
    if (host.size() < shortener.size()) return false;
    // Most hosts already differ in their last character.
    const char16_t last = host.back().unicode();
    if (char16_t(last >= 'A' && last <= 'Z' ? last + ('a' - 'A') : last) != shortener.back()) return false;
    if (host.size() == shortener.size()) return host.compare(shortener, Qt::CaseInsensitive) == 0;
    return host[host.size() - shortener.size() - 1] == u'.' && host.endsWith(shortener, Qt::CaseInsensitive);
}

// A label of the host starts with "xn--" (either case): a host's characters are ASCII.
bool isLookalikeHost(QStringView host) {
    for (qsizetype i = 0; i + 4 <= host.size(); ++i) {
        if (i > 0 && host[i - 1] != u'.') continue;
        if ((host[i].unicode() | 0x20) == u'x' && (host[i + 1].unicode() | 0x20) == u'n' &&
            host[i + 2] == u'-' && host[i + 3] == u'-')
            return true;
    }
    return false;
}

// Only a host that starts and ends with a digit can be a raw address: the pattern is asked of those.
bool isRawIpHost(QStringView host) {
    if (host.isEmpty() || !host.front().isDigit() || !host.back().isDigit()) return false;
    return RE2::FullMatch(host.toString().toStdString(), rawIpHost());
}

} // namespace

void ScamRules::applyLinkRules() {
    addRule(1, kReasonLink);
    QList<QStringView> hosts; // views into m_urls, which stays as it is meanwhile
    hosts.reserve(m_urls.size());
    for (const QString& link : m_urls)
        hosts.append(hostViewOf(link));

    [&] {
        for (const QStringView host : hosts) {
            for (const QString& shortener : shorteners()) {
                if (isShortenedHost(host, shortener)) {
                    addRule(2, kReasonShortener);
                    return;
                }
            }
        }
    }();

    for (const QStringView host : hosts) {
        if (isLookalikeHost(host)) {
            addRule(3, kReasonLookalike);
            return;
        }
        if (isRawIpHost(host)) {
            addRule(2, kReasonRawIp);
            return;
        }
    }
}

QString ScamRules::hostOf(const QString& link) {
    const QStringView host = hostViewOf(link);
    QString lowered(host.size(), Qt::Uninitialized); // the authority is ASCII: lowered by hand
    for (qsizetype i = 0; i < host.size(); ++i) {
        const char16_t c = host[i].unicode();
        lowered[i] = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c);
    }
    return lowered;
}

QStringView ScamRules::hostViewOf(const QString& link) {
    const QString& uri = link; // a link without a scheme is read as if "http://" stood before it
    const qsizetype start = startsWithAsciiNoCase(uri, QLatin1StringView("http://"))    ? 7
                            : startsWithAsciiNoCase(uri, QLatin1StringView("https://")) ? 8
                                                                                        : 0;
    qsizetype end = start;
    while (end < uri.size() && uri[end] != u'/' && uri[end] != u'?' && uri[end] != u'#')
        ++end;
    QStringView authority = QStringView(uri).mid(start, end - start);
    for (QChar c : authority) {
        if (!isAuthorityChar(c.unicode())) return {};
    }
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) authority = authority.mid(at + 1);

    QStringView host = authority;
    QStringView port;
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0) return {};
        host = authority.mid(1, close - 1);
        const QStringView rest = authority.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':')) return {};
            port = rest.mid(1);
        }
    } else {
        const qsizetype colon = authority.indexOf(u':');
        if (colon >= 0) {
            host = authority.left(colon);
            port = authority.mid(colon + 1);
        }
        if (host.contains(u'[') || host.contains(u']')) return {};
    }
    for (QChar c : port) {
        if (c < u'0' || c > u'9') return {};
    }
    return host;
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
