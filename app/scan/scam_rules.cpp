#include "scan/scam_rules.h"

#include "scan/text_patterns.h"

#include <QSet>

#include <re2/re2.h>
#include <re2/set.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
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

bool isAuthorityChar(char16_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return QStringView(u"-._~%!$&'()*+,;=:@[]").contains(QChar(c));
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
    QSet<QString> seen;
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
        QString link = scan::trimmed(QString::fromUtf8(match.data(), qsizetype(match.size())));
        qsizetype end = link.size();
        while (end > 0 && QStringView(u".,;:)]").contains(link[end - 1]))
            --end;
        link.truncate(end);
        if (!link.contains(u'.') || seen.contains(link)) continue;
        seen.insert(link);
        urls.append(link);
    }
    return urls;
}

void ScamRules::addRule(qint64 weight, const QString& reason) {
    m_score += weight;
    m_reasons.append(reason);
}

void ScamRules::applyLinkRules() {
    addRule(1, kReasonLink);

    [&] {
        for (const QString& link : m_urls) {
            const QString host = hostOf(link);
            for (const QString& shortener : shorteners()) {
                if (host == shortener || host.endsWith(u'.' + shortener)) {
                    addRule(2, kReasonShortener);
                    return;
                }
            }
        }
    }();

    for (const QString& link : m_urls) {
        const QString host = hostOf(link);
        if (host.startsWith(u"xn--") || host.contains(u".xn--")) {
            addRule(3, kReasonLookalike);
            return;
        }
        if (RE2::FullMatch(host.toStdString(), rawIpHost())) {
            addRule(2, kReasonRawIp);
            return;
        }
    }
}

QString ScamRules::hostOf(const QString& link) {
    QString uri = link;
    if (!startsWithAsciiNoCase(uri, QLatin1StringView("http://")) &&
        !startsWithAsciiNoCase(uri, QLatin1StringView("https://")))
        uri.prepend(u"http://");

    const qsizetype start = uri.indexOf(u"://") + 3;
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
    return host.toString().toLower();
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
