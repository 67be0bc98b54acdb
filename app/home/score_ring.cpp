/*
 * Draws a progress ring as a full circle with an arc over it. The setters store a value, signal
 * the change and ask for a repaint; paint() then passes the stored values and the item's size to
 * paintRing().
 */
#include "home/score_ring.h"

#include <QPen>
#include <algorithm>

namespace ScoreRingRules {

void paintRing(QPainter* painter, QSizeF area, double progress, const QColor& colour) {
    const double side = std::min(area.width(), area.height());
    // Half the stroke lies outside the radius: a side of 100 gives 46.5, so the outer edge lands
    // on 50.
    const double radius = (side - strokeWidth) / 2;
    if (radius <= 0) return;
    const QPointF centre(area.width() / 2, area.height() / 2);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor::fromRgba(trackColour), strokeWidth));
    painter->drawEllipse(circle);
    // The round cap would leave a dot even for an arc of no length.
    if (progress <= 0) return;
    QPen arc(colour, strokeWidth);
    arc.setCapStyle(Qt::RoundCap);
    painter->setPen(arc);
    // Qt's angles are in sixteenths of a degree, counter-clockwise from 3 o'clock.
    const int span = int(-std::min(progress, 1.0) * 360 * 16);
    // A progress of 0.25 gives a span of -1440, a quarter turn clockwise from the top.
    painter->drawArc(circle, 90 * 16, span);
}

} // namespace ScoreRingRules

ScoreRing::ScoreRing(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ScoreRing::setProgress(qreal value) {
    if (qFuzzyCompare(value, m_progress)) return;
    m_progress = value;
    emit progressChanged();
    update();
}

void ScoreRing::setColor(const QColor& value) {
    if (value == m_color) return;
    m_color = value;
    emit colorChanged();
    update();
}

void ScoreRing::paint(QPainter* painter) {
    ScoreRingRules::paintRing(painter, size(), m_progress, m_color);
}
