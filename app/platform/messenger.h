#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// The binary messenger between the library and its native plug-ins. It carries opaque messages
// in both directions: calls from the app to native handlers (method channels, stream listen and
// cancel), and messages from native code to the app (stream events). A message for a channel
// without a handler is answered with an empty reply, which a channel reads as "not implemented".
// Everything runs on the thread that owns the messenger (the UI thread).
class Messenger : public QObject {
    Q_OBJECT

public:
    using Reply = std::function<void(const QByteArray& reply)>;
    using Handler = std::function<void(const QByteArray& message, Reply reply)>;

    explicit Messenger(QObject* parent = nullptr);
    ~Messenger() override;

    // The messenger channels use when none is given: the one set by the shell (or a test), else a
    // process-wide one created on first use.
    static Messenger* defaultInstance();
    static void setDefaultInstance(Messenger* messenger);

    // App → native. An empty handler removes the channel's handler.
    void setMessageHandler(const QString& channel, Handler handler);
    bool hasMessageHandler(const QString& channel) const { return m_nativeHandlers.contains(channel); }
    void send(const QString& channel, const QByteArray& message, Reply reply = {});

    // Native → app.
    void setAppMessageHandler(const QString& channel, Handler handler);
    bool hasAppMessageHandler(const QString& channel) const { return m_appHandlers.contains(channel); }
    void sendToApp(const QString& channel, const QByteArray& message, Reply reply = {});

private:
    static void dispatch(const QHash<QString, Handler>& handlers, const QString& channel,
                         const QByteArray& message, Reply reply);

    QHash<QString, Handler> m_nativeHandlers;
    QHash<QString, Handler> m_appHandlers;
};
