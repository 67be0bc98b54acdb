/*
 * Reads a window's accessibility tree as a screen reader would meet it, and reports its controls,
 * its texts and what is wrong with them. accessibilityProblems judges a list of controls already
 * gathered, while accessibilityGaps gathers one itself and adds checks on the live tree and on the
 * Tab stops. A listed control is a snapshot that keeps its object; the interface is looked up
 * again when the control is pressed. Announcements polls the same tree to collect the
 * notifications and alerts that appear.
 */
#include "support/accessibility_walk.h"

#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <functional>

namespace testing {
namespace {

// This list steers the other checks. A role missing here is left out of accessibleControls, and a
// focusable node with such a role is reported as a gap unless it is a window or scroll bar.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Visits a parent before its children, in child order. An invisible or invalid node ends the
// descent, so nothing below it is visited. Null is accepted, which covers a window without an
// interface.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
    if (!node || !node->isValid() || node->state().invisible) return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit);
}

QAccessibleInterface* root(QQuickWindow* window) {
    QAccessible::setActive(true);
    return QAccessible::queryAccessibleInterface(window);
}

bool offersPress(QAccessibleInterface* node) {
    QAccessibleActionInterface* actions = node->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// What a reader can get of the field's characters: its value and its text.
bool showsTypedText(const AccessibleControl& control) {
    QAccessibleInterface* node =
        control.object ? QAccessible::queryAccessibleInterface(control.object) : nullptr;
    const QString typed = control.object ? control.object->property("text").toString() : QString();
    if (!node || typed.isEmpty()) return false;
    QAccessibleTextInterface* text = node->textInterface();
    // Both routes are tried because either one could reveal the password. If "secret" was typed, a
    // value of six dots passes, while "secret" in the value or in the text interface is caught.
    return node->text(QAccessible::Value).contains(typed) ||
           (text && text->text(0, text->characterCount()).contains(typed));
}

bool isCheckControl(QAccessible::Role role) {
    return role == QAccessible::CheckBox || role == QAccessible::RadioButton;
}

// Parts a reader says inside a control as something of their own: roles it cannot say anything of
// (AT-SPI "unknown" and kin) and a busy spinner.
bool isStrayPart(QAccessible::Role role) {
    return role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Indicator ||
           role == QAccessible::ProgressBar;
}

bool hasReadableCharacter(const QString& text) {
    // A name made only of symbols, such as "×" or "...", fails; one letter or digit is enough to
    // pass.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString describe(QAccessibleInterface* node) {
    return QStringLiteral("role %1 \"%2\"").arg(int(node->role())).arg(node->text(QAccessible::Name));
}

QString describe(QQuickItem* item) {
    const QString name = item->objectName();
    return QString::fromLatin1(item->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
}

bool shown(const QQuickItem* item) {
    // Opacity is not passed down to an item's own property, so each ancestor has to be asked. An
    // item at opacity 1 inside a parent at 0 is not shown.
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (!at->isVisible() || qFuzzyIsNull(at->opacity())) return false;
    return true;
}

// Skips invisible items with everything below them but does not look at opacity; callers that care
// about it use shown().
void eachItem(QQuickItem* item, const std::function<void(QQuickItem*)>& visit) {
    if (!item || !item->isVisible()) return;
    visit(item);
    for (QQuickItem* child : item->childItems())
        eachItem(child, visit);
}

// Named stray parts under a control: a reader says them beside the control's own name.
void strayParts(QAccessibleInterface* control, QAccessibleInterface* node, QStringList& gaps) {
    // Goes down through node while control stays the one named in the report. The first call
    // passes the control as both, so the control itself is not judged, only what lies beneath it.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || !child->isValid() || child->state().invisible) continue;
        if (isStrayPart(child->role()) && !child->text(QAccessible::Name).isEmpty())
            gaps << describe(control) + QStringLiteral(": holds a stray part named \"%1\"")
                                            .arg(child->text(QAccessible::Name));
        strayParts(control, child, gaps);
    }
}

} // namespace

QList<AccessibleControl> accessibleControls(QQuickWindow* window) {
    QList<AccessibleControl> controls;
    walk(root(window), [&](QAccessibleInterface* node) {
        if (isControl(node->role()))
            controls.append({node->role(), node->text(QAccessible::Name), offersPress(node), node->object(),
                             node->state().passwordEdit != 0, node->state().checkable != 0});
    });
    return controls;
}

