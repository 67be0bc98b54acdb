/*
 * Keeps the painting in a free function that needs only a painter and a size, and wraps it in a
 * QML item that holds the progress and colour.
 */
#pragma once
// The protection score's ring: a faint track and an arc from 12 o'clock, clockwise.

#include <QColor>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace ScoreRingRules {
inline constexpr double strokeWidth = 7;
// White at about 12% opacity: the alpha byte 0x1F is 31 of 255.
inline constexpr QRgb trackColour = 0x1FFFFFFF;
void paintRing(QPainter* painter, QSizeF area, double progress, const QColor& colour);
} // namespace ScoreRingRules

class ScoreRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ScoreRing(QQuickItem* parent = nullptr);

    qreal progress() const { return m_progress; }
    QColor color() const { return m_color; }
    // Stores the value as given; a progress above 1 is limited only in painting.
    void setProgress(qreal value);
    void setColor(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();

private:
    qreal m_progress = 0;
    QColor m_color;
};
