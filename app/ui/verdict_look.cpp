/*
 * Turns a scan verdict into a colour and an icon. QML passes a text code, which is first mapped
 * back to the enum, and both lookups then go through the one style function that C++ callers use,
 * so the colour and icon of a verdict cannot drift apart.
 */
#include "ui/verdict_look.h"

#include "ui/icons.h"
#include "ui/theme.h"

namespace {
ScanVerdict verdictFromCode(const QString& code) {
    // Codes are compared with what scanVerdictCode yields, so their spelling is not repeated here.
    // The match is exact: "Clean", an empty text or a new code ends as unknown.
    for (const ScanVerdict verdict : {ScanVerdict::clean, ScanVerdict::suspicious, ScanVerdict::malicious})
        if (scanVerdictCode(verdict) == code) return verdict;
    return ScanVerdict::unknown;
}
} // namespace

VerdictStyle verdictStyle(ScanVerdict verdict) {
    switch (verdict) {
    case ScanVerdict::clean:
        return {Palette::statusGood, Icons::shieldCheck()};
    case ScanVerdict::suspicious:
        return {Palette::statusBusy, Icons::shieldQuestion()};
    case ScanVerdict::malicious:
        return {Palette::statusBad, Icons::shieldCross()};
    // There is no default label, so a compiler can warn when a new verdict is added without a
    // style.
    case ScanVerdict::unknown:
        break;
    }
    return {Palette::textSecondary, Icons::helpCircle()};
}

QColor VerdictLook::color(const QString& verdictCode) {
    // fromRgba keeps the alpha of the palette value; the plain QColor(QRgb) constructor would drop
    // it.
    return QColor::fromRgba(verdictStyle(verdictFromCode(verdictCode)).color);
}

QString VerdictLook::glyph(const QString& verdictCode) {
    return verdictStyle(verdictFromCode(verdictCode)).glyph;
}
