#pragma once
// What services and states have to tell the person, as a signal: they need no window, and the
// app root has the window's snack bars (ui/snack_bar.h) show each one. Until the first listener
// takes them (takeKept), the last few are kept: start-up may speak before the window is wired.
// After that a notice nobody listens to is gone.

#include <QList>
#include <QObject>
#include <QString>

class Notices : public QObject {
    Q_OBJECT

public:
    enum class Kind { information, failure };
    Q_ENUM(Kind)

    struct Notice {
        QString text;
        Kind kind;
    };
    // How many notices wait for the first listener; older ones give way.
    static constexpr qsizetype keptLimit = 5;

    // The process-wide one, created on first use and never destroyed.
    static Notices& instance();

    void tell(const QString& text) { post({text, Kind::information}); }
    void tellFailure(const QString& text) { post({text, Kind::failure}); }

    // The notices posted before anyone took them, oldest first; from now on none is kept.
    QList<Notice> takeKept();

signals:
    void posted(const QString& text, Notices::Kind kind);

private:
    Notices() = default;
    void post(const Notice& notice);

    QList<Notice> m_kept;
    bool m_taken = false;
};
