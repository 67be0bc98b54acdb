#pragma once
// orbGlow(opacity, blur, spread): two centred primary-blue shadows around a round shape,
// painted with radial gradients so the software renderer draws them too.

#include <QColor>
#include <QQuickPaintedItem>
#include <vector>

struct GlowShadow {
    qreal opacity;
    qreal blur;
    qreal spread;
};

// The two shadows of orbGlow, in paint order.
std::vector<GlowShadow> orbGlow(qreal opacity, qreal blur, qreal spread);

// How far a shadow reaches beyond its shape (its blur fades out within three sigmas).
qreal glowReach(const GlowShadow& shadow);

// Alpha (0..1) of a blurred disc of the given radius at distance d from its centre.
qreal blurredDiscAlpha(qreal discRadius, qreal sigma, qreal d);

// Draws the glow of a circle centred in the item. The circle's diameter is the item's shorter side
// minus 2 × reach, so place it with `anchors.fill: orb; anchors.margins: -reach` (registered in
// ui_qml.h).
class OrbGlow : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(qreal glowOpacity READ glowOpacity WRITE setGlowOpacity NOTIFY glowChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY glowChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY glowChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glowChanged)
    Q_PROPERTY(qreal reach READ reach NOTIFY glowChanged)

public:
    explicit OrbGlow(QQuickItem* parent = nullptr);

    qreal glowOpacity() const { return m_opacity; }
    qreal blur() const { return m_blur; }
    qreal spread() const { return m_spread; }
    QColor color() const { return m_color; }
    qreal reach() const;
    void setGlowOpacity(qreal value);
    void setBlur(qreal value);
    void setSpread(qreal value);
    void setColor(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void glowChanged();

private:
    void changed();

    qreal m_opacity = 0.35;
    qreal m_blur = 30;
    qreal m_spread = -6;
    QColor m_color;
};
