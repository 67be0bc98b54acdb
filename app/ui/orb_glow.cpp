/*
 * Paints a glow behind a round shape as two blurred discs, a tight one and a wider, fainter one.
 * The blur is computed rather than filtered: blurredDiscAlpha() gives the opacity at a distance,
 * and paint() samples it into a radial gradient. reach() tells how far the glow extends past the
 * shape, and paint() keeps that margin inside the item. Setters repaint through changed() when a
 * value differs.
 */
#include "ui/orb_glow.h"

#include "ui/theme.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {
// The usual conversion from a blur radius to a Gaussian sigma.
qreal sigmaFor(qreal blur) {
    // A blur of 10 gives 6.27; no blur gives 0, which means a sharp edge.
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}
constexpr int gradientSteps = 16;
} // namespace

// Opacity 0.5, blur 20 and spread 4 add a second shadow of 0.2, 40 and 6.
std::vector<GlowShadow> orbGlow(qreal opacity, qreal blur, qreal spread) {
    return {{opacity, blur, spread}, {opacity * 0.4, blur * 2, spread * 1.5}};
}

qreal glowReach(const GlowShadow& shadow) {
    // Past three sigmas a Gaussian is practically invisible. A strongly negative spread cannot
    // make the reach negative.
    return std::max<qreal>(0, shadow.spread + 3 * sigmaFor(shadow.blur));
}

qreal blurredDiscAlpha(qreal discRadius, qreal sigma, qreal d) {
    if (discRadius <= 0) return 0;
    // Also keeps the division by sigma below from meeting zero.
    if (sigma <= 0) return d <= discRadius ? 1 : 0;
    // Edge profile of a blurred half-plane, damped for discs not much larger than the blur.
    const qreal edge = 0.5 * std::erfc((d - discRadius) / (sigma * std::sqrt(2.0)));
    // A disc as large as sigma peaks at 1 − e^−0.5 ≈ 0.39, so small discs look fainter.
    const qreal peak = 1 - std::exp(-(discRadius * discRadius) / (2 * sigma * sigma));
    return std::clamp(edge * peak, 0.0, 1.0);
}

OrbGlow::OrbGlow(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_color(QColor::fromRgba(Palette::primary)) {
    setAntialiasing(true);
}

qreal OrbGlow::reach() const {
    qreal result = 0;
    for (const GlowShadow& shadow : orbGlow(m_opacity, m_blur, m_spread))
        result = std::max(result, glowReach(shadow));
    return result;
}

void OrbGlow::setGlowOpacity(qreal value) {
    if (value == m_opacity) return;
    m_opacity = value;
    changed();
}

void OrbGlow::setBlur(qreal value) {
    if (value == m_blur) return;
    m_blur = value;
    changed();
}

void OrbGlow::setSpread(qreal value) {
    if (value == m_spread) return;
    m_spread = value;
    changed();
}

void OrbGlow::setColor(const QColor& value) {
    if (value == m_color) return;
    m_color = value;
    changed();
}

void OrbGlow::changed() {
    emit glowChanged();
    update();
}

void OrbGlow::paint(QPainter* painter) {
    const QPointF centre = boundingRect().center();
    // What is left for the shape once the glow has its room. An item no wider than twice the reach
    // draws nothing.
    const qreal shapeRadius = std::min(width(), height()) / 2 - reach();
    if (shapeRadius <= 0) return;
    painter->setPen(Qt::NoPen);
    for (const GlowShadow& shadow : orbGlow(m_opacity, m_blur, m_spread)) {
        const qreal discRadius = shapeRadius + shadow.spread;
        const qreal sigma = sigmaFor(shadow.blur);
        const qreal outer = discRadius + 3 * sigma;
        // A negative spread can shrink the disc away; that shadow is skipped and the other may
        // still be drawn.
        if (discRadius <= 0 || outer <= 0) continue;
        QRadialGradient gradient(centre, outer);
        for (int i = 0; i <= gradientSteps; ++i) {
            const qreal t = qreal(i) / gradientSteps;
            QColor stop = m_color;
            const qreal alpha =
                blurredDiscAlpha(discRadius, sigma, t * outer) * std::min<qreal>(1, shadow.opacity);
            // Unlike a plain replacement, this keeps the colour's own transparency as a factor.
            stop.setAlphaF(float(alpha * m_color.alphaF()));
            gradient.setColorAt(t, stop);
        }
        painter->setBrush(gradient);
        painter->drawEllipse(centre, outer, outer);
    }
}
