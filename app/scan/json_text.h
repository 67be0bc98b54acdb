#pragma once
#include <QJsonValue>
#include <QString>

namespace scan {

// A JSON value converted to text the way a script's string conversion writes it
// (7 → "7", true → "true", a list → its compact JSON); null gives "null".
QString jsonText(const QJsonValue& value);

} // namespace scan
