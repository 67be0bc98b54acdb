#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A rounded square filled with a gradient running from its top left to its bottom right, the
// colours spread evenly (a product's icon tile). Painted, so the software renderer draws it.
class GradientTile : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY tileChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY tileChanged)

public:
    explicit GradientTile(QQuickItem* parent = nullptr);

    QVariantList colors() const;
    void setColors(const QVariantList& colors);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void tileChanged();

private:
    QList<QColor> m_colors;
    qreal m_radius = 12;
};
