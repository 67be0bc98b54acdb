#pragma once
// What the user can do about the threats of a device scan: every copy by its full path, collapsed
// after three, each with "Show in folder", "Quarantine" and "Delete" (the last two asked first,
// naming the file), and "Quarantine all" for the whole card. Owned by the device scan screen's
// state, which hands it each new result.
#include "scan/device_scan_types.h"
#include "ui/dialogs.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// A threat as its result line reads: its name, " — ", its reason in the app's language.
QString threatLine(const DeviceThreat& threat);

class ThreatActionsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the device scan screen.")
    // [{line, more, paths: [{index, text, done, status}]}]: more is "and N more" while collapsed.
    Q_PROPERTY(QVariantList threats READ threats NOTIFY changed)
    Q_PROPERTY(bool canQuarantineAll READ canQuarantineAll NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    using Ask = std::function<QCoro::Task<std::optional<bool>>(const Dialogs::Question&)>;

    // quarantineFolder: the store's folder; empty for the app's own.
    explicit ThreatActionsState(QString quarantineFolder = {}, Ask ask = {}, QObject* parent = nullptr);

    // A new result (or none): every path is pending again.
    void setThreats(const QList<DeviceThreat>& threats);

    Q_INVOKABLE void expand(int threat);
    Q_INVOKABLE void showInFolder(int threat, int path);
    Q_INVOKABLE void quarantine(int threat, int path);
    Q_INVOKABLE void remove(int threat, int path);
    Q_INVOKABLE void quarantineAll();

    QVariantList threats() const;
    bool canQuarantineAll() const;
    bool busy() const { return m_busy; }

    // Shown collapsed: this many paths, then "and N more".
    static constexpr int shownPaths = 3;

signals:
    void changed();

private:
    enum class Done { no, quarantined, deleted };
    struct Row {
        DeviceThreat threat;
        QList<Done> done;
        bool expanded = false;
    };

    QCoro::Task<> quarantineOne(int threat, int path);
    QCoro::Task<> removeOne(int threat, int path);
    QCoro::Task<> quarantineEvery();
    // Runs one file action; the refusal's text in a snack bar. True when it was done.
    QCoro::Task<bool> act(const std::function<void()>& action);
    bool valid(int threat, int path) const;
    void setBusy(bool busy);

    QString m_folder;
    Ask m_ask;
    QList<Row> m_rows;
    // Counts results: an action that ends after a new one arrived changes nothing.
    int m_generation = 0;
    bool m_busy = false;
};
