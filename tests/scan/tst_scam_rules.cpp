/*
 * Checks the scam rules against tables of texts with the score, reasons, links and verdict they
 * must give, and checks the link scanner against a regular expression for the same grammar. A data
 * function fills the table for each test function, which then runs once per row. Scores are sums
 * of rule weights; the rows at 1, 2, 4 and 5 points pin where the verdict turns suspicious and
 * then malicious. No link is looked up: lookup results are built by hand and passed to
 * escalateWith.
 */
#include "scan/link_finder.h"
#include "scan/scam_rules.h"
#include "scan/text_patterns.h"

#include <QRandomGenerator>
#include <QTest>
#include <re2/re2.h>

#include <string>
#include <vector>

// QTest stores table cells by metatype, so the verdict type needs one to serve as a column. The
// macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(ScanVerdict)

namespace {
// The reasons as the user reads them, by rule.
const QString U = QStringLiteral("Creates urgency or pressure to act fast");
// In the tables below this rule and the next add 3 points each, the urgency rule 2 and the
// impersonation rule 1. Reasons are compared as ordered lists, so a new rule's place among them
// matters.
const QString M = QStringLiteral("Asks for money, gift cards, or crypto");
const QString C = QStringLiteral("Tries to harvest passwords, codes, or personal details");
const QString I = QStringLiteral("Impersonates a delivery service or government body");
// A text with a plain link scores 1. The three link reasons below come on top of it: 2 for a
// shortener, 3 for punycode, 2 for a raw address.
const QString L = QStringLiteral("Contains a link");
const QString S = QStringLiteral("Uses a shortened link that hides its real destination");
const QString P = QStringLiteral("Link uses a lookalike (punycode) domain");
const QString R = QStringLiteral("Link points to a raw IP address, not a real site");

// The link pattern as a regular expression, the reference the scanner is held to.
const RE2& linkPattern() {
    // Compiled once, on the first call. Both letter cases are spelled out instead of using a
    // case-insensitive flag, under which RE2 would also accept U+212A as k and U+017F as s.
    static const RE2 re = [] {
        const std::string notSpace = std::string("[^") + scan::kWhiteSpaceClass + "]";
        const std::string scheme = "[hH][tT][tT][pP][sS]?://";
        const std::string path = "(?:/" + notSpace + "*)?";
        return RE2("(?:(?:" + scheme + ")?[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}" + path + ")|(?:" + scheme +
                   "[0-9]{1,3}(?:\\.[0-9]{1,3}){3}" + path + ")");
    }();
    return re;
}

// Collects successive matches, resuming where the last one ended. Both alternatives need several
// characters, so a match is never empty and the position moves on in each round.
std::vector<std::string> matchesByPattern(const std::string& text) {
    std::vector<std::string> out;
    const re2::StringPiece input(text);
    re2::StringPiece match;
    size_t pos = 0;
    while (pos < input.size() && linkPattern().Match(input, pos, input.size(), RE2::UNANCHORED, &match, 1)) {
        out.emplace_back(match.data(), match.size());
        pos = size_t(match.data() - input.data()) + match.size();
    }
    return out;
}

// Walks findLink the same way as matchesByPattern, restarting at the end of the previous match.
// Another restart point could make the lists differ even where single matches agree.
std::vector<std::string> matchesByScanner(const std::string& text) {
    std::vector<std::string> out;
    for (auto m = scan::findLink(text, 0); m; m = scan::findLink(text, m->end))
        out.push_back(text.substr(m->begin, m->end - m->begin));
    return out;
}

// Wraps bare verdicts as lookup results with the other fields left empty, so that the rows of
// escalateWith_data vary in the verdicts alone.
QList<UrlScanResult> results(const QList<ScanVerdict>& verdicts) {
    QList<UrlScanResult> out;
    for (ScanVerdict v : verdicts)
        out.append(UrlScanResult{v, std::nullopt, {}});
    return out;
}
} // namespace

