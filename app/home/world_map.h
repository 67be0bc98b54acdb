#pragma once
// The dotted world map behind the connection cards, drawn from a coarse land table of seventeen
// latitude/longitude boxes; no map data or image is shipped.

#include <QPainter>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <span>

namespace WorldMapRules {

struct Range {
    double low;
    double high;
    // Bounds are strict: a value exactly on a bound is outside.
    bool contains(double value) const { return value > low && value < high; }
};

// A rectangle of water inside a land box; an absent range places no limit on that axis.
struct Exception {
    Range lat;
    Range lon;
};

struct LandBox {
    Range lat;
    Range lon;
    std::span<const Exception> water;
};

inline constexpr double gridPitch = 12;
inline constexpr auto highlightCode = "GB";

// The boxes in test order: the first that holds a point decides.
std::span<const LandBox> landBoxes();
bool isLand(double lat, double lon);
// Where the marker stands for a longitude in an area of this size (at latitude 54).
QPointF project(double lon, QSizeF area);
// Whether a land point is drawn highlighted for this highlight code.
bool isHighlighted(const QString& code, double lat, double lon);
// Paints the map into an area of this size.
void paintMap(QPainter* painter, QSizeF area, double intensity, const QString& code);

} // namespace WorldMapRules

class WorldMap : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal intensity READ intensity WRITE setIntensity NOTIFY intensityChanged)
    Q_PROPERTY(QString highlightCode READ highlightCode WRITE setHighlightCode NOTIFY highlightCodeChanged)
    // How many times the map has been painted (for the check that text changes do not repaint it).
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit WorldMap(QQuickItem* parent = nullptr);

    qreal intensity() const { return m_intensity; }
    QString highlightCode() const { return m_highlightCode; }
    int paintCount() const { return m_paintCount; }
    void setIntensity(qreal value);
    void setHighlightCode(const QString& value);

    void paint(QPainter* painter) override;

signals:
    void intensityChanged();
    void highlightCodeChanged();
    void painted();

private:
    qreal m_intensity = 0.1;
    QString m_highlightCode;
    int m_paintCount = 0;
};
