#pragma once
// Two-button questions in a dialog over the window: "Log out?", "Update available", … A caller
// awaits ask(); the host in the app root (DialogHost.qml) shows one question at a time. The
// answer is true for the confirm button, false for the other one and nothing when the dialog was
// dismissed another way (Escape, a tap outside), which callers treat as no.

#include "platform/one_shot.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Dialogs : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY currentChanged)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY currentChanged)
    Q_PROPERTY(ConfirmLook confirmLook READ confirmLook NOTIFY currentChanged)
    Q_PROPERTY(bool hostAttached READ hostAttached NOTIFY hostAttachedChanged)

public:
    // Accent: blue confirm text; Strong: blue and bold; Destructive: red.
    enum ConfirmLook { Accent, Strong, Destructive };
    Q_ENUM(ConfirmLook)

    struct Question {
        QString title;
        QString message;
        QString cancelLabel;
        QString confirmLabel;
        ConfirmLook look = Accent;
    };

    static Dialogs& instance();

    // Without a host in a window there is nobody to ask: the answer is nothing at once.
    QCoro::Task<std::optional<bool>> ask(Question question);

    // The host's side.
    Q_INVOKABLE void attachHost();
    Q_INVOKABLE void detachHost();
    // true / false, or undefined for a dismissal.
    Q_INVOKABLE void answer(const QVariant& value);

    bool isOpen() const { return !m_queue.isEmpty(); }
    QString title() const { return isOpen() ? m_queue.first().question.title : QString(); }
    QString message() const { return isOpen() ? m_queue.first().question.message : QString(); }
    QString cancelLabel() const { return isOpen() ? m_queue.first().question.cancelLabel : QString(); }
    QString confirmLabel() const { return isOpen() ? m_queue.first().question.confirmLabel : QString(); }
    ConfirmLook confirmLook() const { return isOpen() ? m_queue.first().question.look : Accent; }
    bool hostAttached() const { return m_hosts > 0; }

signals:
    void currentChanged();
    void hostAttachedChanged();

private:
    struct Pending {
        Question question;
        std::shared_ptr<OneShot<std::optional<bool>>> answer;
    };
    Dialogs() = default;
    void finish(const std::optional<bool>& value);

    QList<Pending> m_queue;
    int m_hosts = 0;
};
