// "scan-url" and "scan-file" over a small development threat list.
#include "function_registry.h"
#include "scan_samples.h"

#include <QJsonArray>
#include <QUrl>
#include <optional>

namespace devserver {
namespace {

struct ListedThreat {
    const char* host; // the host, or a host and path prefix
    const char* verdict;
    const char* category;
};

// Reserved test names (".test", ".example") and one lookalike, so no real site is ever listed.
const ListedThreat kThreats[] = {
    {"malware.test", "malicious", "malware"},      {"phishing.test", "malicious", "phishing"},
    {"xn--pple-43d.com", "malicious", "phishing"}, {"scam.example", "suspicious", "scam"},
    {"tracker.test", "suspicious", "tracking"},    {"downloads.example/eicar.com", "malicious", "malware"},
};

// The host and path of a web link as typed, with or without its scheme; none for a text that
// names no host: an invalid one, or a word without a scheme ("notaurl" is no site).
std::optional<QString> hostAndPath(const QString& link) {
    QString text = link.trimmed();
    const bool typedScheme =
        text.startsWith(u"http://", Qt::CaseInsensitive) || text.startsWith(u"https://", Qt::CaseInsensitive);
    // Without a scheme QUrl would read "malware.test/a" as a relative path and report no host.
    if (!typedScheme) text.prepend(u"http://");
    const QUrl url(text, QUrl::StrictMode);
    // The encoded form turns an international name into its "xn--" spelling, so a lookalike typed
    // in Unicode compares equal to the ASCII entry in kThreats.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!url.isValid() || host.isEmpty()) return std::nullopt;
    if (!typedScheme && !host.contains(u'.') && !host.contains(u':')) return std::nullopt;
    // Port, query and fragment are left out and the path keeps its case:
    // "Downloads.example/eicar.com?x=1" becomes "downloads.example/eicar.com".
    return host + url.path(QUrl::FullyEncoded);
}

FunctionReply scanUrl(const FunctionContext& ctx) {
    const QJsonValue link = ctx.object().value(QStringLiteral("url"));
    // A missing, non-string or blank link is a 400; text that names no host is answered below as a
    // normal 200 with "unknown".
    if (!link.isString() || link.toString().trimmed().isEmpty())
        return FunctionReply::error(400, QStringLiteral("missing_url"));
    const std::optional<QString> found = hostAndPath(link.toString());
    if (!found)
        return FunctionReply::json(200, QJsonObject{{"verdict", "unknown"},
                                                    {"category", QJsonValue::Null},
                                                    {"host", QJsonValue::Null},
                                                    {"online", false}});
    const QString& target = *found;
    const QString host = target.section(u'/', 0, 0);
    for (const ListedThreat& threat : kThreats) {
        const QString listed = QString::fromLatin1(threat.host);
        const bool matches = listed.contains(u'/') ? target.startsWith(listed)
                                                   : host == listed || host.endsWith(u'.' + listed);
        if (matches)
            return FunctionReply::json(200, QJsonObject{{"verdict", threat.verdict},
                                                        {"category", threat.category},
                                                        {"host", host},
                                                        {"online", true}});
    }
    // Clean here means that no entry matched. Nothing contacts the site, so "online" says only
    // that the link named a host.
    return FunctionReply::json(
        200,
        QJsonObject{{"verdict", "clean"}, {"category", QJsonValue::Null}, {"host", host}, {"online", true}});
}

// Compares without case, so an upper-case digest finds its lower-case entry. A miss carries no
// "firstSeen" key, while a hit carries it as null.
QJsonObject lookup(const QString& sha256) {
    for (const KnownSample& sample : knownSamples()) {
        if (sha256.compare(QLatin1StringView(sample.sha256.data(), qsizetype(sample.sha256.size())),
                           Qt::CaseInsensitive) == 0)
            return {{"found", true},
                    {"signature", sample.signature},
                    {"fileType", sample.fileType},
                    {"verdict", "malicious"},
                    {"firstSeen", QJsonValue::Null}};
    }
    return {{"found", false},
            {"signature", QJsonValue::Null},
            {"fileType", QJsonValue::Null},
            {"verdict", "clean"}};
}

bool isDigest(const QJsonValue& value) {
    static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
    // The 64 digits are SHA-256's 32 bytes, two digits each.
    const QString text = value.toString();
    return value.isString() && text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return hex.contains(c); });
}

constexpr qsizetype kMaxBatch = 10000;

// Answers a batch or a single digest. The presence of "hashes" decides, so a body with both keys
// is a batch and its "sha256" is ignored.
FunctionReply scanFile(const FunctionContext& ctx) {
    const QJsonObject body = ctx.object();
    if (body.contains(QStringLiteral("hashes"))) {
        const QJsonValue hashes = body.value(QStringLiteral("hashes"));
        if (!hashes.isArray() || hashes.toArray().size() > kMaxBatch)
            return FunctionReply::error(400, QStringLiteral("invalid_hashes"));
        QJsonArray results;
        for (const QJsonValue& hash : hashes.toArray()) {
            // One bad entry refuses the whole batch; the results gathered so far are dropped.
            if (!isDigest(hash)) return FunctionReply::error(400, QStringLiteral("invalid_sha256"));
            QJsonObject entry = lookup(hash.toString());
            entry.insert(QStringLiteral("sha256"), hash.toString().toLower());
            results.append(entry);
        }
        return FunctionReply::json(200, QJsonObject{{"results", results}});
    }
    const QJsonValue sha256 = body.value(QStringLiteral("sha256"));
    // An absent key yields an undefined value, which isDigest() refuses, so a body with neither
    // key ends here as a 400.
    if (!isDigest(sha256)) return FunctionReply::error(400, QStringLiteral("invalid_sha256"));
    return FunctionReply::json(200, lookup(sha256.toString()));
}

} // namespace

DEVSERVER_FUNCTION("scan-url", scanUrl);
DEVSERVER_FUNCTION("scan-file", scanFile);

} // namespace devserver
