#pragma once

#include <QObject>

// Haptic feedback. A desktop has no haptic engine, so nothing is felt; every request is still
// announced, so screens' feedback can be checked.
class Feedback : public QObject {
    Q_OBJECT

public:
    enum class Kind { LightImpact, MediumImpact, HeavyImpact, SelectionClick };
    Q_ENUM(Kind)

    static Feedback& instance();

    Q_INVOKABLE void lightImpact() { perform(Kind::LightImpact); }
    Q_INVOKABLE void mediumImpact() { perform(Kind::MediumImpact); }
    Q_INVOKABLE void heavyImpact() { perform(Kind::HeavyImpact); }
    Q_INVOKABLE void selectionClick() { perform(Kind::SelectionClick); }

signals:
    void performed(Feedback::Kind kind);

private:
    Feedback() = default;
    void perform(Kind kind) { emit performed(kind); }
};
