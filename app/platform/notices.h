#pragma once
// What services and states have to tell the person, as a signal: they need no window, and the
// app root has the window's snack bars (ui/snack_bar.h) show each one. Without it nobody listens.

#include <QObject>
#include <QString>

class Notices : public QObject {
    Q_OBJECT

public:
    enum class Kind { information, failure };
    Q_ENUM(Kind)

    // The process-wide one, created on first use and never destroyed.
    static Notices& instance();

    void tell(const QString& text) { emit posted(text, Kind::information); }
    void tellFailure(const QString& text) { emit posted(text, Kind::failure); }

signals:
    void posted(const QString& text, Notices::Kind kind);

private:
    Notices() = default;
};
