/*
 * Turns the dark web monitor's JSON objects into plain structs. The asset, hit and summary parsers
 * each wrap their object in a Reader, whose checks return a typed value or throw FormatException,
 * so a struct comes back only when its checks passed. A summary runs its nested assets and hits
 * through the same parsers, so one bad element rejects the whole summary. The password check uses
 * no Reader and falls back to defaults on wrong types.
 */
#include "records/dwm_records.h"

#include "records/format_exception.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace {

// Validation of one record's keys; every failure names the record and the key.
class Reader {
public:
    // The object is held by reference and must outlive the Reader; the parsers below use theirs
    // only within one call.
    Reader(const QJsonObject& object, const char* record)
        : m_object(object)
        , m_record(QLatin1String(record)) {}

    QJsonValue value(const char* key) const { return m_object.value(QLatin1String(key)); }

    [[noreturn]] void fail(const char* key, const char* rule) const {
        throw FormatException(
            QStringLiteral("%1: \"%2\" %3").arg(m_record, QLatin1String(key), QLatin1String(rule)));
    }

    // Never fails: a missing key, null, 1 and the text "true" all give false.
    bool exactlyTrue(const char* key) const {
        const QJsonValue v = value(key);
        return v.isBool() && v.toBool();
    }

    // QJsonObject returns undefined for a missing key, which is distinct from a JSON null, so both
    // are tested.
    bool absentOrNull(const char* key) const { return value(key).isUndefined() || value(key).isNull(); }

    std::optional<QString> textOrNull(const char* key) const {
        if (absentOrNull(key)) return std::nullopt;
        if (!value(key).isString()) fail(key, "must be a text or null");
        return value(key).toString();
    }

    QString requiredText(const char* key) const {
        if (!value(key).isString()) fail(key, "must be a text");
        return value(key).toString();
    }

    void requiredNumber(const char* key) const {
        if (!value(key).isDouble()) fail(key, "must be a number");
    }

