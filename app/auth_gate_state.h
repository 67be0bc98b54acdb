#pragma once
// State of the AuthGate, the page at the bottom of the navigator for the whole run: it shows the
// home screen while the backend client holds a session and the sign-in screen otherwise, and it
// receives the scan deep links.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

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
