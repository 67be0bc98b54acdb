#pragma once

#include <QObject>
#include <QStringList>

// The share sheet. A Linux desktop has none, so shared text goes to the clipboard, where the
// user can paste it anywhere; every share is announced and recorded.
class Share : public QObject {
    Q_OBJECT

public:
    static Share& instance();

    Q_INVOKABLE void share(const QString& text, const QString& subject = {});

    const QStringList& sharedTexts() const { return m_shared; }
    void clearSharedTexts() { m_shared.clear(); }

signals:
    void shared(const QString& text, const QString& subject);

private:
    Share() = default;

    QStringList m_shared;
};
