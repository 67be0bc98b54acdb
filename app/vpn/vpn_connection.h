#pragma once

#include "vpn/countries.h"
#include "vpn/vpn_stage.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The tunnel as one home screen sees and drives it: the selected location, the last stage
// reported, connect and disconnect, auto-connect, the recent locations and the connected-time
// counter. Each property notifies on its own, so the once-a-second tick redraws only the
// connected-time labels.
class VpnConnection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its connection.")
    Q_PROPERTY(QString stage READ stageCode NOTIFY stageChanged)
    Q_PROPERTY(bool starting READ starting NOTIFY startingChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(QVariantMap selected READ selectedMap NOTIFY selectedChanged)
    Q_PROPERTY(QVariantList recents READ recentsList NOTIFY recentsChanged)
    Q_PROPERTY(qint64 elapsedMs READ elapsedMs NOTIFY elapsedChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)
    // While the kill switch holds traffic back: the status pill's and the connect card's state
    // text, shown amber ("Blocked — reconnecting…", "Blocked — not connected"); else empty.
    Q_PROPERTY(QString blockedText READ blockedText NOTIFY blockedTextChanged)

public:
    static constexpr int switchPauseMs = 600;
    // Without a report on the stream by then, the service's answer to the stage query stands.
    static constexpr int firstStageWaitMs = 2000;

    explicit VpnConnection(QObject* parent = nullptr);

    // Starts the tunnel service, follows its stages and asks the current one; auto-connect is
    // considered once the first true stage is known. Runs once.
    void open();
    void loadRecents();

    Q_INVOKABLE void toggle();
    // A recent card or the locations page: select, remember, and reconnect when connected.
    Q_INVOKABLE void switchLocation(const QString& code);
    // A row of the desktop server list: select only.
    Q_INVOKABLE void selectServer(const QString& code);

    VpnStage stage() const { return m_stage; }
    QString stageCode() const { return VpnStages::code(m_stage); }
    bool starting() const { return m_starting; }
    bool isBusy() const { return m_starting || VpnStages::isBusy(m_stage); }
    bool isConnected() const { return m_stage == VpnStage::connected; }
    const Country& selected() const { return m_selected; }
    QVariantMap selectedMap() const { return m_selected.toVariantMap(); }
    const QList<Country>& recents() const { return m_recents; }
    QVariantList recentsList() const;
    qint64 elapsedMs() const { return m_elapsedMs; }
    QString elapsedText() const;
    bool autoConnectTried() const { return m_autoConnectTried; }
    QString blockedText() const;

signals:
    void stageChanged();
    void startingChanged();
    void isBusyChanged();
    void isConnectedChanged();
    void selectedChanged();
    void recentsChanged();
    void elapsedChanged();
    void blockedTextChanged();

private:
    // Emits the notifications of whatever the change moved.
    class Change;

    void handleStage(VpnStage stage);
    // A tunnel the service has (started here or by another client) shows its own location.
    void takeTunnelLocation(const QString& code);
    void setStarting(bool value);
    void setElapsed(qint64 ms);
    void maybeAutoConnect();
    QCoro::Task<> openingStage(bool serviceWasRunning);
    QCoro::Task<> startConnect();
    QCoro::Task<> disconnectTask();
    QCoro::Task<> reconnectTask();
    QCoro::Task<> rememberLocation(QString code);
    QCoro::Task<> loadRecentsTask();
    void setRecents(const QStringList& codes);

    bool m_opened = false;
    VpnStage m_stage = VpnStage::disconnected;
    bool m_starting = false;
    bool m_stageEventSeen = false;
    QTimer m_ticker;
    QTimer m_firstStageWait;
    std::optional<QDateTime> m_connectedAt;
    qint64 m_elapsedMs = 0;
    QList<Country> m_recents;
    Country m_selected;
    bool m_autoConnectTried = false;
    // The tunnel fell away (reconnect, no connection) since it was last connected.
    bool m_dropped = false;
    // A switch of location has stopped the tunnel and the next one reports no stage yet.
    bool m_switching = false;
};
