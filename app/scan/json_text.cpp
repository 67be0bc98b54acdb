/*
 * Picks the text form by JSON type: strings stay unquoted, while lists and objects become compact
 * JSON.
 */
#include "scan/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace scan {

QString jsonText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers print as plain integers, without an exponent; toInteger keeps digits a
        // double would round, and the bound keeps the cast within qint64.
        if (std::trunc(d) == d && std::fabs(d) < 9.2e18) return QString::number(value.toInteger(qint64(d)));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        // A missing value yields an empty text, unlike null.
        break;
    }
    return {};
}

} // namespace scan
