#pragma once
// Readability of a colour on another, as WCAG measures it: relative luminance and contrast ratio.

#include <QColor>

namespace contrast {

// Body text needs this much against its background; large text, badges, icons and controls less.
inline constexpr double bodyText = 4.5;
inline constexpr double largeText = 3.0;

// 0 for black to 1 for white; the colour's alpha is ignored.
double relativeLuminance(const QColor& color);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours up to 21 for black on white.
double ratio(const QColor& a, const QColor& b);

// What a colour drawn at `opacity` (times its own alpha) over an opaque one looks like.
QColor over(const QColor& top, const QColor& under, double opacity = 1.0);

} // namespace contrast
