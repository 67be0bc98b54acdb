#pragma once

#include "platform/messenger.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Native side of a stream: what onListen receives to send events to the app. Copies share one
// subscription; after the app cancels (or the stream ends) further events are dropped.
class EventSink {
public:
    EventSink(QPointer<Messenger> messenger, QString channel, std::shared_ptr<bool> active);

    void success(const QVariant& event) const;
    void error(const QString& code, const std::optional<QString>& message = std::nullopt,
               const QVariant& details = {}) const;
    void endOfStream() const;
    bool isActive() const { return *m_active; }

private:
    void send(const QByteArray& message) const;

    QPointer<Messenger> m_messenger;
    QString m_channel;
    std::shared_ptr<bool> m_active;
};

struct StreamHandler {
    std::function<void(const QVariant& arguments, EventSink sink)> onListen;
    std::function<void(const QVariant& arguments)> onCancel;
};

// App side of a stream. It starts listening on the next turn of the event loop, so a caller can
// connect to its signals first; deleting it cancels the subscription. One stream per channel is
// live at a time: a newer one takes the channel's events over.
class EventStream : public QObject {
    Q_OBJECT

public:
    EventStream(QPointer<Messenger> messenger, QString channel, QVariant arguments,
                QObject* parent = nullptr);
    ~EventStream() override;

    bool isListening() const { return m_listening; }

signals:
    void event(const QVariant& value);
    // An error event of the stream, or a failure to subscribe (code "no_handler" when nobody
    // serves the channel).
    void error(const QString& code, const QString& message, const QVariant& details);
    void done();

private:
    void startListening();
    void receive(const QByteArray& message);

    QPointer<Messenger> m_messenger;
    QString m_channel;
    QVariant m_arguments;
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    bool m_listening = false;
};

// A named stream of events over a Messenger.
class EventChannel {
public:
    explicit EventChannel(QString name, Messenger* messenger = Messenger::defaultInstance());

    const QString& name() const { return m_name; }

    // Native side. A listen while already listening cancels the earlier subscription first.
    void setStreamHandler(StreamHandler handler) const;

    // App side; the caller owns the stream (or gives it a parent).
    EventStream* receiveBroadcastStream(const QVariant& arguments = {}, QObject* parent = nullptr) const;

private:
    QString m_name;
    QPointer<Messenger> m_messenger;
};
