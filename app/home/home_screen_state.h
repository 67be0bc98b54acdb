#pragma once

#include "home/home_navigator.h"
#include "settings/update_service.h"
#include "vpn/countries.h"
#include "vpn/vpn_stage.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>

// The non-visual half of the home screen: the selected location, the tunnel stage as this
// screen sees it, connect and disconnect, auto-connect, recents, the connected-time counter,
// the Threat Protection switch, the dark web summary, the update notice and the navigation
// position. The layouts bind to its properties and call its invokables.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString stage READ stageCode NOTIFY changed)
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(qint64 elapsedMs READ elapsedMs NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString dest READ dest NOTIFY changed)
    Q_PROPERTY(int tab READ tab NOTIFY changed)
    Q_PROPERTY(int dwmHits READ dwmHits NOTIFY changed)
    Q_PROPERTY(bool dwmOn READ dwmOn NOTIFY changed)
    Q_PROPERTY(QVariantList recents READ recentsList NOTIFY changed)
    Q_PROPERTY(QVariant threatEnabled READ threatEnabledValue NOTIFY changed)
    Q_PROPERTY(QVariantMap selected READ selectedMap NOTIFY changed)
    Q_PROPERTY(QVariantMap updateStatus READ updateStatusMap NOTIFY changed)
    Q_PROPERTY(bool updateDismissed READ updateDismissed WRITE setUpdateDismissed NOTIFY changed)
    Q_PROPERTY(qreal pulse READ pulse NOTIFY animationChanged)
    Q_PROPERTY(qreal connectProgress READ connectProgress NOTIFY animationChanged)
    Q_PROPERTY(qreal press READ press NOTIFY animationChanged)

public:
    static constexpr int pulseMs = 2200;
    static constexpr int connectMs = 600;
    static constexpr int pressMs = 120;
    static constexpr int switchPauseMs = 600;
    static constexpr int firstStageWaitMs = 2000;

    explicit HomeScreenState(QObject* parent = nullptr);
    ~HomeScreenState() override;

    void classBegin() override {}
    void componentComplete() override { open(); }
    // The opening sequence; runs once (QML runs it when the screen is created).
    Q_INVOKABLE void open();
    void setNavigator(std::shared_ptr<HomeNavigator> navigator) { m_navigator = std::move(navigator); }

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void switchLocation(const QString& code);
    Q_INVOKABLE void selectServer(const QString& code);
    Q_INVOKABLE void openLocations();
    Q_INVOKABLE void setThreatEnabled(bool value);
    Q_INVOKABLE void activateLayer(const QString& id);
    Q_INVOKABLE void selectDest(const QString& dest);
    Q_INVOKABLE void switchTab(int index);
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void loadDwm();
    Q_INVOKABLE void loadThreatEnabled();
    Q_INVOKABLE void pressStart();
    Q_INVOKABLE void pressEnd();
    Q_INVOKABLE static QString fmtElapsed(qint64 ms);

    struct ConnectError {
        QString message;
        // The client error log row (area "connect"): message and detail; none for an expired sign-in.
        std::optional<std::pair<QString, QString>> log;
    };
    static ConnectError friendlyConnectError(const std::exception& failure);

    VpnStage stage() const { return m_stage; }
    QString stageCode() const { return VpnStages::code(m_stage); }
    bool starting() const { return m_starting; }
    bool isBusy() const { return m_starting || VpnStages::isBusy(m_stage); }
    bool isConnected() const { return m_stage == VpnStage::connected; }
    qint64 elapsedMs() const { return m_elapsedMs; }
    QString elapsedText() const { return fmtElapsed(m_elapsedMs); }
    QString dest() const { return m_dest; }
    int tab() const { return m_tab; }
    int dwmHits() const { return m_dwmHits; }
    bool dwmOn() const { return m_dwmOn; }
    const QList<Country>& recents() const { return m_recents; }
    QVariantList recentsList() const;
    std::optional<bool> threatEnabled() const { return m_threatEnabled; }
    QVariant threatEnabledValue() const;
    const Country& selected() const { return m_selected; }
    QVariantMap selectedMap() const { return m_selected.toVariantMap(); }
    const UpdateStatus& updateStatus() const { return m_updateStatus; }
    QVariantMap updateStatusMap() const { return m_updateStatus.toVariantMap(); }
    bool updateDismissed() const { return m_updateDismissed; }
    void setUpdateDismissed(bool value);
    bool autoConnectTried() const { return m_autoConnectTried; }
    qreal pulse() const;
    qreal connectProgress() const;
    qreal press() const;

signals:
    void changed();
    void animationChanged();
    // A failure to show as an error snack bar.
    void errorShown(const QString& text);

private:
    void handleStage(VpnStage stage);
    void maybeAutoConnect();
    QCoro::Task<> openingStage();
    QCoro::Task<> startConnect();
    QCoro::Task<> disconnectTask();
    QCoro::Task<> switchTask(Country country, bool wasConnected);
    QCoro::Task<> openLocationsTask();
    QCoro::Task<> rememberLocation(QString code);
    QCoro::Task<> loadRecents();
    QCoro::Task<> loadThreatTask();
    QCoro::Task<> setThreatTask(bool value, std::optional<bool> previous);
    QCoro::Task<> loadDwmTask();
    QCoro::Task<> checkForUpdate();
    void setRecents(const QStringList& codes);
    void showConnectError(const QString& text);
    void animateConnect(qreal target);

    bool m_opened = false;
    VpnStage m_stage = VpnStage::disconnected;
    bool m_starting = false;
    bool m_stageEventSeen = false;
    QVariantAnimation m_pulseCtrl;
    QVariantAnimation m_connectCtrl;
    QVariantAnimation m_pressCtrl;
    QTimer m_ticker;
    QTimer m_firstStageWait;
    std::optional<QDateTime> m_connectedAt;
    qint64 m_elapsedMs = 0;
    QString m_dest = QStringLiteral("vpn");
    int m_tab = 0;
    int m_dwmHits = 0;
    bool m_dwmOn = false;
    QList<Country> m_recents;
    std::optional<bool> m_threatEnabled;
    Country m_selected;
    UpdateStatus m_updateStatus;
    bool m_updateDismissed = false;
    bool m_autoConnectTried = false;
    std::shared_ptr<HomeNavigator> m_navigator;
};
