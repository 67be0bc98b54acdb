/*
 * Adds up the weights of the protection layers that are on and derives the band, colour, texts and
 * font size from that sum or from the layers still off. The flags are fixed at construction and
 * each result is worked out anew when asked for, so a changed setting needs a new object.
 * toVariantMap() gathers the results for QML.
 */
#include "home/protection_score.h"

#include "ui/icons.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVariantList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double sideWeight = 25;
// With both side layers the sum is 25 + 25 + 49.99 = 99.99, which must stay equal to maximum and
// to the figure written out in tagline() and numberText().
constexpr double vpnWeight = 49.99;
// The top band starts here, and the number is written with its decimals.
constexpr double topThreshold = 99;
// Both side layers together reach 50 exactly and count as strong, while the VPN alone stays just
// below at 49.99.
constexpr double strongThreshold = 50;
// Gains of this weight or more are written with two decimals.
constexpr double decimalGainFrom = 49;
constexpr int largeNumberSize = 22;
constexpr int topNumberSize = 17;

// Gives the texts their translation context, as the classes here are not QObjects.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ProtectionScore)
};

} // namespace

QString ProtectionLayer::glyph() const {
    if (id == QLatin1String("vpn")) return Icons::key();
    if (id == QLatin1String("threat")) return Icons::shield();
    return Icons::travelExplore();
}

QString ProtectionLayer::gainText() const {
    return Texts::tr("+%1%").arg(QLocale().toString(weight, 'f', weight >= decimalGainFrom ? 2 : 0));
}

// The order here is the order of the rows from offLayers(); the ids are matched again in glyph(),
// tagline() and HomeScreenState::activateLayer().
ProtectionScore::ProtectionScore(bool darkWebOn, bool threatOn, bool vpnOn)
    : m_layers{
          {QStringLiteral("dwm"), sideWeight, darkWebOn, Texts::tr("Turn on Dark Web Monitor")},
          {QStringLiteral("threat"), sideWeight, threatOn, Texts::tr("Turn on Threat Protection")},
          {QStringLiteral("vpn"), vpnWeight, vpnOn, Texts::tr("Connect VPN")},
      } {}

double ProtectionScore::value() const {
    double sum = 0.0;
    for (const ProtectionLayer& layer : m_layers)
        if (layer.isOn) sum += layer.weight;
    return sum;
}

QString ProtectionScore::band() const {
    const double v = value();
    if (v <= 0) return Texts::tr("Exposed");
    if (v < strongThreshold) return Texts::tr("Basic");
    if (v < topThreshold) return Texts::tr("Strong");
    return Texts::tr("Maximum protection");
}

// Uses the same limits as band(); change both together, or text and colour disagree.
QColor ProtectionScore::bandColor() const {
    const double v = value();
    if (v <= 0) return QColor::fromRgba(0xFFFF5A5F);
    if (v < strongThreshold) return QColor::fromRgba(0xFFFFB155);
    if (v < topThreshold) return QColor::fromRgba(0xFF3B82F6);
    return QColor::fromRgba(0xFF21C982);
}

QList<ProtectionLayer> ProtectionScore::offLayers() const {
    QList<ProtectionLayer> off;
    std::copy_if(m_layers.begin(), m_layers.end(), std::back_inserter(off),
                 [](const ProtectionLayer& layer) { return !layer.isOn; });
    return off;
}

QString ProtectionScore::tagline() const {
    const QList<ProtectionLayer> off = offLayers();
    if (off.isEmpty()) return Texts::tr("You're fully protected.");
    // Comes before the VPN test, because with all three off the VPN is among them too.
    if (off.size() == m_layers.size()) return Texts::tr("Turn on protection to secure your device.");
    if (std::any_of(off.begin(), off.end(),
                    [](const ProtectionLayer& l) { return l.id == QLatin1String("vpn"); }))
        return Texts::tr("You're partly protected — connect the VPN to reach 99.99%.");
    return Texts::tr("Almost there — turn on the rest for full protection.");
}

QString ProtectionScore::numberText() const {
    const double v = value();
    // Rounding would turn 99.99 into 100; below the top, 74.99 becomes 75.
    if (v >= topThreshold) return QLocale().toString(99.99, 'f', 2);
    return QLocale().toString(std::round(v), 'f', 0);
}

int ProtectionScore::numberPixelSize() const {
    return value() >= topThreshold ? topNumberSize : largeNumberSize;
}

QVariantMap ProtectionScore::toVariantMap() const {
    QVariantList off;
    for (const ProtectionLayer& layer : offLayers())
        off.append(QVariantMap{{QStringLiteral("id"), layer.id},
                               {QStringLiteral("action"), layer.action},
                               {QStringLiteral("gain"), layer.gainText()},
                               {QStringLiteral("glyph"), layer.glyph()}});
    // The clamp holds the fraction in range should the weights ever sum to more than maximum.
    return {{QStringLiteral("value"), value()},
            {QStringLiteral("fraction"), std::clamp(fraction(), 0.0, 1.0)},
            {QStringLiteral("band"), band()},
            {QStringLiteral("bandColor"), bandColor()},
            {QStringLiteral("tagline"), tagline()},
            {QStringLiteral("numberText"), numberText()},
            {QStringLiteral("numberPixelSize"), numberPixelSize()},
            {QStringLiteral("offLayers"), off}};
}
