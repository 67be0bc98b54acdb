#pragma once

#include <QObject>
#include <QUrl>

// Opens pages and mail links with the desktop's handler. Only links link_rule::mayOpen allows go out; every
// one that does is announced; with launching turned off (tests) nothing is started outside the process.
class UrlOpener : public QObject {
    Q_OBJECT

public:
    static UrlOpener& instance();

    // True when the desktop accepted the link (or launching is off); false for a refused link.
    Q_INVOKABLE bool openUrl(const QUrl& url);

    void setLaunching(bool launching) { m_launching = launching; }
    bool launching() const { return m_launching; }

signals:
    void opened(const QUrl& url);

private:
    UrlOpener() = default;

    bool m_launching = true;
};
