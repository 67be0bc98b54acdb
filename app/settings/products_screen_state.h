#pragma once

#include "navigation/route.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class ThreatBlocking;
class KillSwitchToggle;

// The icon tiles of the products, top-left to bottom-right colours.
namespace ProductTile {
using Colors = std::array<QRgb, 3>;
inline constexpr Colors threat{0xFF4B7BFF, 0xFF2563EB, 0xFF1D4ED8};
inline constexpr Colors darkWeb{0xFFB14CFF, 0xFF6E2BD9, 0xFF2E1071};
inline constexpr Colors dedicatedIp{0xFF26D07C, 0xFF128A4D, 0xFF0B5232};
inline constexpr Colors autoConnect{0xFFFFB75E, 0xFFEB6B1F, 0xFF8A3308};
inline constexpr Colors killSwitch{0xFFFF5A5F, 0xFFC92B30, 0xFF6E1216};
} // namespace ProductTile

// State of the products section of the home: what the Threat Protection row says follows the
// home's switch and tunnel as they change; the rows open their products as pages, and when such a
// page closes the home's switch is read again, so a change made there shows here.
class ProductsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The route table makes the products section's state.")
    Q_PROPERTY(QString threatBadge READ threatBadge NOTIFY threatChanged)
    Q_PROPERTY(QColor threatBadgeColor READ threatBadgeColor NOTIFY threatChanged)
    Q_PROPERTY(QString threatSubtitle READ threatSubtitle NOTIFY threatChanged)
    Q_PROPERTY(QVariantList threatTile READ threatTile CONSTANT)
    Q_PROPERTY(QVariantList darkWebTile READ darkWebTile CONSTANT)
    Q_PROPERTY(QVariantList dedicatedIpTile READ dedicatedIpTile CONSTANT)
    Q_PROPERTY(QVariantList autoConnectTile READ autoConnectTile CONSTANT)
    Q_PROPERTY(QVariantList killSwitchTile READ killSwitchTile CONSTANT)
    // Where the kill switch exists (Linux) its row sits in the suite with an On/Off badge (no
    // badge elsewhere).
    Q_PROPERTY(bool killSwitchInSuite READ killSwitchInSuite CONSTANT)
    Q_PROPERTY(QString killSwitchBadge READ killSwitchBadge NOTIFY killSwitchChanged)
    Q_PROPERTY(QColor killSwitchBadgeColor READ killSwitchBadgeColor NOTIFY killSwitchChanged)
    // On over a tunnel that does not carry all traffic: the badge in amber and a note under the row.
    Q_PROPERTY(QString killSwitchNote READ killSwitchNote NOTIFY killSwitchChanged)

public:
    // The Threat Protection row's badge, its colour and the line under the name.
    struct ThreatLook {
        QString badge;
        QRgb color;
        QString subtitle;
        bool operator==(const ThreatLook&) const = default;
    };
    // setting: on, off or not yet known; active: the tunnel is up and the setting is not off.
    static ThreatLook threatLook(std::optional<bool> setting, bool active);

    // Follows the home's Threat Protection switch and its "blocking active" flag; without them
    // the switch counts as not yet known and blocking as inactive.
    explicit ProductsScreenState(ThreatBlocking* blocking = nullptr, QObject* parent = nullptr);
    // The route's arguments: "threatBlocking", the home's ThreatBlocking.
    static QObject* fromArgs(const QVariantMap& args);

    // Light feedback, then the page; the home's switch is read again once it has closed.
    Q_INVOKABLE void openThreat();
    Q_INVOKABLE void openDarkWeb();
    // Selection feedback and the "coming soon" snack bar; nothing opens.
    Q_INVOKABLE void comingSoonTap();
    // In the suite: light feedback, then the settings page, where the switch is; else as an
    // upcoming product.
    Q_INVOKABLE void killSwitchTap();

    static bool killSwitchInSuite();
    // The badges of a product that is on or off.
    static QString onBadge();
    static QString offBadge();
    QString killSwitchBadge() const;
    QColor killSwitchBadgeColor() const;
    QString killSwitchNote() const;

    ThreatLook threat() const;
    QString threatBadge() const { return threat().badge; }
    QColor threatBadgeColor() const { return QColor::fromRgba(threat().color); }
    QString threatSubtitle() const { return threat().subtitle; }
    static QVariantList threatTile() { return tile(ProductTile::threat); }
    static QVariantList darkWebTile() { return tile(ProductTile::darkWeb); }
    static QVariantList dedicatedIpTile() { return tile(ProductTile::dedicatedIp); }
    static QVariantList autoConnectTile() { return tile(ProductTile::autoConnect); }
    static QVariantList killSwitchTile() { return tile(ProductTile::killSwitch); }
    static QString comingSoonText();

signals:
    void threatChanged();
    void killSwitchChanged();

private:
    static QVariantList tile(const ProductTile::Colors& colors);
    QCoro::Task<> openPage(Route::Name route);

    QPointer<ThreatBlocking> m_blocking;
    KillSwitchToggle* m_killSwitch;
};