class TestScamRules : public QObject {
    Q_OBJECT
private slots:
    void analyse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<ScanVerdict>("verdict");
        using V = ScanVerdict;
        QTest::newRow("empty") << "" << 0ll << QStringList{} << QStringList{} << V::clean;
        // Rules look for letters anywhere, not for whole words: f-irs-t contains irs and tom-ato
        // contains ato. One point stays below the suspicious line, so such a chance hit does not
        // change the verdict.
        QTest::newRow("irs inside first") << "first" << 1ll << QStringList{I} << QStringList{} << V::clean;
        QTest::newRow("ato inside tomato") << "tomato" << 1ll << QStringList{I} << QStringList{} << V::clean;
        QTest::newRow("urgency fires once")
            << "Your account is locked, act now" << 2ll << QStringList{U} << QStringList{} << V::suspicious;
        // 2 for urgency and 3 for money make 5, the lowest total in this table that is malicious.
        QTest::newRow("urgency plus gift card")
            << "URGENT: buy a gift card" << 5ll << QStringList{U, M} << QStringList{} << V::malicious;
        QTest::newRow("capitals do not matter")
            << "Please VERIFY YOUR ACCOUNT" << 3ll << QStringList{C} << QStringList{} << V::suspicious;
        QTest::newRow("within hours")
            << "reply within 24 hours" << 2ll << QStringList{U} << QStringList{} << V::suspicious;
        QTest::newRow("you've won") << "you've won" << 3ll << QStringList{M} << QStringList{}
                                    << V::suspicious;
        // The gap between "you" and "won" is limited: the 4 characters of "'ve " in the row above
        // still match, the 6 of " have " do not.
        QTest::newRow("won too far") << "you have won" << 0ll << QStringList{} << QStringList{} << V::clean;
        QTest::newRow("dot stops at line end")
            << "you\nwon" << 0ll << QStringList{} << QStringList{} << V::clean;
        QTest::newRow("one-time code")
            << "your one-time code" << 3ll << QStringList{C} << QStringList{} << V::suspicious;
        // 2 + 3 + 3 + 1 = 9. The reasons keep the order of the rules, not of the words: customs
        // comes before bitcoin in the text, but its reason comes last.
        QTest::newRow("all four rules") << "final notice: pay the customs fee by bitcoin, otp inside" << 9ll
                                        << QStringList{U, M, C, I} << QStringList{} << V::malicious;
        QTest::newRow("shortener") << "bit.ly/abc" << 3ll << QStringList{L, S} << QStringList{"bit.ly/abc"}
                                   << V::suspicious;
        // A shortener is matched at a label boundary: m.bit.ly counts as bit.ly, while notbit.ly
        // in the next row merely ends in the same letters and keeps 1 point.
        QTest::newRow("shortener subdomain")
            << "m.bit.ly/abc" << 3ll << QStringList{L, S} << QStringList{"m.bit.ly/abc"} << V::suspicious;
        QTest::newRow("not a shortener")
            << "notbit.ly/abc" << 1ll << QStringList{L} << QStringList{"notbit.ly/abc"} << V::clean;
        // Counting the shortener per link would give 1 + 2 + 2 = 5 and turn the verdict malicious.
        QTest::newRow("shortener counts once") << "bit.ly/a and t.co/b" << 3ll << QStringList{L, S}
                                               << QStringList{"bit.ly/a", "t.co/b"} << V::suspicious;
        // A path runs up to the next white space and so takes the full stop with it; urls() must
        // list the link without it.
        QTest::newRow("trailing dot") << "see example.com/offer." << 1ll << QStringList{L}
                                      << QStringList{"example.com/offer"} << V::clean;
        QTest::newRow("closing parenthesis")
            << "(example.com/offer)" << 1ll << QStringList{L} << QStringList{"example.com/offer"} << V::clean;
        QTest::newRow("end of sentence")
            << "Visit example.com." << 1ll << QStringList{L} << QStringList{"example.com"} << V::clean;
        QTest::newRow("trailing run")
            << "example.com/a);:]" << 1ll << QStringList{L} << QStringList{"example.com/a"} << V::clean;
        QTest::newRow("one-letter label") << "x.y" << 0ll << QStringList{} << QStringList{} << V::clean;
        QTest::newRow("file name and title") << "file.txt for Mr.Smith" << 1ll << QStringList{L}
                                             << QStringList{"file.txt", "Mr.Smith"} << V::clean;
        QTest::newRow("e-mail address")
            << "write to ann@example.org" << 1ll << QStringList{L} << QStringList{"example.org"} << V::clean;
        // Duplicates are compared by exact text: the third mention equals the first and is
        // dropped, the second differs in case and stays. The order of first appearance is kept.
        QTest::newRow("case kept, duplicates dropped")
            << "Example.com example.com Example.com" << 1ll << QStringList{L}
            << QStringList{"Example.com", "example.com"} << V::clean;
        QTest::newRow("as written") << "https://Example.COM/Path" << 1ll << QStringList{L}
                                    << QStringList{"https://Example.COM/Path"} << V::clean;
        QTest::newRow("punycode counts once")
            << "xn--pple-43d.com/a then xn--pple-43d.com/b" << 4ll << QStringList{L, P}
            << QStringList{"xn--pple-43d.com/a", "xn--pple-43d.com/b"} << V::suspicious;
        QTest::newRow("punycode subdomain") << "login.xn--80ak6aa92e.com" << 4ll << QStringList{L, P}
                                            << QStringList{"login.xn--80ak6aa92e.com"} << V::suspicious;
        QTest::newRow("raw address") << "open http://192.168.0.1/login now" << 3ll << QStringList{L, R}
                                     << QStringList{"http://192.168.0.1/login"} << V::suspicious;
        QTest::newRow("version number is no link")
            << "version 1.2.3.4" << 0ll << QStringList{} << QStringList{} << V::clean;
        // The punycode link comes second and adds nothing: 1 + 2 = 3. Scoring both links would
        // give 6 and a malicious verdict. urls() still lists both.
        QTest::newRow("first link decides the pass")
            << "http://10.0.0.1/ xn--e1awd7f.com" << 3ll << QStringList{L, R}
            << QStringList{"http://10.0.0.1/", "xn--e1awd7f.com"} << V::suspicious;
        QTest::newRow("no-break space ends a link")
            << QString::fromUtf8("see example.com/a\u00a0b") << 1ll << QStringList{L}
            << QStringList{"example.com/a"} << V::clean;
        QTest::newRow("ideographic space ends a link")
            << QString::fromUtf8("example.com/a\u3000b") << 1ll << QStringList{L}
            << QStringList{"example.com/a"} << V::clean;
        // U+0085 must be gone before duplicates are compared, otherwise the two mentions would
        // stay as separate entries.
        QTest::newRow("next line trimmed from the end")
            << QString::fromUtf8("example.com/a\u0085 and example.com/a") << 1ll << QStringList{L}
            << QStringList{"example.com/a"} << V::clean;
        QTest::newRow("non-ASCII path, duplicate dropped")
            << QString::fromUtf8("example.com/caf\u00e9 example.com/caf\u00e9 example.com/cafe") << 1ll
            << QStringList{L} << QStringList{QString::fromUtf8("example.com/caf\u00e9"), "example.com/cafe"}
            << V::clean;
        // U+212A and U+017F fold to k and s when case is ignored the Unicode way; taken as letters
        // they would make a valid two-letter ending.
        QTest::newRow("kelvin sign is no letter")
            << QString::fromUtf8("x.\u212a\u017f") << 0ll << QStringList{} << QStringList{} << V::clean;
    }
    void analyse() {
        QFETCH(QString, text);
        const ScamRules rules = ScamRules::analyse(text);
        QTEST(rules.score(), "score");
        QTEST(rules.reasons(), "reasons");
        QTEST(rules.urls(), "urls");
        // With no lookup results the verdict rests on the score alone.
        QTEST(rules.escalateWith({}), "verdict");
    }

    // The scanner gives exactly the pattern's leftmost-first matches: named traps, then random
    // texts over the characters that decide a match.
    void linksAreThePatternsMatches_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"a.com",
                                 ".com",
                                 "a.c",
                                 "a.co1",
                                 "a.com.x",
                                 "a.com.x.org",
                                 "-.-.ab",
                                 "a..bc",
                                 "http://a.com",
                                 "HtTpS://a.b.cd/x y",
                                 "xhttp://a.com",
                                 "xhttps://1.2.3.4",
                                 "http://http://a.com",
                                 "https://1.2.3.4567/p",
                                 "http://1234.5.6.7",
                                 "http://1.2.3.4/x",
                                 "http://1.2.3.a.com",
                                 "https//a.com",
                                 "http:/a.com",
                                 "a.com/\xc2\xa0"
                                 "b",
                                 "a.com/x\xe2\x80\x8ay",
                                 "a.com/\xe2\x80\x8by",
                                 "a.com,b.org;c.net)",
                                 "x@y.com:80/p",
                                 "a.bc\xc3\xa9"
                                 "d.com",
                                 "1.2.3.4",
                                 "http://",
                                 "a.com/\xef\xbb\xbf"
                                 "z",
                                 "ab.cd.e/f"})
            QTest::newRow(text) << QString::fromUtf8(text);
        // A fixed seed gives the same 2000 texts in each run, so a failing row can be found again
        // by its number.
        QRandomGenerator rng(42);
        const QStringList alphabet{"a",      "Z",      "h",      "H",      "t",      "T",     "p",
                                   "P",      "s",      "S",      "1",      "9",      ".",     "-",
                                   ":",      "/",      "@",      " ",      ",",      ")",     "\u00a0",
                                   "\u2009", "\u205f", "\u202f", "\u0085", "\u00e9", "\u3000"};
        for (int i = 0; i < 2000; ++i) {
            QString text;
            const int length = int(rng.bounded(40));
            for (int j = 0; j < length; ++j) {
                // Whole pieces of a link now and then, so that long matches are common.
                if (rng.bounded(8) == 0)
                    text +=
                        QStringList{"http://", "https://", ".com", "1.2.3.", "ab.cd"}.at(int(rng.bounded(5)));
                else
                    text += alphabet.at(int(rng.bounded(alphabet.size())));
            }
            QTest::addRow("random %d", i) << text;
        }
    }
    void linksAreThePatternsMatches() {
        QFETCH(QString, text);
        // Both sides work on UTF-8 bytes. The comparison covers the count, order and text of the
        // matches.
        const std::string utf8 = text.toStdString();
        QCOMPARE(matchesByScanner(utf8), matchesByPattern(utf8));
    }

    void escalateWith_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ScanVerdict>>("links");
        QTest::addColumn<ScanVerdict>("verdict");
        using V = ScanVerdict;
        QTest::newRow("malicious link") << "hello" << QList<V>{V::clean, V::malicious} << V::malicious;
        // A merely suspicious lookup already lifts the message to malicious, not to suspicious,
        // although "hello" itself scores 0.
        QTest::newRow("suspicious link is enough") << "hello" << QList<V>{V::suspicious} << V::malicious;
        QTest::newRow("unknown and clean change nothing")
            << "hello" << QList<V>{V::unknown, V::clean} << V::clean;
        QTest::newRow("score 2 with clean links") << "locked" << QList<V>{V::clean} << V::suspicious;
        QTest::newRow("score 5 despite clean links")
            << "urgent gift card" << QList<V>{V::clean, V::clean} << V::malicious;
        QTest::newRow("only unknown: score decides") << "locked" << QList<V>{V::unknown} << V::suspicious;
    }
    void escalateWith() {
        QFETCH(QString, text);
        QFETCH(QList<ScanVerdict>, links);
        QTEST(ScamRules::analyse(text).escalateWith(results(links)), "verdict");
    }

    void hostOf_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("host");
        QTest::newRow("bare") << "example.com/x"
                              << "example.com";
        QTest::newRow("scheme, case and port") << "HTTPS://Example.COM:8080/a"
                                               << "example.com";
        QTest::newRow("mixed-case scheme not doubled") << "HtTp://a.com"
                                                       << "a.com";
        QTest::newRow("user info") << "http://user@Host.com/"
                                   << "host.com";
        // The ACE form is not decoded, so the xn-- prefix stays visible in the host. The next row
        // shows that a label with invalid punycode is passed through as well.
        QTest::newRow("ace form kept") << "xn--pple-43d.com"
                                       << "xn--pple-43d.com";
        QTest::newRow("invalid punycode kept") << "xn--zz.com"
                                               << "xn--zz.com";
        QTest::newRow("bad port") << "example.com:abc/"
                                  << "";
        QTest::newRow("space") << "exa mple.com"
                               << "";
        QTest::newRow("ipv6") << "http://[::1]:80/"
                              << "::1";
        QTest::newRow("query ends host") << "a.example.org?x=1"
                                         << "a.example.org";
    }
    void hostOf() {
        QFETCH(QString, link);
        QTEST(ScamRules::hostOf(link), "host");
    }
};

// No GUI is needed here, so a core application is enough.
QTEST_GUILESS_MAIN(TestScamRules)
#include "tst_scam_rules.moc"
