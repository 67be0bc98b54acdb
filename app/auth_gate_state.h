#pragma once
// State of the AuthGate, the page at the bottom of the navigator for the whole run: it shows the
// home screen while the backend client holds a session and the sign-in screen otherwise, and it
// receives the scan deep links.

#include "scan/scan_types.h"
#include "scan/shared_scan.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

// True for links of scheme "dovuvevude" and host "scan"; their path and query are not read.
bool isScanLink(const QUrl& link);

// The scanner request for a shared item: "file" → file, "message" → message, else a link.
// Nothing when the item has no value to scan.
std::optional<ScanRequest> scanRequestFor(const SharedItem& item);

// The request as the scanner page receives it in its arguments ("request"):
// {"kind": "link"|"file"|"message", "value": text}, and for a file "path": its bytes.
QVariantMap scanRequestProperties(const ScanRequest& request);

class AuthGateState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(QString currentKey READ currentKey NOTIFY signedInChanged)
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)

public:
    static constexpr auto homeKey = "home";
    static constexpr auto authKey = "auth";
    static constexpr int fadeMs = 380;

    // Takes the flag from the current session.
    explicit AuthGateState(QObject* parent = nullptr);

    bool signedIn() const { return m_signedIn; }
    QString currentKey() const;
    int fadeDuration() const { return fadeMs; }

    // Called when the gate is first shown: subscribes to auth events, then to deep links.
    Q_INVOKABLE void start();

signals:
    void signedInChanged();

private:
    static bool hasSession();
    void refresh();
    QCoro::Task<> listenForLaunchLink();
    QCoro::Task<> handleScanLink(QUrl link);

    bool m_signedIn = false;
    bool m_started = false;
};
