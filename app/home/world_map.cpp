/*
 * Paints a world map as a grid of dots, deciding for each grid point whether it is land.
 * paintMap() turns the centre of each cell into a latitude and longitude, asks isLand() and then
 * isHighlighted(), and draws a dot in one of two styles. For the highlighted code it adds a
 * glowing marker on top. The WorldMap item holds the intensity and the code, repaints when either
 * changes and counts its paints.
 */
#include "home/world_map.h"

#include "ui/orb_glow.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace WorldMapRules {
namespace {

// Stands for a missing limit: with strict bounds, a range from -any to 30 holds every finite value
// below 30.
constexpr double any = std::numeric_limits<double>::infinity();
constexpr Range anywhere{-any, any};

constexpr std::array<Exception, 2> northAmericaWater{{
    {{-any, 30}, {-any, -110}},
    {{60, any}, {-100, -80}},
}};
constexpr std::array<Exception, 1> southAmericaWater{{{{0, 5}, {-50, any}}}};
constexpr std::array<Exception, 1> africaWater{{{{-any, -10}, {-any, 10}}}};
constexpr std::array<Exception, 1> southAsiaWater{{{{5, 18}, {82, 92}}}};

// Each row is latitude, longitude, then the water cut out of that box; an empty last entry means
// the whole box is land.
constexpr std::array<LandBox, 17> boxes{{
    {{24, 70}, {-125, -55}, northAmericaWater},
    {{60, 72}, {-170, -140}, {}},
    {{8, 25}, {-110, -77}, {}},
    {{-55, 12}, {-82, -34}, southAmericaWater},
    {{60, 84}, {-55, -10}, {}},
    {{36, 71}, {-10, 40}, {}},
    {{50, 60}, {-11, 2}, {}},
    {{36, 44}, {-10, 4}, {}},
    {{55, 71}, {5, 31}, {}},
    {{-35, 37}, {-18, 52}, africaWater},
    {{12, 42}, {30, 65}, {}},
    {{40, 78}, {35, 180}, {}},
    {{-10, 50}, {60, 145}, southAsiaWater},
    {{-11, 6}, {95, 142}, {}},
    {{30, 46}, {130, 146}, {}},
    {{-45, -10}, {110, 155}, {}},
    {{-48, -34}, {165, 180}, {}},
}};

constexpr double markerLon = -2;
// Must agree with the marker's latitude: 90 - 0.2 * 180 = 54.
constexpr double markerHeightFraction = 0.2;

// Dot paints and sizes.
constexpr QRgb dotColour = 0xFF7AA0FF;
constexpr QRgb highlightColour = 0xFF4B7BFF;
constexpr QRgb markerGlowColour = 0xFF2563EB;
constexpr double dotOpacity = 0.55;
// These factors are multiplied by the intensity, so they may exceed 1. At an intensity of 0.1 this
// one gives an opacity of 0.16, and at 1 it is capped at full opacity.
constexpr double highlightOpacity = 1.6;
constexpr double markerGlowOpacity = 3.5;
constexpr double markerDotOpacity = 6;
constexpr double dotRadius = 1.0;
constexpr double highlightRadius = 1.5;
constexpr double markerGlowRadius = 5;
constexpr double markerGlowSigma = 6;
constexpr double markerDotRadius = 2.6;

QColor withOpacity(QRgb argb, double opacity) {
    QColor colour = QColor::fromRgba(argb);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

} // namespace

std::span<const LandBox> landBoxes() {
    return boxes;
}

bool isLand(double lat, double lon) {
    for (const LandBox& box : boxes) {
        if (!box.lat.contains(lat) || !box.lon.contains(lon)) continue;
        // The first box that holds the point settles the answer, so a point in its water is sea
        // even if a later box would cover it.
        return std::none_of(box.water.begin(), box.water.end(), [&](const Exception& water) {
            return water.lat.contains(lat) && water.lon.contains(lon);
        });
    }
    return false;
}

QPointF project(double lon, QSizeF area) {
    return {(lon + 180) / 360 * area.width(), markerHeightFraction * area.height()};
}

bool isHighlighted(const QString& code, double lat, double lon) {
    // These bounds are inclusive, unlike those of Range. The test knows nothing of water, so
    // paintMap() calls it only for points that passed isLand().
    return code == QLatin1String(highlightCode) && lat >= 49 && lat <= 59 && lon >= -8 && lon <= 2;
}

void paintMap(QPainter* painter, QSizeF area, double intensity, const QString& code) {
    const double w = area.width();
    const double h = area.height();
    if (w <= 0 || h <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QBrush dot(withOpacity(dotColour, dotOpacity * intensity));
    const QBrush highlight(withOpacity(highlightColour, highlightOpacity * intensity));
    // Rounding up covers a partial last cell. A width of 100 gives 9 columns, the last centred at
    // 102; that is a longitude beyond 180, which no land box holds, so no dot is drawn there.
    const int columns = int(std::ceil(w / gridPitch));
    const int rows = int(std::ceil(h / gridPitch));
    for (int i = 0; i < rows; ++i) {
        const double y = gridPitch * i + gridPitch / 2;
        // Row 0 is the north: with a height of 180 its centre is at y = 6, which is latitude 84.
        // The map is stretched to the area, so the degrees between dots depend on its size.
        const double lat = 90 - (y / h) * 180;
        for (int j = 0; j < columns; ++j) {
            const double x = gridPitch * j + gridPitch / 2;
            const double lon = (x / w) * 360 - 180;
            if (!isLand(lat, lon)) continue;
            const bool lit = isHighlighted(code, lat, lon);
            const double radius = lit ? highlightRadius : dotRadius;
            painter->setBrush(lit ? highlight : dot);
            painter->drawEllipse(QPointF(x, y), radius, radius);
        }
    }
    if (code != QLatin1String(highlightCode)) return;
    const QPointF marker = project(markerLon, area);
    // The glow: a disc blurred with a normal blur, drawn as a radial gradient of its profile.
    const double reach = markerGlowRadius + 3 * markerGlowSigma;
    QRadialGradient glow(marker, reach);
    const QColor glowColour = withOpacity(markerGlowColour, markerGlowOpacity * intensity);
    constexpr int stops = 12;
    for (int k = 0; k <= stops; ++k) {
        const double t = double(k) / stops;
        QColor c = glowColour;
        // Only the alpha varies from stop to stop. The thirteen stops, k from 0 to 12, sample the
        // profile from the centre to the full reach.
        c.setAlphaF(
            float(glowColour.alphaF() * blurredDiscAlpha(markerGlowRadius, markerGlowSigma, t * reach)));
        glow.setColorAt(t, c);
    }
    painter->setBrush(glow);
    painter->drawEllipse(marker, reach, reach);
    // Drawn after the glow so that the marker's dot stays on top of it.
    painter->setBrush(withOpacity(highlightColour, markerDotOpacity * intensity));
    painter->drawEllipse(marker, markerDotRadius, markerDotRadius);
}

} // namespace WorldMapRules

WorldMap::WorldMap(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setClip(true);
    setAntialiasing(true);
}

void WorldMap::setIntensity(qreal value) {
    // Skips changes too small to matter, which avoids walking the whole grid again for the same
    // picture.
    if (qFuzzyCompare(value, m_intensity)) return;
    m_intensity = value;
    emit intensityChanged();
    update();
}

void WorldMap::setHighlightCode(const QString& value) {
    if (value == m_highlightCode) return;
    m_highlightCode = value;
    emit highlightCodeChanged();
    update();
}

void WorldMap::paint(QPainter* painter) {
    WorldMapRules::paintMap(painter, size(), m_intensity, m_highlightCode);
    // Counted before the signal, so a handler that reads paintCount gets the new number.
    ++m_paintCount;
    emit painted();
}
