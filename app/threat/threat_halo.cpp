/*
 * Draws a radial glow that is solid over a central disc and fades to nothing at the edge of the
 * item. The three setters store a value and, if it really changed, go through changed(), which
 * tells bindings and schedules a repaint. paint() derives the geometry afresh from the current
 * size, so a resize needs no bookkeeping here.
 */
#include "threat/threat_halo.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace {
// QGradient blends linearly between stops, so the curve is approximated by this many straight
// pieces.
constexpr int fadeSteps = 12;
}

ThreatHalo::ThreatHalo(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ThreatHalo::setColor(const QColor& value) {
    if (value == m_color) return;
    m_color = value;
    changed();
}

void ThreatHalo::setStrength(qreal value) {
    // Clamped before the comparison, so asking for 1.5 when the strength is already 1 emits
    // nothing.
    value = std::clamp<qreal>(value, 0, 1);
    if (value == m_strength) return;
    m_strength = value;
    changed();
}

void ThreatHalo::setDiscRadius(qreal value) {
    if (value == m_discRadius) return;
    m_discRadius = value;
    changed();
}

void ThreatHalo::changed() {
    emit haloChanged();
    update();
}

void ThreatHalo::paint(QPainter* painter) {
    const qreal outer = std::min(width(), height()) / 2;
    // A zero size would divide by zero in the next step. The colour starts out invalid, so nothing
    // is drawn until one is set.
    if (outer <= 0 || m_strength <= 0 || !m_color.isValid()) return;
    // Gradient stops run from 0 to 1, so the disc's radius becomes a fraction: a disc of 40 in an
    // item 200 wide gives 40 / 100 = 0.4.
    const qreal inner = std::clamp<qreal>(m_discRadius / outer, 0, 1);
    QRadialGradient gradient(boundingRect().center(), outer);
    QColor stop = m_color;
    // Replaces the alpha the colour came with; strength alone sets the opacity.
    stop.setAlphaF(float(m_strength));
    gradient.setColorAt(0, stop);
    gradient.setColorAt(inner, stop);
    // A quadratic fall-off past the disc reads as a soft glow rather than a hard ring.
    for (int i = 1; i <= fadeSteps; ++i) {
        // With inner 0.4 and strength 0.8, step 6 has t = 0.5 and puts alpha 0.8 × 0.25 = 0.2 at
        // 0.7. The last step puts alpha 0 at the rim.
        const qreal t = qreal(i) / fadeSteps;
        const qreal left = 1 - t;
        stop.setAlphaF(float(m_strength * left * left));
        gradient.setColorAt(inner + (1 - inner) * t, stop);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(boundingRect().center(), outer, outer);
}
