#pragma once
// Reads a network reply as it arrives and ends it early: past a byte cap (the body is never held
// beyond it) or past a limit on the whole exchange (a slow trickle cannot run on).
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QNetworkReply;

class BoundedReply : public QObject {
    Q_OBJECT
public:
    // The cap a body's first headSize bytes declare; 0 refuses the body at once.
    using HeadRule = std::function<qint64(QByteArrayView head)>;

    // Becomes a child of reply and goes with it. Attach before the event loop runs again, so that no
    // byte is read unchecked.
    static BoundedReply* attach(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds timeLimit);
    // A tighter cap once the first headSize bytes have come.
    void setHeadRule(qsizetype headSize, HeadRule rule);

    bool tooLarge() const { return m_tooLarge; }
    bool timedOut() const { return m_timedOut; }
    // What arrived, whole only when the reply finished without being cut.
    QByteArray takeBody();

private:
    BoundedReply(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds timeLimit);
    void checkDeclaredLength();
    void readAvailable();
    void refuse();
    void cut();

    QPointer<QNetworkReply> m_reply;
    qint64 m_cap;
    QByteArray m_body;
    qsizetype m_headSize = 0;
    HeadRule m_headRule;
    bool m_tooLarge = false;
    bool m_timedOut = false;
    bool m_headersSeen = false;
};