QStringList accessibleTexts(QQuickWindow* window) {
    QStringList texts;
    walk(root(window), [&](QAccessibleInterface* node) {
        if (node->role() == QAccessible::StaticText || node->role() == QAccessible::Heading ||
            node->role() == QAccessible::Notification || node->role() == QAccessible::AlertMessage)
            texts.append(node->text(QAccessible::Name));
    });
    return texts;
}

// If several controls share the name, the first in tree order is returned. If there is none, the
// result has no role and a null object, which accessiblePress turns into false.
AccessibleControl accessibleControl(QQuickWindow* window, const QString& name) {
    for (const AccessibleControl& control : accessibleControls(window))
        if (control.name == name) return control;
    return {QAccessible::NoRole, name, false, nullptr};
}

bool accessiblePress(const AccessibleControl& control) {
    if (!control.object) return false;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control.object);
    // Asked again on the live interface, since the control may have changed after it was listed. A
    // true result means that the action was sent, not that it had an effect.
    if (!node || !offersPress(node)) return false;
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// One control can add several lines. A name made only of spaces counts as no name.
QStringList accessibilityProblems(const QList<AccessibleControl>& controls) {
    QStringList problems;
    for (const AccessibleControl& control : controls) {
        const QString what = QStringLiteral("role %1 \"%2\"").arg(int(control.role)).arg(control.name);
        if (control.name.trimmed().isEmpty()) problems << what + QStringLiteral(": no name");
        if (control.passwordField && showsTypedText(control))
            problems << what + QStringLiteral(": shows the typed password");
        // A text field is acted on by typing; every other control must answer Press.
        if (!control.hasPress && control.role != QAccessible::EditableText)
            problems << what + QStringLiteral(": no Press action");
    }
    return problems;
}

QStringList accessibilityGaps(QQuickWindow* window) {
    const QList<AccessibleControl> controls = accessibleControls(window);
    QStringList gaps = accessibilityProblems(controls);
    for (const AccessibleControl& control : controls) {
        const QString what = QStringLiteral("role %1 \"%2\"").arg(int(control.role)).arg(control.name);
        // A blank name was already reported as "no name", so it is left out here to avoid a second
        // line for the same fault.
        if (!control.name.trimmed().isEmpty() && !hasReadableCharacter(control.name))
            gaps << what + QStringLiteral(": no readable name");
        if (isCheckControl(control.role) && !control.checkable)
            gaps << what + QStringLiteral(": not checkable");
    }
    walk(root(window), [&](QAccessibleInterface* node) {
        if (isControl(node->role()))
            strayParts(node, node, gaps);
        else if (node->state().focusable && node->role() != QAccessible::Window &&
                 node->role() != QAccessible::ScrollBar)
            gaps << describe(node) + QStringLiteral(": focusable but not a control");
    });
    // The item tree is searched separately because an item without an accessible interface does
    // not appear in the walk above, although the Tab key can still stop on it.
    eachItem(window->contentItem(), [&](QQuickItem* item) {
        if (!item->activeFocusOnTab() || !item->isEnabled() || !shown(item)) return;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
        if (!node || !node->isValid())
            gaps << describe(item) + QStringLiteral(": a Tab stop no reader sees");
        else if (!isControl(node->role()))
            gaps << describe(node) + QStringLiteral(": a Tab stop that is not a control");
    });
    // Entries are compared by text, so two nameless buttons leave a single line. The length of the
    // list is therefore not the number of faulty items.
    gaps.removeDuplicates();
    return gaps;
}

Announcements::Announcements(QQuickWindow* window)
    : m_window(window) {
    // Offscreen, Qt never turns accessibility on, so no event reaches a bridge; what a reader is
    // told is read off the tree instead, every few milliseconds while this lives.
    m_timer.setInterval(5);
    // The lambda uses this without a context object. That holds because the timer is a member and
    // stops when the object is destroyed.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    // Looks once before the first tick, so messages already on screen at construction count as
    // said.
    look();
    m_timer.start();
}

void Announcements::look() {
    if (!m_window) return;
    QStringList showing;
    walk(root(m_window), [&](QAccessibleInterface* node) {
        if (node->role() == QAccessible::Notification || node->role() == QAccessible::AlertMessage)
            showing << node->text(QAccessible::Name);
    });
    // Compared with the previous look only. "Saved" staying up for three looks is recorded once;
    // if it is gone for one look and returns, it is recorded again. A message that comes and goes
    // between two looks is not seen.
    for (const QString& name : std::as_const(showing))
        if (!name.isEmpty() && !m_showing.contains(name)) m_said << name;
    m_showing = showing;
}

QStringList Announcements::said() {
    // Takes a fresh look, so a message shown since the last tick is included without waiting for
    // the timer.
    look();
    return m_said;
}

} // namespace testing
