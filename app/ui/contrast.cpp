/*
 * Computes relative luminance and contrast ratio, and flattens a translucent colour onto an opaque
 * one so that the result can be measured.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {
double linear(double channel) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // White and black give 1.05 / 0.05 = 21, in either argument order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, const QColor& under, double opacity) {
    const QColor t = top.toRgb();
    const QColor u = under.toRgb();
    // An alpha of 0.5 at opacity 0.5 weighs the top colour 0.25.
    const double a = std::clamp(t.alphaF() * opacity, 0.0, 1.0);
    const auto mix = [a](double f, double b) { return f * a + b * (1 - a); };
    return QColor::fromRgbF(float(mix(t.redF(), u.redF())), float(mix(t.greenF(), u.greenF())),
                            float(mix(t.blueF(), u.blueF())));
}

} // namespace contrast
