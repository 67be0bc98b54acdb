/*
 * Turns a JSON object into lower-cased path fragments and bundle identifiers, then searches paths
 * for the fragments. Fragments are kept twice, as QString and as UTF-8, under the same index, so a
 * search over raw bytes can still return the text form. The byte search handles plain ASCII itself
 * and passes any other path to the QString search.
 */
#include "scan/indicators.h"

#include "records/format_exception.h"
#include "scan/data_files.h"
#include "scan/json_text.h"
#include "scan/native_path.h"
#include "scan/text_patterns.h"
#include "scan/type_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace scan {
namespace {

// Entries of an optional list key: null entries skipped, others trimmed and lower-cased.
template <typename Add> void readList(const QJsonObject& object, const QString& key, Add add) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return;
    if (!value.isArray()) throw TypeError(key + QStringLiteral(" is not a list"));
    for (const QJsonValue& entry : value.toArray()) {
        if (entry.isNull()) continue;
        // Entries need not be strings: the number 7 is listed as "7". Blank ones are dropped
        // because an empty fragment would match every path.
        const QString text = trimmed(jsonText(entry)).toLower();
        if (!text.isEmpty()) add(text);
    }
}

} // namespace

Indicators Indicators::parse(const QByteArray& text) {
    if (text.size() > maxIndicatorBytes) throw ::FormatException(QStringLiteral("indicators too large"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw ::FormatException(QStringLiteral("indicators: not JSON"));
    if (!document.isObject()) throw ::FormatException(QStringLiteral("indicators: not an object"));
    const QJsonObject object = document.object();

    Indicators out;
    const QJsonValue builtAt = object.value(QStringLiteral("builtAt"));
    if (builtAt.isDouble()) {
        const double d = std::trunc(builtAt.toDouble());
        if (!std::isfinite(d)) throw ::FormatException(QStringLiteral("indicators: builtAt out of range"));
        constexpr double kLimit = 9.2e18;
        // Converting a double outside the qint64 range is undefined, so values near or past 2^63
        // (about 9.22e18) are clamped instead of cast.
        const qint64 cut = d >= kLimit    ? std::numeric_limits<qint64>::max()
                           : d <= -kLimit ? std::numeric_limits<qint64>::min()
                                          : qint64(d);
        // An integer that fits comes back exactly, even past 2^53 where the double has lost
        // digits; otherwise the cut value is used, so 1.9 gives 1.
        out.m_builtAt = builtAt.toInteger(cut);
    } else if (!builtAt.isUndefined() && !builtAt.isNull()) {
        throw TypeError(QStringLiteral("builtAt is not a number"));
    }
    readList(object, QStringLiteral("pathSubstrings"), [&](const QString& s) {
        out.m_pathSubstrings.append(s);
        out.m_pathSubstringsUtf8.push_back(s.toStdString());
    });
    readList(object, QStringLiteral("bundleIds"), [&](const QString& s) { out.m_bundleIds.insert(s); });
    return out;
}

std::optional<QString> Indicators::matchedPathIndicator(const QString& path) const {
    if (m_pathSubstrings.isEmpty()) return std::nullopt;
    const QString lowered = path.toLower();
    // The first fragment in list order wins, not the one that stands earliest in the path.
    for (const QString& fragment : m_pathSubstrings) {
        if (lowered.contains(fragment)) return fragment;
    }
    return std::nullopt;
}

std::optional<QString> Indicators::matchedPathIndicator(QByteArrayView path) const {
    if (m_pathSubstrings.isEmpty()) return std::nullopt;
    // Shown text differs from the bytes only for bytes past ASCII and for "\\" (written twice).
    thread_local std::string lowered;
    // The buffer belongs to the thread and keeps its capacity, so later paths rarely allocate.
    lowered.resize(std::size_t(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto c = (unsigned char)path[i];
        // Leaves the half-filled buffer and starts over on the shown text, so both overloads agree
        // on what matches.
        if (c >= 0x80 || c == '\\') return matchedPathIndicator(displayPath(path));
        lowered[std::size_t(i)] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    for (std::size_t i = 0; i < m_pathSubstringsUtf8.size(); ++i) {
        // Relies on both lists having been filled in step by parse.
        if (lowered.find(m_pathSubstringsUtf8[i]) != std::string::npos) return m_pathSubstrings[qsizetype(i)];
    }
    return std::nullopt;
}

} // namespace scan
