#pragma once
// The window's snack bars: one shown at a time for a fixed time, later ones wait their turn.
// Screens call show(), services and states post to Notices (platform/notices.h); the app root has
// them shown here (showNotices), and its host (SnackBarHost.qml) draws the current one.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class SnackBar : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(Look look READ look NOTIFY currentChanged)

public:
    // Neutral: the raised dark fill; Error: the opaque dark red of failures.
    enum Look { Neutral, Error };
    Q_ENUM(Look)

    static SnackBar& instance();

    Q_INVOKABLE void show(const QString& text, SnackBar::Look look = Neutral);
    void showError(const QString& text) { show(text, Error); }
    // Shows every notice posted while owner lives, after those kept from before the first wiring.
    // The app root wires this once, so a notice is shown once however many hosts there are; a
    // test window wires it only when it wants them.
    QMetaObject::Connection showNotices(const QObject& owner);
    // Ends the current one early (a tap on it); the next waiting one follows.
    Q_INVOKABLE void dismiss();

    bool showing() const { return m_current.has_value(); }
    QString text() const { return m_current ? m_current->text : QString(); }
    Look look() const { return m_current ? m_current->look : Neutral; }
    qsizetype waiting() const { return m_queue.size(); }

signals:
    void currentChanged();
    // Every snack bar as it appears, for whoever records what the user was told.
    void shown(const QString& text, SnackBar::Look look);

private:
    struct Entry {
        QString text;
        Look look;
    };
    SnackBar();
    void showNext();

    std::optional<Entry> m_current;
    QList<Entry> m_queue;
    QTimer m_timer;
};
