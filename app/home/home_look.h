#pragma once
// What the home screen's two layouts show for the state of its pieces: the status pill, the hero,
// the connect buttons, the connect card, the recents, the Threat Protection badge, the tab dots and
// the protection score. Texts and tones are chosen here; the QML only places them. Each group
// notifies on its own, so the once-a-second tick touches only the connected-time texts.

#include "account/dwm_summary_state.h"
#include "threat/threat_protection_setting.h"
#include "vpn/vpn_connection.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The connection as the rules read it.
struct ConnectionView {
    bool connected;
    bool busy;
    QString name;
    QString elapsed;
};

class HomeLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its look.")
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY statusChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY statusChanged)
    Q_PROPERTY(QString pillText READ pillText NOTIFY statusChanged)
    Q_PROPERTY(QColor statusTone READ statusTone NOTIFY statusChanged)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY statusChanged)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY textsChanged)
    // "busy", "disconnect" or "connect": the busy test comes first here.
    Q_PROPERTY(QString buttonState READ buttonState NOTIFY statusChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY statusChanged)
    Q_PROPERTY(QString cardButtonLabel READ cardButtonLabel NOTIFY statusChanged)
    Q_PROPERTY(QString cardStateText READ cardStateText NOTIFY textsChanged)
    Q_PROPERTY(QColor cardTone READ cardTone NOTIFY statusChanged)
    Q_PROPERTY(QString recentsTitle READ recentsTitle NOTIFY recentsChanged)
    Q_PROPERTY(QVariantList recentCards READ recentCards NOTIFY recentsChanged)
    // The setting as shown: not yet known counts as on.
    Q_PROPERTY(bool threatOn READ threatOn NOTIFY threatChanged)
    Q_PROPERTY(QString threatBadgeText READ threatBadgeText NOTIFY threatChanged)
    Q_PROPERTY(bool threatDot READ threatOn NOTIFY threatChanged)
    Q_PROPERTY(bool darkWebDot READ darkWebDot NOTIFY darkWebChanged)
    Q_PROPERTY(QVariantMap score READ score NOTIFY scoreChanged)
    // The desktop server list: each location with its subtitle and whether it is selected.
    Q_PROPERTY(QVariantList serverRows READ serverRows NOTIFY serversChanged)
    Q_PROPERTY(QVariantList comingSoonRows READ comingSoonRows CONSTANT)

public:
    HomeLook(VpnConnection& connection, ThreatProtectionSetting& threat, DwmSummaryState& darkWeb,
             QObject* parent = nullptr);

    // The rules, by state; the pill and the hero test "connected" first, the buttons "busy" first.
    static QString pillText(const ConnectionView& c);
    static QColor statusTone(const ConnectionView& c);
    // The pill with the kill switch's blocked text (VpnConnection::blockedText), which comes first
    // in amber; the status icon reads the same.
    static QString pillText(const ConnectionView& c, const QString& blocked);
    static QColor statusTone(const ConnectionView& c, const QString& blocked);
    static QString heroTitle(const ConnectionView& c);
    static QString heroSubtitle(const ConnectionView& c);
    static QString buttonState(const ConnectionView& c);
    static QString primaryLabel(const ConnectionView& c);
    static QString cardButtonLabel(const ConnectionView& c);
    static QString cardStateText(const ConnectionView& c);
    static QColor cardTone(const ConnectionView& c);
    static QString recentsTitle(const QList<Country>& recents);
    static QVariantList recentCards(const QList<Country>& recents, const QString& selectedCode);
    static QString threatBadgeText(std::optional<bool> enabled);

    ConnectionView view() const;
    QString selectedCode() const { return m_connection.selected().code; }
    QString selectedName() const { return m_connection.selected().name; }
    // While the kill switch holds traffic back, the pill and the card say so in amber.
    QString pillText() const { return pillText(view(), m_connection.blockedText()); }
    QColor statusTone() const { return statusTone(view(), m_connection.blockedText()); }
    QString heroTitle() const { return heroTitle(view()); }
    QString heroSubtitle() const { return heroSubtitle(view()); }
    QString buttonState() const { return buttonState(view()); }
    QString primaryLabel() const { return primaryLabel(view()); }
    QString cardButtonLabel() const { return cardButtonLabel(view()); }
    QString cardStateText() const { return blocked() ? m_connection.blockedText() : cardStateText(view()); }
    QColor cardTone() const { return blocked() ? blockedTone() : cardTone(view()); }
    QString recentsTitle() const;
    QVariantList recentCards() const;
    bool threatOn() const;
    QString threatBadgeText() const;
    bool darkWebDot() const;
    QVariantMap score() const;
    QVariantList serverRows() const;
    static QVariantList comingSoonRows();

signals:
    void statusChanged();
    void textsChanged();
    void recentsChanged();
    void threatChanged();
    void darkWebChanged();
    void scoreChanged();
    void serversChanged();

private:
    bool blocked() const { return !m_connection.blockedText().isEmpty(); }
    static QColor blockedTone();

    VpnConnection& m_connection;
    ThreatProtectionSetting& m_threat;
    DwmSummaryState& m_darkWeb;
};
