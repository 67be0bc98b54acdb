/*
 * Paints a rounded rectangle with a diagonal gradient over the item's area. The setters store a
 * new value, announce it and request a repaint, which runs paint later.
 */
#include "settings/gradient_tile.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GradientTile::GradientTile(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

QVariantList GradientTile::colors() const {
    QVariantList list;
    for (const QColor& color : m_colors)
        list.append(color);
    return list;
}

void GradientTile::setColors(const QVariantList& colors) {
    QList<QColor> parsed;
    for (const QVariant& value : colors)
        parsed.append(value.value<QColor>());
    // Unchanged colours neither signal nor repaint, which keeps bindings from triggering needless
    // work.
    if (parsed == m_colors) return;
    m_colors = parsed;
    emit tileChanged();
    update();
}

void GradientTile::setRadius(qreal radius) {
    if (radius == m_radius) return;
    m_radius = radius;
    emit tileChanged();
    update();
}

void GradientTile::paint(QPainter* painter) {
    if (m_colors.isEmpty()) return;
    const QRectF area = boundingRect();
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    // Stops run evenly from 0 to 1: three colours sit at 0, 0.5 and 1. A single colour is placed
    // at 0, avoiding a division by zero.
    const qsizetype last = m_colors.size() - 1;
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(last == 0 ? 0 : qreal(i) / qreal(last), m_colors.at(i));
    QPainterPath shape;
    shape.addRoundedRect(area, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, gradient);
}