    // The fraction is dropped; absent or null is 0.
    int numberOrNull(const char* key) const {
        if (absentOrNull(key)) return 0;
        if (!value(key).isDouble()) fail(key, "must be a number or null");
        // The range is checked before the cast because converting a double outside the int range
        // is undefined behaviour. For example, 3e9 gives 2147483647 and -2.7 gives -2.
        const double number = std::trunc(value(key).toDouble());
        if (number >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (number <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(number);
    }

    void dateTimeOrNull(const char* key) const {
        const auto text = textOrNull(key);
        if (text && !parseIsoDateTime(*text)) fail(key, "must be an ISO 8601 date-time or null");
    }

    QJsonArray arrayOrNull(const char* key) const {
        if (absentOrNull(key)) return {};
        if (!value(key).isArray()) fail(key, "must be an array or null");
        return value(key).toArray();
    }

    QJsonObject elementObject(const char* key, const QJsonValue& element) const {
        if (!element.isObject()) fail(key, "must hold only objects");
        return element.toObject();
    }

    static std::optional<QDateTime> parseIsoDateTime(const QString& text);

private:
    const QJsonObject& m_object;
    QString m_record;
};

// Calendar date, optionally a time with fractional seconds, optionally "Z" or an offset; either
// all in the extended format (2024-01-01T10:00:00Z) or all in the basic one (20240101T100000Z).
std::optional<QDateTime> Reader::parseIsoDateTime(const QString& text) {
    // Both patterns number their groups alike, so the code below serves either: 1 to 3 are the
    // date, 4 to 6 the time, 7 the fraction and 8 the zone. A change to the groups of one must be
    // made in the other.
    static const QRegularExpression extended(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    static const QRegularExpression basic(QStringLiteral(
        R"(^(\d{4})(\d{2})(\d{2})(?:[Tt](\d{2})(\d{2})(?:(\d{2})(?:[.,](\d{1,9}))?)?)?(Z|z|[+-]\d{2}(?:\d{2})?)?$)"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = extended.match(trimmed);
    if (!match.hasMatch()) match = basic.match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    // The patterns check only digits, so 2024-02-30 gets this far and is refused by QDate.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    // A group that took no part in the match is captured as empty text, which toInt turns into 0;
    // a bare date therefore becomes midnight.
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const int second = match.captured(6).toInt();
    // Digits beyond the third are cut, not rounded, and short fractions are padded on the right:
    // "5" becomes 500, "123456" becomes 123, and no fraction becomes 0.
    const int millisecond = match.captured(7).left(3).leftJustified(3, u'0').toInt();
    if (!QTime::isValid(hour, minute, second, millisecond)) return std::nullopt;
    const QTime time(hour, minute, second, millisecond);
    const QString zone = match.captured(8);
    // Without a zone the text is taken as local time, so the same input names different instants
    // on machines in different zones.
    if (zone.isEmpty()) return QDateTime(date, time, Qt::LocalTime);
    if (zone.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0)
        return QDateTime(date, time, QTimeZone::utc());
    // Without sign and colon, "+05:30" and "+0530" both become "0530", while "+05" becomes "05"
    // and has no minutes.
    const QString digits = QString(zone.mid(1)).remove(u':');
    const int offsetHours = digits.left(2).toInt();
    const int offsetMinutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    // The sign applies to hours and minutes together: "-05:30" gives -(18000 + 1800) = -19800
    // seconds.
    const int offset = (offsetHours * 3600 + offsetMinutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    return QDateTime(date, time, QTimeZone(offset));
}

} // namespace

DwmAsset DwmAsset::fromJson(const QJsonObject& object) {
    const Reader read(object, "DwmAsset");
    // The id must be a number, but its value is not kept.
    read.requiredNumber("id");
    DwmAsset asset;
    asset.kind = read.requiredText("kind");
    asset.value = read.requiredText("value");
    read.textOrNull("label");
    read.dateTimeOrNull("last_scanned_at");
    // A missing or null status becomes "unknown"; any other type has already thrown.
    asset.status = read.textOrNull("status").value_or(QStringLiteral("unknown"));
    return asset;
}

DwmHit DwmHit::fromJson(const QJsonObject& object) {
    const Reader read(object, "DwmHit");
    read.requiredNumber("id");
    read.requiredNumber("asset_id");
    DwmHit hit;
    hit.breachName = read.requiredText("breach_name");
    hit.breachTitle = read.textOrNull("breach_title");
    // A breach date that is not a date is dropped, never a failure.
    const QJsonValue date = read.value("breach_date");
    // The parser is called directly because it returns nothing for bad text, where dateTimeOrNull
    // would throw.
    if (date.isString()) hit.breachDate = Reader::parseIsoDateTime(date.toString());
    // A missing or null array is read as empty, so the loop is skipped and the list stays empty.
    for (const QJsonValue& dataClass : read.arrayOrNull("data_classes")) {
        if (!dataClass.isString()) read.fail("data_classes", "must hold only texts");
        hit.dataClasses.append(dataClass.toString());
    }
    read.numberOrNull("pwn_count");
    read.textOrNull("description");
    read.exactlyTrue("is_sensitive");
    read.dateTimeOrNull("seen_by_user_at");
    return hit;
}

DwmSummary DwmSummary::fromJson(const QJsonObject& object) {
    const Reader read(object, "DwmSummary");
    DwmSummary summary;
    summary.enabled = read.exactlyTrue("enabled");
    read.exactlyTrue("email_alerts_enabled");
    read.dateTimeOrNull("last_scan_at");
    read.textOrNull("overall_status");
    // Taken from the answer as it stands, not counted from the hits list, so the two can differ.
    summary.totalHits = read.numberOrNull("total_hits");
    read.numberOrNull("unread_hits");
    for (const QJsonValue& element : read.arrayOrNull("assets"))
        summary.assets.append(DwmAsset::fromJson(read.elementObject("assets", element)));
    for (const QJsonValue& element : read.arrayOrNull("hits"))
        summary.hits.append(DwmHit::fromJson(read.elementObject("hits", element)));
    read.textOrNull("attribution");
    return summary;
}

PasswordCheckResult PasswordCheckResult::fromJson(const QJsonObject& object) {
    PasswordCheckResult result;
    const QJsonValue count = object.value(QStringLiteral("count"));
    if (count.isDouble()) {
        const double number = std::trunc(count.toDouble());
        // Negative counts become 0 and large ones stop at the int limit: 12.9 gives 12, -3 gives 0
        // and 5e9 gives 2147483647.
        result.count = number >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                       : number <= 0                             ? 0
                                                                 : static_cast<int>(number);
    }
    const QJsonValue leaked = object.value(QStringLiteral("leaked"));
    result.leaked = leaked.isBool() && leaked.toBool();
    return result;
}
