/*
 * Picks a number or a quoted text out of the manifest with a pattern built from the key, taking
 * the leftmost place where key and value both fit.
 */
#include "scan/manifest_fields.h"

#include "scan/text_patterns.h"

#include <re2/re2.h>

#include <charconv>
#include <string>

namespace scan {
namespace {

std::string keyPrefix(const QString& key) {
    // The quotes belong to the pattern, so "builtAt" does not match inside "rebuiltAt".
    const std::string space = std::string("[") + kWhiteSpaceClass + "]*";
    return "\"" + RE2::QuoteMeta(key.toStdString()) + "\"" + space + ":" + space;
}

RE2::Options options() {
    RE2::Options o;
    o.set_log_errors(false);
    return o;
}

} // namespace

qint64 intField(const QString& manifest, const QString& key) {
    const RE2 re(keyPrefix(key) + "([0-9]+)", options());
    const std::string text = manifest.toStdString();
    std::string digits;
    if (!RE2::PartialMatch(text, re, &digits)) return 0;
    qint64 value = 0;
    // The digits are captured as text and converted here, so that 99999999999999999999 is seen as
    // out of range and gives 0.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

QString strField(const QString& manifest, const QString& key) {
    // Escapes are not decoded: "https:\/\/host" keeps its backslashes.
    const RE2 re(keyPrefix(key) + "\"([^\"]*)\"", options());
    const std::string text = manifest.toStdString();
    std::string value;
    if (!RE2::PartialMatch(text, re, &value)) return {};
    return QString::fromStdString(value);
}

} // namespace scan
