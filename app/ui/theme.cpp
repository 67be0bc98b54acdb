/*
 * Builds the app's palette and font from the Palette constants and hands them to Qt.
 * pelmoraTheme() is the single source: one applyPelmoraTheme() installs its result on the
 * application, the other copies its colours role by role into a window's QML palette. The
 * remaining functions supply the easing, font families, line widths and translucent colours that
 * the Theme object passes on to QML.
 */
#include "ui/theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointF>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>
#include <utility>

QEasingCurve pelmoraEasing() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) by itself, and the last point must be (1, 1) for an animation to
    // end on its target. Both control points have y = 1, so it starts fast and settles slowly: at
    // about 30 % of the time it is 87.5 % of the way.
    curve.addCubicBezierSegment(QPointF(0.16, 1.0), QPointF(0.3, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QString pelmoraFontFamily() {
#ifdef Q_OS_MACOS
    return QStringLiteral(".AppleSystemUIFont");
#else
    return QStringLiteral("Inter");
#endif
}

QString pelmoraMonoFontFamily() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

PelmoraThemeData pelmoraTheme() {
    // fromRgba() keeps the alpha byte, which QColor's QRgb constructor would ignore.
    const auto c = [](QRgb argb) { return QColor::fromRgba(argb); };
    QPalette palette;
    // Both groups get the same colours, so controls look the same when their window loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, c(Palette::pageBackground));
        palette.setColor(group, QPalette::WindowText, c(Palette::textPrimary));
        palette.setColor(group, QPalette::Base, c(Palette::card));
        palette.setColor(group, QPalette::AlternateBase, c(Palette::raised));
        palette.setColor(group, QPalette::Text, c(Palette::textPrimary));
        palette.setColor(group, QPalette::PlaceholderText, c(Palette::textMuted));
        palette.setColor(group, QPalette::Button, c(Palette::primary));
        palette.setColor(group, QPalette::ButtonText, c(Palette::onPrimary));
        palette.setColor(group, QPalette::BrightText, c(Palette::onPrimary));
        palette.setColor(group, QPalette::Highlight, c(Palette::primary));
        palette.setColor(group, QPalette::HighlightedText, c(Palette::onPrimary));
        palette.setColor(group, QPalette::Link, c(Palette::secondaryBlue));
        palette.setColor(group, QPalette::LinkVisited, c(Palette::secondaryBlue));
        // Basic-style progress indicators and sliders draw with "dark".
        palette.setColor(group, QPalette::Dark, c(Palette::primary));
        palette.setColor(group, QPalette::Mid, c(Palette::raised));
        palette.setColor(group, QPalette::Midlight, c(Palette::raised));
        palette.setColor(group, QPalette::Light, c(Palette::raised));
        palette.setColor(group, QPalette::Shadow, c(Palette::pageBackground));
        palette.setColor(group, QPalette::ToolTipBase, c(Palette::raised));
        palette.setColor(group, QPalette::ToolTipText, c(Palette::textPrimary));
    }
    // Disabled controls keep the backgrounds but take muted text, and Button and Dark drop from
    // the primary blue to the raised grey.
    palette.setColor(QPalette::Disabled, QPalette::Window, c(Palette::pageBackground));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c(Palette::textMuted));
    palette.setColor(QPalette::Disabled, QPalette::Base, c(Palette::card));
    palette.setColor(QPalette::Disabled, QPalette::Text, c(Palette::textMuted));
    palette.setColor(QPalette::Disabled, QPalette::Button, c(Palette::raised));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c(Palette::textMuted));
    palette.setColor(QPalette::Disabled, QPalette::Dark, c(Palette::raised));

    QFont font(pelmoraFontFamily());
    // A size in pixels does not depend on the platform's logical DPI, as one in points would.
    font.setPixelSize(14);
    return {palette, font};
}

void applyPelmoraTheme() {
    const PelmoraThemeData theme = pelmoraTheme();
    QGuiApplication::setPalette(theme.palette);
    QGuiApplication::setFont(theme.font);
}

void applyPelmoraTheme(QQuickWindow* window) {
    // The names are property names of the QML palette object. setProperty() does not stop at a
    // misspelt one, and a role added to pelmoraTheme() reaches a window only if it is listed here
    // too.
    static const std::pair<const char*, QPalette::ColorRole> roles[] = {
        {"window", QPalette::Window},
        {"windowText", QPalette::WindowText},
        {"base", QPalette::Base},
        {"alternateBase", QPalette::AlternateBase},
        {"text", QPalette::Text},
        {"placeholderText", QPalette::PlaceholderText},
        {"button", QPalette::Button},
        {"buttonText", QPalette::ButtonText},
        {"brightText", QPalette::BrightText},
        {"highlight", QPalette::Highlight},
        {"highlightedText", QPalette::HighlightedText},
        {"link", QPalette::Link},
        {"linkVisited", QPalette::LinkVisited},
        {"dark", QPalette::Dark},
        {"mid", QPalette::Mid},
        {"midlight", QPalette::Midlight},
        {"light", QPalette::Light},
        {"shadow", QPalette::Shadow},
        {"toolTipBase", QPalette::ToolTipBase},
        {"toolTipText", QPalette::ToolTipText},
    };
    if (!window) return;
    auto* palette = window->property("palette").value<QObject*>();
    // A window without a palette object is left wholly unchanged, its background colour included.
    if (!palette) return;
    const QPalette theme = pelmoraTheme().palette;
    // Disabled colours live in a nested group object and are written separately: buttonText is
    // onPrimary in the palette itself but textMuted in this group.
    auto* disabled = palette->property("disabled").value<QObject*>();
    for (const auto& [name, role] : roles) {
        palette->setProperty(name, theme.color(QPalette::Active, role));
        if (disabled) disabled->setProperty(name, theme.color(QPalette::Disabled, role));
    }
    // The window clears itself to its own colour, which is set apart from the palette.
    window->setColor(theme.color(QPalette::Active, QPalette::Window));
}

qreal atLeastOneDevicePixel(qreal width) {
    // Zero means that no screen has been seen yet. With screens at ratios 2 and 1 the result is 1,
    // so a width of 0.6 becomes 1; with only the first, the limit is 0.5 and 0.6 stays.
    qreal ratio = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        ratio = ratio == 0 ? screen->devicePixelRatio() : std::min(ratio, screen->devicePixelRatio());
    // With no screen at all, one point counts as one pixel, which also avoids dividing by zero.
    if (ratio <= 0) ratio = 1;
    return std::max(width, 1 / ratio);
}

QColor Theme::outline() const {
    return withOpacity(primary(), ThemeMetrics::outlineOpacity);
}

QColor Theme::withOpacity(const QColor& base, qreal opacity) const {
    QColor result = base;
    // The opacity replaces the base's own alpha instead of multiplying it: hairline at 0.5 becomes
    // half-opaque white. Values outside 0 to 1 are clamped, so 1.4 counts as 1.
    result.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return result;
}
