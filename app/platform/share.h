#pragma once

#include <QObject>
#include <QString>

// The share sheet. A Linux desktop has none, so shared text goes to the clipboard, where the
// user can paste it anywhere; every share is announced.
class Share : public QObject {
    Q_OBJECT

public:
    static Share& instance();

    Q_INVOKABLE void share(const QString& text, const QString& subject = {});

signals:
    void shared(const QString& text, const QString& subject);

private:
    Share() = default;
};
