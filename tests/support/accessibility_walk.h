#pragma once
// Walks the accessibility tree (QAccessible) of a window as a screen reader does, for screen tests:
// the controls a user can act on, with their role, name and whether they offer the Press action,
// and the texts a screen reader reads out.

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace testing {

struct AccessibleControl {
    QAccessible::Role role;
    QString name;
    bool hasPress;
    QPointer<QObject> object;
    bool passwordField = false;
    // A check box, switch or radio button that says it can be checked.
    bool checkable = false;
};

// Every visible control (button, check box, switch, text field, tab, …) in reading order.
QList<AccessibleControl> accessibleControls(QQuickWindow* window);
// The names of every visible static text, heading, notification and alert, in reading order.
QStringList accessibleTexts(QQuickWindow* window);
// The first visible control with this name, or one with an empty object when there is none.
AccessibleControl accessibleControl(QQuickWindow* window, const QString& name);
// Performs the accessibility Press action on the control, as a screen reader would; false when
// the control has none.
bool accessiblePress(const AccessibleControl& control);
// "role name" lines of the controls without a name, without a Press action, or (a password field)
// showing its typed text to the reader (empty when all are well), for a failure message.
QStringList accessibilityProblems(const QList<AccessibleControl>& controls);
// Every gap a screen reader or keyboard user meets in the window as it is: the problems of
// accessibilityProblems, controls without a readable name (mask characters only), check boxes that
// are not checkable, controls holding named parts of no role or a spinner, and items Tab stops on
// that are not a control (none, a label). One line per gap, naming the control.
QStringList accessibilityGaps(QQuickWindow* window);

// While it lives, collects what a screen reader is told as it appears: the name of each
// notification or alert of the window at the moment it starts showing (what Qt hands the
// desktop's accessibility bridge as "showing"), in order.
class Announcements {
public:
    explicit Announcements(QQuickWindow* window);
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;
    QStringList said();

private:
    void look();

    QPointer<QQuickWindow> m_window;
    QTimer m_timer;
    QStringList m_showing;
    QStringList m_said;
};

} // namespace testing
