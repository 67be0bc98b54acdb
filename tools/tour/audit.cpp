#include "audit.h"

#include "ui/contrast.h"
#include "ui/theme.h"

#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace tour {

namespace {

// A text its screen cuts on purpose says so with elidedOnPurpose (the hero's location name, a
// monitored address), a row's one-line subtitle with the row's subtitleElided (Threat
// Protection's scanner entry).
bool allowedToElide(const QQuickItem* item) {
    if (item->property("elidedOnPurpose").toBool()) return true;
    const QString text = item->property("text").toString();
    for (const QQuickItem* around = item->parentItem(); around; around = around->parentItem())
        if (around->property("subtitleElided").toBool() && around->property("subtitle").toString() == text)
            return true;
    return false;
}

// The QML type the text belongs to, to find it by: "BlockRow", "DwmFeatureRow", ...
QString placeOf(const QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        const QString name = QString::fromLatin1(item->metaObject()->className());
        const qsizetype cut = name.indexOf(QLatin1String("_QML"));
        if (cut > 0) return name.left(cut);
    }
    return QStringLiteral("?");
}

// Within a PillBadge or a type built on one (SoonBadge).
bool insideBadge(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        for (const QMetaObject* type = item->metaObject(); type; type = type->superClass())
            if (QByteArrayView(type->className()).startsWith("PillBadge_QML")) return true;
    return false;
}

// Pixels repeat: their luminance is worked out once per colour.
double luminanceOf(QRgb pixel) {
    static QHash<QRgb, double> known;
    auto it = known.constFind(pixel);
    if (it == known.cend()) it = known.insert(pixel, contrast::relativeLuminance(QColor::fromRgb(pixel)));
    return it.value();
}

double ratioTo(QRgb pixel, double luminance) {
    const double other = luminanceOf(pixel);
    return (std::max(other, luminance) + 0.05) / (std::min(other, luminance) + 0.05);
}

bool hasWords(const QString& text) {
    for (const QChar c : text)
        if (c.isLetterOrNumber()) return true;
    return false;
}

QString quoted(const QString& text) {
    QString one = text.simplified();
    if (one.size() > 60) one = one.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + one + QLatin1Char('"');
}

// The most common colour in the area that is not (nearly) the text's own: what the text sits on.
bool backgroundUnder(const QImage& image, const QRect& area, const QColor& text, QColor& background) {
    QHash<QRgb, int> counts;
    const double textLuminance = contrast::relativeLuminance(text);
    const int step = std::max(1, int(std::sqrt(double(area.width()) * area.height() / 4000.0)));
    for (int y = area.top(); y <= area.bottom(); y += step) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); x += step) {
            const QRgb pixel = line[x] | 0xFF000000u;
            if (ratioTo(pixel, textLuminance) < 1.15) continue;
            ++counts[pixel];
        }
    }
    int best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            background = QColor::fromRgb(it.key());
        }
    return best > 0;
}

// Whether any pixel of the area has (nearly) the colour the text is drawn in.
bool drawnIn(const QImage& image, const QRect& area, const QColor& drawn) {
    const double drawnLuminance = contrast::relativeLuminance(drawn);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (ratioTo(line[x] | 0xFF000000u, drawnLuminance) < 1.25) return true;
    }
    return false;
}

// Items that put pixels on the screen over their area (a plain Item or a MouseArea does not).
bool paints(const QQuickItem* item) {
    if (item->inherits("QQuickRectangle")) return item->property("color").value<QColor>().alpha() > 0;
    for (const char* kind :
         {"QQuickText", "QQuickTextInput", "QQuickTextEdit", "QQuickImage", "QQuickPaintedItem",
          "QQuickCanvasItem", "QQuickShape", "QQuickShaderEffect", "QQuickShaderEffectSource"})
        if (item->inherits(kind)) return true;
    return false;
}

// The item drawn last at a point of the scene, in paint order: children over their parent, by z
// and then by order among siblings.
const QQuickItem* topmostAt(const QQuickItem* item, const QPointF& point) {
    if (!item->isVisible() || item->opacity() < 0.01) return nullptr;
    const bool inside = item->contains(item->mapFromScene(point));
    if (item->clip() && !inside) return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (const QQuickItem* hit = topmostAt(*it, point)) return hit;
    return inside && paints(item) ? item : nullptr;
}

struct Walk {
    QQuickItem* root = nullptr;
    QImage image;
    Audit audit;

    void text(QQuickItem* item, qreal opacity, const QRectF& visible) {
        const QString content = item->property("text").toString();
        if (content.trimmed().isEmpty()) return;
        if (item->property("truncated").toBool() && !allowedToElide(item))
            audit.faults << QStringLiteral("elided: %1 in %2").arg(quoted(content), placeOf(item));

        if (!item->isEnabled() || visible.width() < 1 || visible.height() < 1) return;
        const QFont font = item->property("font").value<QFont>();
        // Icons are not text, flags and separators carry no words.
        if (font.family() == QLatin1String(iconFontFamily) || !hasWords(content)) return;
        const qreal pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
        const bool large = pixelSize >= 24 || (pixelSize >= 18.66 && font.weight() >= QFont::Bold);
        const double needed = large || insideBadge(item) ? contrast::largeText : contrast::bodyText;

        const QColor declared = item->property("color").value<QColor>();
        const qreal ratio = image.devicePixelRatio();
        const QRect area =
            QRectF(visible.topLeft() * ratio, visible.size() * ratio).toAlignedRect() & image.rect();
        if (area.isEmpty()) return;
        QColor background;
        if (!backgroundUnder(image, area, declared, background)) return;
        const QColor drawn = contrast::over(declared, background, opacity);
        // Covered, by a sheet or its scrim say.
        if (topmostAt(root, visible.center()) != item || !drawnIn(image, area, drawn)) return;
        const double measured = contrast::ratio(drawn, background);
        audit.measured << Measurement{content, placeOf(item), drawn, background, measured, needed};
        if (measured + 1e-6 < needed)
            audit.faults << QStringLiteral("contrast %1:1 below %2:1: %3 in %4 (%5 on %6)")
                                .arg(measured, 0, 'f', 2)
                                .arg(needed, 0, 'f', 1)
                                .arg(quoted(content), placeOf(item), drawn.name(), background.name());
    }

    void item(QQuickItem* node, qreal opacity, QRectF clip) {
        if (!node->isVisible()) return;
        opacity *= node->opacity();
        if (opacity < 0.01) return;
        const QRectF bounds = node->mapRectToScene(node->boundingRect());
        if (node->inherits("QQuickText")) text(node, opacity, bounds & clip);
        if (node->clip()) clip &= bounds;
        for (QQuickItem* child : node->childItems())
            item(child, opacity, clip);
    }
};

} // namespace

Audit auditWindow(QQuickWindow* window, const QImage& image) {
    Walk walk{window->contentItem(), image.convertToFormat(QImage::Format_RGB32), {}};
    walk.image.setDevicePixelRatio(image.devicePixelRatio());
    walk.item(window->contentItem(), 1.0, QRectF(0, 0, window->width(), window->height()));
    return walk.audit;
}

} // namespace tour
