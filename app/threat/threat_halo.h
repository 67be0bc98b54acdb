#pragma once
// The soft halo round the Threat Protection shield: a radial glow in the status colour that fades
// out from the disc's edge to the item's edge, drawn here so the software renderer shows it.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ThreatHalo : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY haloChanged)
    // The glow's opacity at the disc's edge, 0 … 1.
    Q_PROPERTY(qreal strength READ strength WRITE setStrength NOTIFY haloChanged)
    // The radius of the disc the halo rings, in item coordinates.
    Q_PROPERTY(qreal discRadius READ discRadius WRITE setDiscRadius NOTIFY haloChanged)

public:
    explicit ThreatHalo(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    qreal strength() const { return m_strength; }
    qreal discRadius() const { return m_discRadius; }
    void setColor(const QColor& value);
    void setStrength(qreal value);
    void setDiscRadius(qreal value);

    void paint(QPainter* painter) override;

signals:
    void haloChanged();

private:
    void changed();

    QColor m_color;
    qreal m_strength = 0;
    qreal m_discRadius = 0;
};
