#include "audit.h"

#include "ui/contrast.h"
#include "ui/theme.h"

#include <QFont>
#include <QHash>
#include <QQuickItem>
#include <QRectF>

namespace tour {

namespace {

// Texts that are cut with an ellipsis on purpose, by the objectName of the text or of an item
// around it: a long address or location name stays on one line there.
const QStringList elisionAllowed = {
    QStringLiteral("scannerEntrySubtitle"), // one line under "Check a link, file or message"
    QStringLiteral("monitoredAddress"),     // an e-mail address of the dark web monitor
    QStringLiteral("selectedLocationName"), // the mobile connect card's location
    QStringLiteral("recentCardName"),       // a recent location's name on its small card
};

bool allowedToElide(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (elisionAllowed.contains(item->objectName())) return true;
    return false;
}

bool insideBadge(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("PillBadge")))
            return true;
    return false;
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
    const int step = std::max(1, int(std::sqrt(double(area.width()) * area.height() / 4000.0)));
    for (int y = area.top(); y <= area.bottom(); y += step) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); x += step) {
            const QRgb pixel = line[x] | 0xFF000000u;
            if (contrast::ratio(QColor::fromRgb(pixel), text) < 1.15) continue;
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

struct Walk {
    QImage image;
    QStringList findings;

    void text(QQuickItem* item, qreal opacity, const QRectF& visible) {
        const QString content = item->property("text").toString();
        if (content.trimmed().isEmpty()) return;
        if (item->property("truncated").toBool() && !allowedToElide(item))
            findings << QStringLiteral("elided: %1").arg(quoted(content));

        if (!item->isEnabled() || visible.width() < 1 || visible.height() < 1) return;
        const QFont font = item->property("font").value<QFont>();
        const bool icon = font.family() == QLatin1String(iconFontFamily);
        if (!icon && !hasWords(content)) return; // a flag or a separator
        const qreal pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
        const bool large = pixelSize >= 24 || (pixelSize >= 18.66 && font.weight() >= QFont::Bold);
        const double needed = large || icon || insideBadge(item) ? contrast::largeText : contrast::bodyText;

        const QColor declared = item->property("color").value<QColor>();
        const qreal ratio = image.devicePixelRatio();
        const QRect area =
            QRectF(visible.topLeft() * ratio, visible.size() * ratio).toAlignedRect() & image.rect();
        if (area.isEmpty()) return;
        QColor background;
        if (!backgroundUnder(image, area, declared, background)) return;
        const QColor drawn = contrast::over(declared, background, opacity);
        const double measured = contrast::ratio(drawn, background);
        if (measured + 1e-6 < needed)
            findings << QStringLiteral("contrast %1:1 below %2:1: %3 (%4 on %5)")
                            .arg(measured, 0, 'f', 2)
                            .arg(needed, 0, 'f', 1)
                            .arg(quoted(content), drawn.name(), background.name());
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

QStringList auditWindow(QQuickWindow* window, const QImage& image) {
    Walk walk{image.convertToFormat(QImage::Format_RGB32), {}};
    walk.image.setDevicePixelRatio(image.devicePixelRatio());
    walk.item(window->contentItem(), 1.0, QRectF(0, 0, window->width(), window->height()));
    return walk.findings;
}

} // namespace tour
